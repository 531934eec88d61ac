#pragma once

#include "ui/reference/reference_editor_dialog.h"

class QLineEdit;
class QWheelEvent;
namespace db {
class Dataset;
class WorkerStore;
} // namespace db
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

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tag while shown: 1 new worker, 2 change the worker m_workerId.
    enum class Mode { New = 1, Change = 2 };

    void setMode(Mode mode);
    void save() override;
    // Reads the lookup tables afresh; the lookups keep their choices.
    void reopenLookups();
    // Moves the focused lookup one entry per wheel step, as the arrow keys do.
    void wheelToFocusedLookup(QWheelEvent *event);

    db::WorkerStore *m_store;
    Mode m_mode = Mode::New;
    int m_workerId = 0;

    QLineEdit *m_nameEdit;                       // "ФИО"
    widgets::LookupComboBox *m_departmentLookup; // "Подразделение"
    widgets::LookupComboBox *m_staffposLookup;   // "Должность"
    widgets::LookupComboBox *m_roleLookup;       // "Роль"

    // Whole tables behind the lookups, read-only.
    db::Dataset *m_staffposTable;
    db::Dataset *m_roleTable;
    db::Dataset *m_departmentTable;
};
