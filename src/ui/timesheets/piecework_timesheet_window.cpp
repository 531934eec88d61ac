/*
 * Shows one month's per-worker timesheet in four modes (piecework, utility work, average piece
 * rate, general), each reading its own dataset, with four month-pay queries feeding the labels
 * beside the month lists. showForMode picks the dataset, title and visible columns, then runs the
 * window modally. The grid receives the chosen dataset when the Form emits activated. readMonth
 * rebinds the lines and every pay query to the chosen month. rebuildMonth recomputes the month in
 * the store behind a progress bar and then reopens the lines. exportLines writes the lines to a
 * workbook with fixed columns.
 */
#include "ui/timesheets/piecework_timesheet_window.h"

#include "db/dataset.h"
#include "db/timesheet_store.h"
#include "export/export_progress.h"
#include "export/sheet_writer.h"
#include "ui/timesheets/month_selector.h"
#include "ui/timesheets/timesheet_controls.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/wait_cursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

PieceworkTimesheetWindow::PieceworkTimesheetWindow(db::TimesheetStore &store, QWidget *parent)
    : widgets::Form(parent), m_store(store)
{
    setObjectName(QStringLiteral("TForm27"));
    setWindowTitle(QStringLiteral("Табель сделка (27)"));

    // As in the grouped windows, the year list comes from the timesheet table and its box is named
    // cb_year.
    m_month = new timesheets::MonthSelector(store, QStringLiteral("cb_year"), this);
    using Sheet = db::TimesheetStore::WorkerSheet;
    // All datasets and queries are created up front and parented to the window. m_lines stays null
    // until showForMode picks one, which is why readMonth checks it.
    m_pieceworkLines = store.workerSheet(Sheet::Piecework, this);
    m_utilityWorkLines = store.workerSheet(Sheet::UtilityWork, this);
    m_averagePieceRateLines = store.workerSheet(Sheet::AveragePieceRate, this);
    m_generalLines = store.workerSheet(Sheet::General, this);
    using Pay = db::TimesheetStore::MonthPay;
    m_allPayQuery = store.monthPay(Pay::All, this);
    m_productionPayQuery = store.monthPay(Pay::Production, this);
    m_utilityWorkPayQuery = store.monthPay(Pay::UtilityWork, this);
    m_averagePieceRatePayQuery = store.monthPay(Pay::AveragePieceRate, this);

    using widgets::column;
    m_grid = new widgets::DataGrid;
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    QVector<models::GridColumn> columns{timesheets::nameColumn(QStringLiteral("Фамилия И. О.")),
                                        column(QStringLiteral("s_night"), QStringLiteral(" "))};
    columns += timesheets::dayColumns();
    columns +=
        {column(QStringLiteral("f_price"), QStringLiteral("Итого (р.)"),
                Qt::AlignRight | Qt::AlignVCenter),
         column(QStringLiteral("i_time"), QStringLiteral("Итого (ч.)"), Qt::AlignCenter),
         column(QStringLiteral("average_price"), QStringLiteral("Час (р.)"), Qt::AlignCenter)};
    m_grid->setColumns(columns);
    m_grid->setTitlesBold(true);
    // Room for every column of the widest mode (night flag and pay per hour).
    m_grid->setMinimumSize(1330, 480);
    // Only the three totals columns get the totals look; every other cell gets a default CellLook.
    m_grid->setCellLook(
        [](const db::Dataset &, int, const models::GridColumn &c) -> models::CellLook {
            if (c.field == QLatin1String("f_price") || c.field == QLatin1String("i_time") ||
                c.field == QLatin1String("average_price"))
                return timesheets::totalsLook();
            return {};
        });

    // Each label starts empty with a minimum width of 90; only the overall total is bold.
    auto makeTotal = [](const QString &name, bool bold) {
        QLabel *total = widgets::makeLabel({}, bold);
        total->setObjectName(name);
        total->setMinimumWidth(90);
        return total;
    };
    m_averagePieceRatePay = makeTotal(QStringLiteral("LabelPrice8"), false);
    m_utilityWorkPay = makeTotal(QStringLiteral("LabelPrice7"), false);
    m_productionPay = makeTotal(QStringLiteral("LabelPrice"), false);
    m_allPay = makeTotal(QStringLiteral("LabelAllPrice"), true);

    auto *footer = new QHBoxLayout;
    footer->addWidget(m_month->monthBox());
    footer->addWidget(m_month->yearBox());
    footer->addSpacing(16);
    footer->addWidget(widgets::makeLabel(QStringLiteral("Ср. сдел.:")));
    footer->addWidget(m_averagePieceRatePay);
    footer->addWidget(widgets::makeLabel(QStringLiteral("Хоз. работы:")));
    footer->addWidget(m_utilityWorkPay);
    footer->addWidget(widgets::makeLabel(QStringLiteral("Сделка:")));
    footer->addWidget(m_productionPay);
    footer->addWidget(widgets::makeLabel(QStringLiteral("Итого:"), true));
    footer->addWidget(m_allPay);
    footer->addStretch();

    m_exitButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Выход"));
    m_exportButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Excel"));
    m_refreshButton = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Обновить"));
    m_rebuildButton = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Перестроить"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("PB"));
    // The bar is hidden until a rebuild, and its minimum is 1.
    m_progress->setMinimum(1);
    // Keeps its place while hidden, so the rebuild can paint it at once.
    QSizePolicy barPolicy = m_progress->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(barPolicy);
    m_progress->setVisible(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_exitButton);
    buttons->addWidget(m_exportButton);
    buttons->addWidget(m_refreshButton);
    buttons->addWidget(m_rebuildButton);
    buttons->addWidget(m_progress, 1);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(footer);
    layout->addLayout(buttons);

    connect(m_month, &timesheets::MonthSelector::changed, this,
            widgets::guard([this] { readMonth(); }));
    // Leaving rejects the dialog, which ends the exec() in showForMode.
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_exportButton, &QPushButton::clicked, this, widgets::guard([this] { exportLines(); }));
    connect(m_refreshButton, &QPushButton::clicked, this,
            widgets::guard([this] { refreshLines(); }));
    connect(m_rebuildButton, &QPushButton::clicked, this,
            widgets::guard([this] { rebuildMonth(); }));
    // The grid is given m_lines only when the Form emits activated, so the dataset chosen in
    // showForMode reaches the grid then and not at selection time.
    connect(this, &widgets::Form::activated, this, [this] { showLines(); });
    // The export's last caption stays until the window closes.
    connect(this, &QDialog::finished, this,
            [this] { m_exportButton->setText(QStringLiteral("Excel")); });
    setFixedSize(sizeHint());
}

