#pragma once

#include "platform/form.h"

class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
}

// Worker list; also picks a worker for the entry windows.
class TForm5 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm5(Program *program, QWidget *parent = nullptr);

    // Tag: 0 maintenance; picks: 1 record editor, 11 helper worker, 24 utility work,
    // 33 painting operator.

    platform::DataGrid *DBGrid1;
    QPushButton *Button1;   // "Добавить"
    QPushButton *Button2;   // "Изменить"; "Выбрать" while picking
    QPushButton *Button3;   // "Удалить"
    QLineEdit *Edit1;       // search by the beginning of the name
    QPushButton *Button4;   // "Выход"

    // 1 when the last "Изменить"/"Выбрать" ended with a pick that closes the list.
    int picked = 0;

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
