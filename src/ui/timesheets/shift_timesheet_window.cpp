/*
 * Shows a month of shift hours in three tabbed grids, one per shift, each bound by position to the
 * shared H_Tabel_1, H_Tabel_2 and H_Tabel_3 datasets of the database module. Choosing a month
 * rebinds and reopens all three datasets and recolours their day columns, and cellLook then draws
 * every day cell from its hours and the stored MonthDays. The rebuild closes the grids, lets the
 * store regenerate the month under the progress bar and reopens them. Export and print both bind
 * the print report's own dataset to the chosen month, read it and close it again. showForMonth
 * runs the window modally and closes the three datasets when it returns.
 */
#include "ui/timesheets/shift_timesheet_window.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/timesheet_store.h"
#include "export/export_progress.h"
#include "export/sheet_writer.h"
#include "report/report_preview.h"
#include "report/shift_timesheet_report.h"
#include "ui/timesheets/month_selector.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"
#include "ui/widgets/wait_cursor.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// The earliest year the year list offers.
constexpr int kFirstYear = 2007;
// Hours of a full shift: shown bold; more than that also on light green.
constexpr int kFullShift = 8;

// The background of a day cell with more than a full shift.
QColor overtimeBackground()
{
    return QColor(192, 220, 192);
}

// Builds one shift grid from the name column, the day columns of timesheet_controls and the "summ"
// total; the caller attaches the dataset and the cell drawing.
widgets::DataGrid *makeShiftGrid(const QString &name)
{
    auto *grid = new widgets::DataGrid;
    grid->setObjectName(name);
    QVector<models::GridColumn> columns{timesheets::nameColumn(QStringLiteral("Фамилия И. О."))};
    columns += timesheets::dayColumns();
    columns.append(
        widgets::column(QStringLiteral("summ"), QStringLiteral("Итого"), Qt::AlignCenter));
    grid->setColumns(columns);
    grid->setTitlesBold(true);
    return grid;
}

} // namespace

ShiftTimesheetWindow::ShiftTimesheetWindow(db::Database &dm, db::TimesheetStore &store,
                                           QWidget *parent)
    : widgets::Form(parent)
    , m_dm(dm)
    , m_store(store)
    , m_printReport(std::make_unique<report::ShiftTimesheetReport>(dm))
{
    setObjectName(QStringLiteral("TForm19"));
    setWindowTitle(QStringLiteral("Табель по времени"));

    m_shift1Grid = makeShiftGrid(QStringLiteral("DBGrid1"));
    m_shift2Grid = makeShiftGrid(QStringLiteral("DBGrid2"));
    m_shift3Grid = makeShiftGrid(QStringLiteral("DBGrid3"));
    const QList<db::Dataset *> queries = gridQueries();
    const QList<widgets::DataGrid *> shiftGrids = grids();
    // gridQueries and grids list in the same shift order, so index i pairs the grid of shift i + 1
    // with its dataset.
    for (int i = 0; i < shiftGrids.size(); ++i) {
        widgets::DataGrid *grid = shiftGrids.at(i);
        grid->setDataset(queries.at(i));
        // Each drawer captures its own grid, so cellLook can read that grid's current cell,
        // columns and palette.
        grid->setCellLook(
            [this, grid](const db::Dataset &ds, int row, const models::GridColumn &column) {
                return cellLook(grid, ds, row, column);
            });
    }

    m_rebuildButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Перестроить"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("PB"));
    m_progress->setMinimum(1);
    // The bar has its place while hidden, so that it paints at once when the
    // rebuild shows it without a pass through the event loop.
    QSizePolicy barPolicy = m_progress->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(barPolicy);
    m_progress->setVisible(false);
    m_exportButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Excel"));

    // The rebuild and the export sit on the first tab only.
    auto *firstTab = new QWidget;
    auto *firstLayout = new QVBoxLayout(firstTab);
    firstLayout->addWidget(m_shift1Grid);
    auto *tools = new QHBoxLayout;
    tools->addWidget(m_rebuildButton);
    tools->addWidget(m_progress, 1);
    tools->addStretch();
    tools->addWidget(m_exportButton);
    firstLayout->addLayout(tools);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_tabs->addTab(firstTab, QStringLiteral("Смена №1"));
    m_tabs->addTab(m_shift2Grid, QStringLiteral("Смена №2"));
    m_tabs->addTab(m_shift3Grid, QStringLiteral("Смена №3"));
    m_tabs->setMinimumSize(1200, 480);

    // A year list that ends before the current year cannot show it.
    m_month = new timesheets::MonthSelector(kFirstYear, QDate::currentDate().year() + 1,
                                            QStringLiteral("ComboBox2"), this);
    m_refreshButton = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Обновить"));
    m_printButton = widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Печать"));
    m_exitButton = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_month->monthBox());
    bottom->addWidget(m_month->yearBox());
    bottom->addWidget(m_refreshButton);
    bottom->addWidget(m_printButton);
    bottom->addStretch();
    bottom->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(bottom);

    connect(m_month, &timesheets::MonthSelector::changed, this,
            widgets::guard([this] { readMonth(); }));
    connect(m_rebuildButton, &QPushButton::clicked, this,
            widgets::guard([this] { rebuildMonth(); }));
    connect(m_refreshButton, &QPushButton::clicked, this,
            widgets::guard([this] { refreshGrids(); }));
    connect(m_exportButton, &QPushButton::clicked, this, widgets::guard([this] { exportMonth(); }));
    connect(m_printButton, &QPushButton::clicked, this, widgets::guard([this] { printMonth(); }));
    // Rejecting the dialog ends exec in showForMonth, which then closes the datasets.
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    // The export button's caption is left showing the last export's progress, so each activation
    // restores it.
    connect(this, &widgets::Form::activated, this, [this] { resetExportCaption(); });
    // The size is fixed at the layout's hint, which counts the hidden progress bar because it
    // keeps its size.
    setFixedSize(sizeHint());
}

