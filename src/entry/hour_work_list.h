#pragma once

#include "platform/form.h"

class QCheckBox;
class QDate;
class QDateEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
}

// The day's utility-work and average-piece-rate rows, opened from the daily sheet.
class TForm25 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm25(Program &program, QWidget *parent = nullptr);

    // The daily sheet's showing for its date; "Выходной" keeps its state.
    void showForDay(const QDate &date);

    platform::DataGrid *DBGrid1;
    QPushButton *Button5;   // "Добавить"
    QPushButton *Button6;   // "Изменить"
    QPushButton *Button7;   // "Удалить"
    QPushButton *Button1;   // "Расчитать ср.сд."
    QDateEdit *DTPcker1;    // the day shown; set by the daily sheet
    QCheckBox *CBox1;       // "Выходной": prices of new rows are doubled
    QPushButton *Button8;   // "Выход"

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
