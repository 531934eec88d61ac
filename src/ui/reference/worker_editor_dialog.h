#pragma once

#include "ui/reference/reference_editor_dialog.h"

class QLineEdit;
class QPushButton;
class QWheelEvent;
class Program;
namespace db {
class WorkerStore;
}

namespace db {
class Dataset;
}
namespace widgets {
class LookupComboBox;
}

// Worker editor: name and department of one worker.
class WorkerEditorDialog : public reference::ReferenceEditorDialog
{
    Q_OBJECT

public:
    explicit WorkerEditorDialog(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new worker, 2 change the worker person_id.

    QLineEdit *Edit1;                        // "ФИО"
    widgets::LookupComboBox *LCB_department; // "Подразделение"
    widgets::LookupComboBox *LCB_staffpos;   // "Должность"
    widgets::LookupComboBox *LCB_roles;      // "Роль"
    QPushButton *Button1;                    // "Записать"
    QPushButton *Button2;                    // "Отмена"

    int person_id = 0;

    // Whole tables behind the lookups, read-only.
    db::Dataset *staffpos;
    db::Dataset *roles;
    db::Dataset *department;

    // Reads the lookup tables afresh; the lookups keep their choices.
    void reopenLookups();

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save() override;
    // Moves the focused lookup one entry per wheel step, as the arrow keys do.
    void wheelToFocusedLookup(QWheelEvent *event);

    db::WorkerStore *m_store;
};
