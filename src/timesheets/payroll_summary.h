#pragma once

#include "platform/form.h"

class QComboBox;
class QDate;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
class Dataset;
}
namespace timesheets {
class MonthSelector;
}

// Payroll summary: each worker's pay of the month by nomenclature group.
class TForm30 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm30(Program &program, QWidget *parent = nullptr);

    platform::DataGrid *DBGridEh1;
    QPushButton *Button1;               // "Выход"
    QPushButton *Button2;               // "Excel"
    QPushButton *Button5;               // "Обновить"
    timesheets::MonthSelector *Month;
    QComboBox *ComboBox1; // month: position + 1
    QComboBox *cb_year;   // the years of the timesheet table and the current one

    platform::Dataset *H_Tabel;
    platform::Dataset *q_year; // years present in the timesheet table

    // The menu's showing for the month of `today`.
    void showForMonth(const QDate &today);

    // Month change: reopens H_Tabel for the chosen month and year. Runs when
    // the user picks a month or a year, and from the opener before showing.
    void ComboBox1Change();

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
