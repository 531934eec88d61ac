/*
 * Lays out the shift timesheet print on landscape A4 and binds it to the H_Tabel dataset through
 * DatasetReport. The page header holds the title label and a numbered cell for each day. The
 * detail has one row per worker with a centred value per day. The last column adds up the day
 * fields as one expression. setTitle reaches the title label by its name, QRLabel33.
 */
#include "report/shift_timesheet_report.h"

#include "db/timesheet_rows.h"
#include "db/timesheet_store.h"

#include <QStringList>

using report::ReportBand;
using report::ReportFrame;
using report::ReportItem;

namespace report {

// layout() is static, so the layout can be built before the base class exists.
ShiftTimesheetReport::ShiftTimesheetReport(const db::Database &dm)
    : DatasetReport(dm, QStringLiteral("H_Tabel"), db::TimesheetStore::workerMonthSumsSql(),
                    layout())
{
}

void ShiftTimesheetReport::setTitle(const QString &title)
{
    setText(QStringLiteral("QRLabel33"), title);
}

report::ReportLayout ShiftTimesheetReport::layout()
{
    report::ReportLayout layout;
    layout.title = QStringLiteral("Табель по времени");
    layout.orientation = QPageLayout::Landscape;
    const double width = layout.contentWidth(); // mm
    const double name = 55;                     // mm, the name column
    const double day = 6.6;                     // mm, each day column
    // 55 + 31 × 6.6 = 259.6 mm, where the total column starts; it takes the rest of the 277 mm
    // width, 17.4 mm.
    const double totalX = name + 31 * day;

    ReportBand &header = layout.pageHeader;
    header.height = 8;
    header.frame = ReportFrame::topBottom();
    header.items << ReportItem::label(QStringLiteral("Данные за:"), 0, name)
                        .named(QStringLiteral("QRLabel33"))
                        .bolded();

    ReportBand &detail = layout.detail;
    detail.height = 5;
    detail.frame = ReportFrame::topBottom();
    detail.items << ReportItem::field(QStringLiteral("fio"), 0, name);

    QStringList total;
    // Each day d gets a header cell and a detail field at the same x: day 1 at 55 mm, day 2 at
    // 61.6 mm. The field names are collected so the total becomes "sd1+sd2+…", in which an empty
    // day counts as 0.
    for (int d = 1; d <= db::kDays; ++d) {
        const double x = name + (d - 1) * day;
        header.items << ReportItem::label(QString::number(d), x, day)
                            .centred()
                            .bolded()
                            .framed(ReportFrame::leftRight());
        const QString field = QStringLiteral("sd%1").arg(d);
        detail.items << ReportItem::field(field, x, day).centred();
        total << field;
    }
    header.items
        << ReportItem::label(QStringLiteral("Итого"), totalX, width - totalX).centred().bolded();
    detail.items << ReportItem::expression(total.join(QLatin1Char('+')), totalX, width - totalX)
                        .centred()
                        .bolded();

    layout.pageFooter.height = 6;
    // The page number fills the last 30 mm, right aligned; "%1" prints the page number alone,
    // without the count.
    layout.pageFooter.items << ReportItem::pageNumber(QStringLiteral("%1"), width - 30, 30)
                                   .right()
                                   .named(QStringLiteral("QRSysData1"));
    return layout;
}

} // namespace report
