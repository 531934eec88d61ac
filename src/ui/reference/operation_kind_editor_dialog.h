#pragma once

#include "ui/reference/reference_editor_dialog.h"

class QLineEdit;
class QPushButton;
class Program;
namespace db {
class OperationKindStore;
}

// Operation kind editor: one kind's name.
class OperationKindEditorDialog : public reference::ReferenceEditorDialog
{
    Q_OBJECT

public:
    explicit OperationKindEditorDialog(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new kind, 2 rename the list's current kind.

    QLineEdit *Edit1;     // "Операция"
    QPushButton *Button1; // "Записать"
    QPushButton *Button2; // "Отмена"

private:
    void save() override;

    db::OperationKindStore *m_store;
};
