#pragma once

#include "platform/form.h"

class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

// Operation kind editor: one kind's name.
class TForm9 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm9(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new kind, 2 rename the list's current kind.

    QLineEdit *Edit1;     // "Операция"
    QPushButton *Button1; // "Записать"
    QPushButton *Button2; // "Отмена"

    void Button1Click();

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
