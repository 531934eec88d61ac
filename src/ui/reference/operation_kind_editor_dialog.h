#pragma once

#include "ui/reference/reference_editor_dialog.h"

class QLineEdit;
namespace db {
class OperationKindStore;
}

// Operation kind editor: one kind's name.
class OperationKindEditorDialog : public reference::ReferenceEditorDialog
{
    Q_OBJECT

public:
    explicit OperationKindEditorDialog(db::OperationKindStore &store, QWidget *parent = nullptr);

    // Shows the editor for a new kind with an empty name. True once written.
    bool showForNew();
    // Shows the editor for renaming the kind `id` now called `name`. True once written.
    bool showForChange(int id, const QString &name);

private:
    // Tag while shown: 1 new kind, 2 rename the kind m_kindId.
    enum class Mode { New = 1, Change = 2 };

    void setMode(Mode mode);
    void save() override;

    db::OperationKindStore *m_store;
    Mode m_mode = Mode::New;
    int m_kindId = 0;

    QLineEdit *m_nameEdit; // "Операция"
};
