#pragma once

#include "platform/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

// Nomenclature group editor: name and not-in-use mark.
class TForm29 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm29(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new group, 2 change the list's current group.

    QLineEdit *Edit1;     // "Наименование"
    QCheckBox *CheckBox1; // "Не используется"
    QPushButton *Button1; // "Записать"
    QPushButton *Button6; // "Выход"

    void Button1Click();

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
