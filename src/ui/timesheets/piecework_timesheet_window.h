#pragma once

#include "ui/widgets/form.h"

class QDate;
class QLabel;
class QProgressBar;
class QPushButton;
namespace db {
class Dataset;
class TimesheetStore;
} // namespace db
namespace widgets {
class DataGrid;
}
namespace timesheets {
class MonthSelector;
}

// "TForm27": the monthly timesheet by worker: piecework, utility work, average
// piece rate or all, with the month's pay totals.
class PieceworkTimesheetWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit PieceworkTimesheetWindow(db::TimesheetStore &store, QWidget *parent = nullptr);

    // The timesheet shown, with its caption and lines.
    enum class Mode {
        Piecework = 9,         // H_Tabel0
        UtilityWork = 14,      // H_Tabel7777
        AveragePieceRate = 15, // H_Tabel7778
        General = 17,          // H_Tabel_all
    };

    // The menu's showing of a timesheet for the month of `today`.
    void showForMode(Mode mode, const QDate &today);

private slots:
    // Reopens the lines and the pay totals for the chosen month and year and
    // shows the month's day columns.
    void readMonth();
    // "Перестроить": the month's utility-work and average-piece-rate rows
    // again from the hour-work records.
    void rebuildMonth();
    // "Обновить": the lines read again.
    void refreshLines();
    // "Excel": the lines as the grid lists them, 36 columns.
    void exportLines();
    // Each showing: the grid shows the mode's lines.
    void showLines();

private:
    db::TimesheetStore &m_store;
    Mode m_mode = Mode::Piecework;

    // Columns fio, s_night (night flag), d1..d31, f_price, i_time and
    // average_price ("Час (р.)"); the mode hides s_night and average_price.
    widgets::DataGrid *m_grid;
    timesheets::MonthSelector *m_month;
    // The month's pay totals, left to right.
    QLabel *m_averagePieceRatePay; // "Ср. сдел.:"
    QLabel *m_utilityWorkPay;      // "Хоз. работы:"
    QLabel *m_productionPay;       // "Сделка:"
    QLabel *m_allPay;              // "Итого:"
    QPushButton *m_exitButton;
    QPushButton *m_exportButton;
    QPushButton *m_refreshButton;
    QPushButton *m_rebuildButton;
    QProgressBar *m_progress;

    db::Dataset *m_pieceworkLines;
    db::Dataset *m_utilityWorkLines;
    db::Dataset *m_averagePieceRateLines;
    db::Dataset *m_generalLines;
    // The month's pay totals, one field `price` each.
    db::Dataset *m_allPayQuery;
    db::Dataset *m_productionPayQuery;
    db::Dataset *m_utilityWorkPayQuery;
    db::Dataset *m_averagePieceRatePayQuery;
    // The lines of the mode; the grid shows them and every action works on them.
    db::Dataset *m_lines = nullptr;
};
