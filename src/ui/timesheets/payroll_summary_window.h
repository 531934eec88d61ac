#pragma once

#include "ui/timesheets/grouped_month_window.h"

class QDate;
namespace db {
class TimesheetStore;
}

// "TForm30", the payroll summary: each worker's pay of the month by
// nomenclature group ("H_Tabel"), each group ending with "ИТОГО:" and the sums
// of sum_all and sum_all_12.
class PayrollSummaryWindow : public timesheets::GroupedMonthWindow
{
    Q_OBJECT

public:
    explicit PayrollSummaryWindow(db::TimesheetStore &store, QWidget *parent = nullptr);

    // The menu's showing for the month of `today`.
    void showForMonth(const QDate &today);
};
