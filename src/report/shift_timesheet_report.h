#pragma once

#include "report/dataset_report.h"
#include "report/report_layout.h"

namespace report {

// TForm15: the shift-time timesheet's print. Its dataset H_Tabel sums every
// row of the month per worker name, whatever its shift or kind: fio, sd1 ...
// sd31; parameters mnth, yea.
class ShiftTimesheetReport : public report::DatasetReport
{
public:
    explicit ShiftTimesheetReport(const db::Database &dm);

    // The month's title in QRLabel33.
    void setTitle(const QString &title);

    // A4 landscape: the title label QRLabel33 and the day numbers repeated at
    // the top of every page, one line per worker with the month's total, the
    // page number at the bottom right.
    static report::ReportLayout layout();
};

} // namespace report
