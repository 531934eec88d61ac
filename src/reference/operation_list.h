#pragma once

#include "platform/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
}

// Operations list with their lowest prices; also picks one for the record editor.
class TForm4 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm4(Program *program, QWidget *parent = nullptr);

    // Tag: 0 maintenance, 1 pick for the record editor.

    platform::DataGrid *DBGrid1;
    QPushButton *Button1;   // "Добавить"
    QPushButton *Button2;   // "Изменить"; "Выбрать" while picking
    QPushButton *Button3;   // "Удалить"
    QPushButton *Button5;   // "Excel"
    QCheckBox *CheckBox1;   // "Цены": a double click opens the price rows
    QLineEdit *Edit1;       // search by a part of the mark
    QPushButton *Button4;   // "Выход"

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
