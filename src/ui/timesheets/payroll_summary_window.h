#pragma once

#include "ui/widgets/form.h"

class QComboBox;
class QDate;
class QPushButton;
namespace db {
class Dataset;
class TimesheetStore;
} // namespace db
namespace widgets {
class GroupedGrid;
}
namespace timesheets {
class MonthSelector;
}

// Payroll summary: each worker's pay of the month by nomenclature group.
class PayrollSummaryWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit PayrollSummaryWindow(db::TimesheetStore &store, QWidget *parent = nullptr);

    // Grouped by id_nom under the name s_nom; each group ends with "ИТОГО:"
    // and the sums of sum_all and sum_all_12.
    widgets::GroupedGrid *DBGridEh1;
    QPushButton *Button1; // "Выход"
    QPushButton *Button2; // "Excel"
    QPushButton *Button5; // "Обновить"
    timesheets::MonthSelector *Month;
    QComboBox *ComboBox1; // month: position + 1
    QComboBox *cb_year;   // the years of the timesheet table and the current one

    db::Dataset *H_Tabel;
    db::Dataset *q_year; // years present in the timesheet table

    // The menu's showing for the month of `today`.
    void showForMonth(const QDate &today);

    // Month change: reopens H_Tabel for the chosen month and year. Runs when
    // the user picks a month or a year, and from the opener before showing.
    void ComboBox1Change();
    // "Обновить": reads the chosen month again.
    void Button5Click();
    // "Excel": the lines under their group names, each group's totals and the
    // grand total, into a new workbook.
    void Button2Click();
};