ShiftTimesheetWindow::~ShiftTimesheetWindow() = default;

report::ShiftTimesheetReport &ShiftTimesheetWindow::printReport() const
{
    return *m_printReport;
}

QList<db::Dataset *> ShiftTimesheetWindow::gridQueries() const
{
    return {m_dm.H_Tabel_1, m_dm.H_Tabel_2, m_dm.H_Tabel_3};
}

QList<widgets::DataGrid *> ShiftTimesheetWindow::grids() const
{
    return {m_shift1Grid, m_shift2Grid, m_shift3Grid};
}

void ShiftTimesheetWindow::openGrids()
{
    for (db::Dataset *query : gridQueries())
        query->open();
}

void ShiftTimesheetWindow::closeGrids()
{
    for (db::Dataset *query : gridQueries())
        query->close();
}

// The month is read before exec so the window opens already filled; once it closes, the three
// shared datasets are closed and hold no rows while the window is not shown.
void ShiftTimesheetWindow::showForMonth(const QDate &date)
{
    m_month->choose(date);
    readMonth();
    exec();
    m_dm.H_Tabel_1->close();
    m_dm.H_Tabel_2->close();
    m_dm.H_Tabel_3->close();
}

void ShiftTimesheetWindow::resetExportCaption()
{
    m_exportButton->setText(QStringLiteral("Excel"));
}

// Each dataset is closed before binding so the new month takes effect on the reopen; m_days
// changes only after all three are open, and cellLook reads it for every day cell.
void ShiftTimesheetWindow::readMonth()
{
    const QDate first = m_month->firstDay();
    for (db::Dataset *query : gridQueries()) {
        query->close();
        db::TimesheetStore::bindMonth(*query, first);
        query->open();
    }

    m_days = timesheets::MonthDays(first);
    for (widgets::DataGrid *grid : grids())
        timesheets::markDayColumns(grid, m_days, timesheets::PastMonthEnd::Faded);
}

models::CellLook ShiftTimesheetWindow::cellLook(const widgets::DataGrid *grid,
                                                const db::Dataset &ds, int row,
                                                const models::GridColumn &column) const
{
    // The total column has the same look in every row, the current cell included.
    if (column.field == QLatin1String("summ"))
        return timesheets::totalsLook();
    // dayOfField gives 0 for fio and any other non-day field, and such cells keep the grid's look,
    // as does the grid's current cell.
    const int day = timesheets::dayOfField(column.field);
    // The highlighted cell keeps the grid's own look; the rest of its row is
    // drawn like any other.
    const QModelIndex current = grid->currentIndex();
    if (day == 0 || (current.isValid() && current.row() == row &&
                     grid->columns().at(current.column()).field == column.field))
        return {};
    // An empty cell reads 0.
    const int hours = ds.value(row, column.field).toInt();
    // On a weekend the red text that markDayColumns gives the column is left in place.
    const bool red = m_days.isWeekend(day);
    models::CellLook look;
    // Worked cases: 0 hours is grey on a weekday, stays red on a weekend, and past the month's end
    // takes the base colour so it vanishes; 8 is bold, with the palette's text colour on a
    // weekday; 9 or more is bold on the overtime background; 1 to 7 keep the column's look.
    if (hours == 0) {
        if (!red)
            look.text = timesheets::fadedColor();
        if (m_days.isPastEnd(day))
            look.text = grid->palette().color(QPalette::Base);
    } else if (hours == kFullShift) {
        look.bold = true;
        if (!red)
            look.text = grid->palette().color(QPalette::Text);
    } else if (hours > kFullShift) {
        look.bold = true;
        look.background = overtimeBackground();
    }
    return look;
}

