#pragma once

#include "ui/widgets/form.h"

class QComboBox;
class QDate;
class QPushButton;
class Program;
namespace db {
class Database;
}

namespace db {
class Dataset;
}
namespace widgets {
class GroupedGrid;
}
namespace timesheets {
class MonthSelector;

// The payroll summary's statement: one line per worker and nomenclature group
// (fio, s_nom, id_nom, sum_all, sum_all_12), sorted by group name and worker.
// Parameters :data1, :data3 (the month's first day) and :data2, :data4 (the
// first day of the next month), all dates.
QString payrollSummarySql();
} // namespace timesheets

// Payroll summary: each worker's pay of the month by nomenclature group.
class PayrollSummaryWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit PayrollSummaryWindow(Program &program, QWidget *parent = nullptr);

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

private:
    Program *m_program;
    db::Database *m_dm;
};
