#pragma once

#include "ui/reference/reference_editor_dialog.h"

class QLineEdit;
class QPushButton;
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

    // Tag: 1 new kind, 2 rename the list's current kind.

    QLineEdit *Edit1;     // "Операция"
    QPushButton *Button1; // "Записать"
    QPushButton *Button2; // "Отмена"

private:
    void save() override;

    db::OperationKindStore *m_store;
    int m_kindId = 0; // the kind being renamed
};
