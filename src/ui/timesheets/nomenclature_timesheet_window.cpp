/*
 * Defines the layout of the monthly timesheet by nomenclature group and a window that shows either
 * of two datasets, utility work or average piece rate, under that one layout. nomenclatureLayout
 * sets the grid columns, the grouping by id_nom (with names from s_nom and sums of f_price), the
 * marking of day columns, and the export plan. The constructor creates both datasets and starts on
 * utility work. showForMode swaps the title, the export heading and the dataset, then hands over
 * to showMonthOf.
 */
#include "ui/timesheets/nomenclature_timesheet_window.h"

#include "db/dataset.h"
#include "db/timesheet_store.h"
#include "ui/timesheets/timesheet_controls.h"
#include "ui/widgets/controls.h"

namespace {

QString utilityWorkTitle()
{
    return QStringLiteral("Табель по ном. гр. хоз. работы (31)");
}

timesheets::GroupedMonthLayout nomenclatureLayout()
{
    using widgets::column;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    timesheets::GroupedMonthLayout layout;
    layout.objectName = QStringLiteral("TForm31");
    layout.title = utilityWorkTitle();
    // s_nom stands last: a group's name fills its header row from the first
    // column, which must be one that shows.
    layout.columns = {timesheets::nameColumn(QStringLiteral("Фамилия И.О.")),
                      column(QStringLiteral("s_night"), QStringLiteral("!"))};
    layout.columns += timesheets::dayColumns();
    layout.columns +=
        {column(QStringLiteral("f_price"), QStringLiteral("Итого (р.)"), right),
         column(QStringLiteral("i_time"), QStringLiteral("Итого (ч.)"), right),
         column(QStringLiteral("average_price"), QStringLiteral("Час (р.)"), right),
         column(QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр."), left, false)};
    layout.titlesBold = true;
    layout.grouping.keyField = QStringLiteral("id_nom");
    layout.grouping.nameField = QStringLiteral("s_nom");
    layout.grouping.labelField = QStringLiteral("fio");
    // The grid's footer sums f_price over the listed lines, while the export footer below takes
    // f_price_nom from the group's last line, so the two figures can differ.
    layout.grouping.sumFields = QStringList{QStringLiteral("f_price")};
    layout.footersBold = true;
    layout.gridMinimum = QSize(1360, 480);
    layout.marksDays = true;

    // Columns: 1 group names and labels, 2 names, 3 day or night, 4 ... 34
    // the days, 35 hours, 36 pay, 37 pay per hour.
    constexpr int kFirstDayColumn = 4;
    constexpr int kHoursColumn = kFirstDayColumn + db::kDays;
    constexpr int kPayColumn = kHoursColumn + 1;
    constexpr int kPerHourColumn = kPayColumn + 1;
    timesheets::GroupedExport &book = layout.workbook;
    // The heading goes in column 1 of row 2, set through setExportHeading. Column 3 (day or night)
    // gets no title.
    book.titles = {{2, QStringLiteral("Фамилия И.О."), true}};
    book.details = {{2, QStringLiteral("fio"), true}, {3, QStringLiteral("s_night"), true}};
    for (int day = 1; day <= db::kDays; ++day) {
        // Day d is written to column 3 + d, so day 1 lands in column 4.
        book.titles.append({kFirstDayColumn + day - 1, QString::number(day), false});
        book.details.append({kFirstDayColumn + day - 1, timesheets::dayField(day), false});
    }
    book.titles += {{kHoursColumn, QStringLiteral("Итого (ч.)"), true},
                    {kPayColumn, QStringLiteral("Итого (р.)"), true},
                    {kPerHourColumn, QStringLiteral("Час (р.)"), true}};
    book.details += {{kHoursColumn, QStringLiteral("i_time"), false},
                     {kPayColumn, QStringLiteral("f_price"), false},
                     {kPerHourColumn, QStringLiteral("average_price"), false}};
    // The group's pay over all its records of the month, not only the
    // listed lines' (a worker without a timesheet row still counts).
    book.sums = {{kPayColumn, QStringLiteral("f_price_nom"),
                  timesheets::GroupedExport::SumSource::ServerTotal}};
    // Group names and footers are not fitted to their columns, while the detail cells are.
    book.groupRowsFitted = false;
    return layout;
}

} // namespace

NomenclatureTimesheetWindow::NomenclatureTimesheetWindow(db::TimesheetStore &store, QWidget *parent)
    : GroupedMonthWindow(store, nomenclatureLayout(), parent)
{
    using Kind = db::TimesheetStore::HourWork;
    // Both datasets are created once and parented to the window. showForMode chooses between them
    // on each showing.
    m_utilityWork = store.nomenclatureSheet(Kind::UtilityWork, this);
    m_averagePieceRate = store.nomenclatureSheet(Kind::AveragePieceRate, this);
    setExportHeading(QStringLiteral("ХОЗ. РАБОТЫ"));
    setLines(m_utilityWork);
    // The size is fixed to the hint, which includes the grid's 1360×480 minimum from the layout.
    setFixedSize(sizeHint());
}

void NomenclatureTimesheetWindow::showForMode(Mode mode, const QDate &today)
{
    const bool utility = mode == Mode::UtilityWork;
    setWindowTitle(utility ? utilityWorkTitle()
                           : QStringLiteral("Табель по ном. гр. ср. сдельная (31)"));
    setExportHeading(utility ? QStringLiteral("ХОЗ. РАБОТЫ") : QStringLiteral("СР. СДЕЛЬНАЯ"));
    // The dataset must be set before showMonthOf, because readMonth binds and opens m_lines.
    setLines(utility ? m_utilityWork : m_averagePieceRate);
    showMonthOf(today);
}
