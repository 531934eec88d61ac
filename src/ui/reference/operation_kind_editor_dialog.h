#pragma once

#include "ui/widgets/form.h"

class QLineEdit;
class QPushButton;
class Program;
namespace db {
class Database;
}

// Operation kind editor: one kind's name.
class OperationKindEditorDialog : public widgets::Form
{
    Q_OBJECT

public:
    explicit OperationKindEditorDialog(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new kind, 2 rename the list's current kind.

    QLineEdit *Edit1;     // "Операция"
    QPushButton *Button1; // "Записать"
    QPushButton *Button2; // "Отмена"

    void Button1Click();

private:
    Program *m_program;
    db::Database *m_dm;
};
