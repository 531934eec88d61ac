#pragma once

#include "ui/timesheets/timesheet_controls.h"
#include "ui/widgets/form.h"

class QComboBox;
class QDate;
class QLabel;
class QProgressBar;
class QPushButton;
namespace db {
class TimesheetStore;
}

namespace widgets {
class DataGrid;
}
namespace db {
class Dataset;
}
namespace timesheets {
class MonthSelector;
}

// Monthly timesheet by worker: piecework, utility work, average piece rate or all.
class PieceworkTimesheetWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit PieceworkTimesheetWindow(db::TimesheetStore &store, QWidget *parent = nullptr);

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
    widgets::DataGrid *DBGrid;
    timesheets::MonthSelector *Month;
    QComboBox *ComboBox1; // month: position + 1
    QComboBox *cb_year;   // the years of the timesheet table and the current one
    // The month's pay totals, left to right.
    QLabel *LabelPrice8;   // "Ср. сдел.:" (price8)
    QLabel *LabelPrice7;   // "Хоз. работы:" (price7)
    QLabel *LabelPrice;    // "Сделка:" (price)
    QLabel *LabelAllPrice; // "Итого:" (all_price)
    QPushButton *Button1;  // "Выход"
    QPushButton *Button2;  // "Excel"
    QPushButton *Button5;  // "Обновить"
    QPushButton *Button3;  // "Перестроить"
    QProgressBar *PB;      // rebuild progress

    db::Dataset *q_year; // years present in the timesheet table
    // Lines of the month; parameters i_year, i_month and the month's bounds
    // d_date1, d_date3, ... (first day of the next month) and d_date2,
    // d_date4, ... (first day).
    db::Dataset *H_Tabel0;    // shift rows, with the production pay
    db::Dataset *H_Tabel7777; // utility work per worker and night flag
    db::Dataset *H_Tabel7778; // average piece rate, the same
    db::Dataset *H_Tabel_all; // every row, production and hour-work pay added
    // The month's pay totals, one field `price` each.
    db::Dataset *all_price; // production and hour work
    db::Dataset *price;     // production
    db::Dataset *price7;    // utility work
    db::Dataset *price8;    // average piece rate
    // The dataset of the mode; the grid shows it and every handler works on it.
    db::Dataset *CurrentDataset = nullptr;

    // Month change: reopens the current dataset and the pay totals for the
    // chosen month and year and shows the month's day columns. Runs when the
    // user picks a month or a year, and from the opener before showing.
    void ComboBox1Change();
    // "Перестроить": the month's utility-work and average-piece-rate rows
    // again from the hour-work records.
    void Button3Click();
    // "Обновить": the current dataset read again.
    void Button5Click();
    // "Excel": the lines as the grid lists them, 36 columns.
    void Button2Click();
    // Each showing: the grid shows the current dataset.
    void FormActivate();

private:
    db::TimesheetStore &m_store;
};
