#pragma once

#include "platform/form.h"

class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
}

// Price grid: the price rows (norm, price, bonus) of one operation.
class TForm22 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm22(Program *program, QWidget *parent = nullptr);

    platform::DataGrid *DBGrid1;
    QPushButton *Button2;   // "Удалить"
    QPushButton *Button1;   // "Сохранить"

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
