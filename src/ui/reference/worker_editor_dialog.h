#pragma once

#include "ui/reference/reference_editor_dialog.h"

class QLineEdit;
class QPushButton;
class QWheelEvent;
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
    explicit WorkerEditorDialog(db::WorkerStore &store, QWidget *parent = nullptr);

    // Shows the editor for a new worker with an empty name; the lookups keep
    // their choices. True once the worker was written.
    bool showForNew();
    // Shows the editor for the worker `id` with its name. True once written.
    bool showForChange(int id, const QString &fio);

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

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save() override;
    // Reads the lookup tables afresh; the lookups keep their choices.
    void reopenLookups();
    // Moves the focused lookup one entry per wheel step, as the arrow keys do.
    void wheelToFocusedLookup(QWheelEvent *event);

    db::WorkerStore *m_store;
};