void PieceworkTimesheetWindow::showForMode(Mode mode, const QDate &today)
{
    // The night-flag column and "Час (р.)".
    const QString nightColumn = QStringLiteral("s_night");
    const QString perHourColumn = QStringLiteral("average_price");
    struct Shown
    {
        QString caption;
        db::Dataset *dataset;
        bool night;
        bool perHour;
    };
    // Every one of the four modes is handled. The night column shows only for utility work and
    // average piece rate, and pay per hour shows for every mode except general.
    Shown shown;
    switch (mode) {
        case Mode::UtilityWork:
            shown = {QStringLiteral("Табель хоз. работы (27)"), m_utilityWorkLines, true, true};
            break;
        case Mode::AveragePieceRate:
            shown = {QStringLiteral("Табель ср. сдельная (27)"), m_averagePieceRateLines, true,
                     true};
            break;
        case Mode::General:
            shown = {QStringLiteral("Общий табель (27)"), m_generalLines, false, false};
            break;
        case Mode::Piecework:
            shown = {QStringLiteral("Табель сделка (27)"), m_pieceworkLines, false, true};
            break;
    }
    m_mode = mode;
    setWindowTitle(shown.caption);
    // The dataset is chosen before choose and readMonth, which bind and open m_lines.
    m_lines = shown.dataset;
    m_grid->setColumnShown(nightColumn, shown.night);
    m_grid->setColumnShown(perHourColumn, shown.perHour);
    // Each mode shows other columns and lines: fitted once, the columns would
    // keep the widths of the first mode opened.
    m_grid->refitColumns();
    // choose reloads the years, then selects the month and year of `today`; readMonth is called
    // explicitly, since setting the selector from code emits no changed.
    m_month->choose(today);
    readMonth();
    exec();
    // After the window closes, the lines are closed and both optional columns are shown again, so
    // the next mode's refit starts from the full set of columns.
    m_lines->close();
    m_grid->setColumnShown(nightColumn, true);
    m_grid->setColumnShown(perHourColumn, true);
}

void PieceworkTimesheetWindow::showLines()
{
    m_grid->setDataset(m_lines);
}

