#pragma once

#include "platform/form.h"

class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
}

// Operation kinds list; also picks a kind for the operation editor.
class TForm8 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm8(Program *program, QWidget *parent = nullptr);

    // Tag: 0 maintenance, any other value pick for the operation editor.

    platform::DataGrid *DBGrid1;
    QLineEdit *Edit1;       // search by the beginning of the name; shown while picking
    QPushButton *Button1;   // "Добавить"
    QPushButton *Button2;   // "Изменить"; "Выбрать" while picking
    QPushButton *Button3;   // "Удалить"
    QPushButton *Button4;   // "Выход"

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
