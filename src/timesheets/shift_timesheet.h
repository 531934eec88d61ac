#pragma once

#include "platform/form.h"

class QComboBox;
class QDate;
class QProgressBar;
class QPushButton;
class QTabWidget;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
}
namespace timesheets {
class MonthSelector;
}

// Shift-time timesheet: a month's hours per worker and day, one tab per shift.
class TForm19 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm19(Program &program, QWidget *parent = nullptr);

    QTabWidget *PageControl1;   // tabs "Смена №1", "Смена №2", "Смена №3"
    platform::DataGrid *DBGrid1;   // shift 1 (H_Tabel_1)
    platform::DataGrid *DBGrid2;   // shift 2 (H_Tabel_2)
    platform::DataGrid *DBGrid3;   // shift 3 (H_Tabel_3)
    QPushButton *Button1;       // "Перестроить"
    QProgressBar *PB;           // rebuild progress by day
    QPushButton *Button2;       // "Excel"
    timesheets::MonthSelector *Month;
    QComboBox *ComboBox1;       // month: position + 1
    QComboBox *ComboBox2;       // year, 2007 to next year
    QPushButton *Button5;       // "Обновить"
    QPushButton *Button6;       // "Печать"
    QPushButton *Button4;       // "Выход"

    // The menu's showing: the month and year of `date` (the year kept when the
    // list does not have it), loaded before the window shows.
    void showForMonth(const QDate &date);

    // Month change: reloads the three grids for the chosen month and year and
    // marks the weekend and past-the-month day columns. Runs when the user
    // picks a month or a year, and from the opener before showing.
    void ComboBox1Change();

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