void PieceworkTimesheetWindow::readMonth()
{
    // Without a chosen dataset there is nothing to bind, so the pay labels are not read either.
    if (!m_lines)
        return;
    const QDate first = m_month->firstDay();
    m_lines->close();
    db::TimesheetStore::bindMonth(*m_lines, first);
    m_lines->open();

    // All four pay queries are bound to the same first day as the lines, and each label shows its
    // query's price field.
    const QList<std::pair<db::Dataset *, QLabel *>> totals{
        {m_allPayQuery, m_allPay},
        {m_productionPayQuery, m_productionPay},
        {m_utilityWorkPayQuery, m_utilityWorkPay},
        {m_averagePieceRatePayQuery, m_averagePieceRatePay}};
    for (const auto &[query, label] : totals) {
        query->close();
        db::TimesheetStore::bindMonth(*query, first);
        query->open();
        label->setText(timesheets::valueText(query->field(QStringLiteral("price"))));
    }

    // Here the days past the month's end are hidden, while the grouped windows keep them faded.
    timesheets::markDayColumns(m_grid, timesheets::MonthDays(first),
                               timesheets::PastMonthEnd::Hidden);
}

void PieceworkTimesheetWindow::rebuildMonth()
{
    // Month and year are read before the lines close and are copied into the lambda that runs the
    // rebuild.
    const int month = m_month->month();
    const int year = m_month->year();
    // The lines stay closed during the rebuild and are reopened by the completion callback. The
    // pay labels are not read again here; they change only on the next readMonth.
    m_lines->close();
    timesheets::rebuildWithProgress(
        m_progress,
        [this, year, month](const db::RebuildProgress &progress) {
            m_store.rebuildHourWorkMonth(year, month, progress);
        },
        [this] { m_lines->open(); });
}

// Reopening keeps the bound month, and the pay labels are left untouched.
void PieceworkTimesheetWindow::refreshLines()
{
    m_lines->close();
    m_lines->open();
}

void PieceworkTimesheetWindow::exportLines()
{
    db::Dataset *lines = m_lines;
    // A writer of its own for each export.
    SheetWriter writer;
    // The writer is opened before the wait cursor is set, and a failed open returns without
    // writing anything.
    if (!writer.open(QString()))
        return;
    const widgets::WaitCursor wait;
    writer.setVisible(false);
    const int count = lines->recordCount();
    m_exportButton->setText(exportProgressCaption(0, count));

    // These flags match the column visibility that showForMode gives each mode.
    const bool night = m_mode == Mode::UtilityWork || m_mode == Mode::AveragePieceRate;
    const bool perHour = m_mode != Mode::General;
    // Sheet layout: column 1 holds names, column 2 the night flag (which has no title), columns 3
    // onward the days (day + 2), then 34 hours, 35 pay and 36 pay per hour. The export puts hours
    // before pay, the reverse of the grid's order.
    writer.writeCell(1, 1, 1, m_month->caption(), true, true, true);
    writer.writeCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true);
    for (int day = 1; day <= db::kDays; ++day)
        writer.writeCell(1, day + 2, 2, QString::number(day), false, true, true);
    writer.writeCell(1, 34, 2, QStringLiteral("Итого (ч.)"), true, true, true);
    writer.writeCell(1, 35, 2, QStringLiteral("Итого (р.)"), true, true, true);
    if (perHour)
        writer.writeCell(1, 36, 2, QStringLiteral("Час (р.)"), true, true, true);

    // Read by row, so the grid's current line stays where the user left it.
    const auto text = [lines](int row, const QString &field) {
        return timesheets::valueText(lines->value(row, field));
    };
    for (int r = 0; r < count; ++r) {
        // Record r goes to sheet row r + 3, below the caption row and the title row.
        const int row = r + 3;
        writer.writeCell(1, 1, row, text(r, QStringLiteral("fio")), true, true, false);
        if (night)
            writer.writeCell(1, 2, row, text(r, QStringLiteral("s_night")), true, true, false);
        for (int day = 1; day <= db::kDays; ++day)
            writer.writeCell(1, day + 2, row, text(r, timesheets::dayField(day)), false, true,
                             false);
        writer.writeCell(1, 34, row, text(r, QStringLiteral("i_time")), false, true, false);
        writer.writeCell(1, 35, row, text(r, QStringLiteral("f_price")), false, true, false);
        if (perHour)
            writer.writeCell(1, 36, row, text(r, QStringLiteral("average_price")), false, true,
                             false);
        // The caption shows the records written so far out of count, for example 1 of count after
        // the first record.
        showExportProgress(m_exportButton, exportProgressCaption(r + 1, count));
    }
    writer.setVisible(true);
}
