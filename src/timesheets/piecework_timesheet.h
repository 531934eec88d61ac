#pragma once

#include "platform/form.h"

class QComboBox;
class QDate;
class QLabel;
class QProgressBar;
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

// Monthly timesheet by worker: piecework, utility work, average piece rate or all.
class TForm27 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm27(Program &program, QWidget *parent = nullptr);

    // Tag: the timesheet shown, with its caption and CurrentDataset.
    enum Mode {
        Piecework = 9,         // H_Tabel0
        UtilityWork = 14,      // H_Tabel7777
        AveragePieceRate = 15, // H_Tabel7778
        General = 17,          // H_Tabel_all
    };

    // The menu's showing of a timesheet for the month of `today`.
    void showForMode(Mode mode, const QDate &today);

    // Columns fio, s_night (night flag), d1..d31, f_price, i_time and
    // average_price ("Час (р.)"); the opener hides s_night and average_price by field.
    platform::DataGrid *DBGrid;
    timesheets::MonthSelector *Month;
    QComboBox *ComboBox1; // month: position + 1
    QComboBox *cb_year;   // the years of the timesheet table and the current one
    QPushButton *Button1;               // "Выход"
    QPushButton *Button2;               // "Excel"
    QPushButton *Button5;               // "Обновить"
    QPushButton *Button3;               // "Перестроить"
    QProgressBar *PB;                   // rebuild progress by day

    platform::Dataset *q_year;   // years present in the timesheet table
    platform::Dataset *H_Tabel0;
    platform::Dataset *H_Tabel7777;
    platform::Dataset *H_Tabel7778;
    platform::Dataset *H_Tabel_all;
    // The dataset of the mode; the grid shows it and every handler works on it.
    platform::Dataset *CurrentDataset = nullptr;

    // Month change: reopens the current dataset and the pay totals for the
    // chosen month and year and shows the month's day columns. Runs when the
    // user picks a month or a year, and from the opener before showing.
    void ComboBox1Change();

private:
    Program *m_program;
    TDataModule6 *m_dm;
    // The month's pay totals.
    QLabel *m_averagePieceTotal;   // "Ср. сдел.:"
    QLabel *m_utilityTotal;        // "Хоз. работы:"
    QLabel *m_pieceworkTotal;      // "Сделка:"
    QLabel *m_grandTotal;          // "Итого:"
};
