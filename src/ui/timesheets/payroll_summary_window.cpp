/*
 * Defines the payroll-summary layout and a window built on it: the worker's name, sum_all, a
 * hidden s_nom and sum_all_12, grouped by id_nom with both sums in each group footer. In the
 * export, column 2 holds names and columns 3 and 4 the two sums; its footers use GroupSum, so they
 * repeat the grid's group sums. The constructor sets the heading and the window's single dataset,
 * and showForMonth only calls showMonthOf.
 */
#include "ui/timesheets/payroll_summary_window.h"

#include "db/dataset.h"
#include "db/timesheet_store.h"
#include "ui/timesheets/timesheet_controls.h"
#include "ui/widgets/controls.h"

namespace {

timesheets::GroupedMonthLayout payrollLayout()
{
    using widgets::column;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    timesheets::GroupedMonthLayout layout;
    layout.objectName = QStringLiteral("TForm30");
    layout.title = QStringLiteral("Общий табель ЗП (30)");
    layout.columns = {timesheets::nameColumn(QStringLiteral("Фамилия И.О.")),
                      column(QStringLiteral("sum_all"), QStringLiteral("Сумма"), right),
                      column(QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр."), left, false),
                      column(QStringLiteral("sum_all_12"), QStringLiteral("Сумма без РК"), right)};
    layout.grouping.keyField = QStringLiteral("id_nom");
    layout.grouping.nameField = QStringLiteral("s_nom");
    layout.grouping.labelField = QStringLiteral("fio");
    layout.grouping.sumFields =
        QStringList{QStringLiteral("sum_all"), QStringLiteral("sum_all_12")};
    // This layout leaves marksDays false, so readMonth does not colour any day columns here.
    layout.gridMinimum = QSize(600, 480);

    using Sum = timesheets::GroupedExport::SumSource;
    timesheets::GroupedExport &book = layout.workbook;
    book.titles = {{2, QStringLiteral("Фамилия И.О."), true},
                   {3, QStringLiteral("Сумма (р.)"), true},
                   {4, QStringLiteral("Сумма без РК (р.)"), true}};
    book.details = {{2, QStringLiteral("fio"), true},
                    {3, QStringLiteral("sum_all"), false},
                    {4, QStringLiteral("sum_all_12"), false}};
    // Both footers take the model's group sums, and the grand total row adds them across all
    // groups.
    book.sums = {{3, QStringLiteral("sum_all"), Sum::GroupSum},
                 {4, QStringLiteral("sum_all_12"), Sum::GroupSum}};
    // Every cell of this sheet is fitted to its column.
    book.groupRowsFitted = true;
    return layout;
}

} // namespace

PayrollSummaryWindow::PayrollSummaryWindow(db::TimesheetStore &store, QWidget *parent)
    : GroupedMonthWindow(store, payrollLayout(), parent)
{
    setExportHeading(QStringLiteral("Общая ЗП"));
    // The one dataset is created parented to the window and set once, since this window has no
    // modes.
    setLines(store.payrollSummary(this));
    setFixedSize(sizeHint());
}

void PayrollSummaryWindow::showForMonth(const QDate &today)
{
    showMonthOf(today);
}