// Month and year are taken before the grids close; the grids stay closed during the rebuild and
// rebuildWithProgress reopens them, except after a lost connection.
void ShiftTimesheetWindow::rebuildMonth()
{
    const int month = m_month->month();
    const int year = m_month->year();
    closeGrids();
    timesheets::rebuildWithProgress(
        m_progress,
        [this, year, month](const db::RebuildProgress &progress) {
            m_store.rebuildShiftMonth(year, month, progress);
        },
        [this] { openGrids(); });
}

// The month is already bound, so a close and an open reread the same month.
void ShiftTimesheetWindow::refreshGrids()
{
    closeGrids();
    openGrids();
}

// The export reads the print report's dataset, not the grids, so the day values come from its
// fields sd1, sd2 and so on rather than d1, d2.
void ShiftTimesheetWindow::exportMonth()
{
    db::Dataset *report = m_printReport->dataset();
    report->close();
    db::TimesheetStore::bindMonth(*report, m_month->firstDay());
    report->open();

    // The writer is made on the first export and reused by every later one.
    if (!m_writer)
        m_writer = std::make_unique<SheetWriter>();
    SheetWriter &writer = *m_writer;
    // When the writer cannot open, the report dataset is closed again and nothing is written.
    if (!writer.open(QString())) {
        report->close();
        return;
    }
    const widgets::WaitCursor wait;
    writer.setVisible(false);
    // The count is the total for the button's progress caption, which starts at 0 and moves on by
    // one for each written row.
    const int count = report->recordCount();
    m_exportButton->setText(exportProgressCaption(0, count));

    // Sheet layout: row 1 holds the month caption in column 1, row 2 the headings, with day d in
    // column d + 1 and the total in column 33, and the workers follow from row 3 down.
    writer.writeCell(1, 1, 1, m_month->caption(), true, true, true);
    writer.writeCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true);
    for (int day = 1; day <= db::kDays; ++day)
        writer.writeCell(1, day + 1, 2, QString::number(day), false, true, true);
    writer.writeCell(1, 33, 2, QStringLiteral("Итого"), true, true, true);

    int row = 3;
    int written = 0;
    for (report->first(); !report->eof(); report->next()) {
        writer.writeCell(1, 1, row, timesheets::valueText(report->field(QStringLiteral("fio"))),
                         true, true, false);
        // Each day's text is added as an integer, and an empty or non-numeric day adds 0; 8 hours
        // on five days gives 40.
        int total = 0; // hours
        for (int day = 1; day <= db::kDays; ++day) {
            const QString hours =
                timesheets::valueText(report->field(QStringLiteral("sd%1").arg(day)));
            total += hours.toInt();
            writer.writeCell(1, day + 1, row, hours, false, true, false);
        }
        writer.writeCell(1, 33, row, QString::number(total), false, true, false);
        ++row;
        showExportProgress(m_exportButton, exportProgressCaption(++written, count));
    }
    // The sheet is shown only once every row is written.
    writer.setVisible(true);
    report->close();
}

void ShiftTimesheetWindow::printMonth()
{
    db::Dataset *report = m_printReport->dataset();
    report->close();
    db::TimesheetStore::bindMonth(*report, m_month->firstDay());
    report->open();
    // The title is the month's name as the month list shows it, then the year and " г.".
    m_printReport->setTitle(m_month->monthBox()->currentText() + QLatin1Char(' ') +
                            QString::number(m_month->year()) + QStringLiteral(" г."));
    if (m_printReport->preparePages())
        report::ReportPreview::showModal(m_printReport->pages(), this);
    else
        widgets::Messages::error(QStringLiteral("Ошибка"), m_printReport->errorText());
    // The report dataset is closed after the preview or the error message, whichever was shown.
    report->close();
}
