#include "ui/timesheets/piecework_timesheet_window.h"

#include "db/dataset.h"
#include "db/timesheet_store.h"
#include "export/export_progress.h"
#include "export/sheet_writer.h"
#include "ui/timesheets/month_selector.h"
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
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("Табель сделка (27)"));

    Month = new timesheets::MonthSelector(store, QStringLiteral("cb_year"), this);
    ComboBox1 = Month->monthBox();
    cb_year = Month->yearBox();
    q_year = Month->yearQuery();
    using Sheet = db::TimesheetStore::WorkerSheet;
    H_Tabel0 = store.workerSheet(Sheet::Piecework, this);
    H_Tabel7777 = store.workerSheet(Sheet::UtilityWork, this);
    H_Tabel7778 = store.workerSheet(Sheet::AveragePieceRate, this);
    H_Tabel_all = store.workerSheet(Sheet::General, this);
    using Pay = db::TimesheetStore::MonthPay;
    all_price = store.monthPay(Pay::All, this);
    price = store.monthPay(Pay::Production, this);
    price7 = store.monthPay(Pay::UtilityWork, this);
    price8 = store.monthPay(Pay::AveragePieceRate, this);

    using widgets::column;
    DBGrid = new widgets::DataGrid;
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    QVector<models::GridColumn> columns{timesheets::nameColumn(QStringLiteral("Фамилия И. О.")),
                                        column(QStringLiteral("s_night"), QStringLiteral(" "))};
    columns += timesheets::dayColumns();
    columns +=
        {column(QStringLiteral("f_price"), QStringLiteral("Итого (р.)"),
                Qt::AlignRight | Qt::AlignVCenter),
         column(QStringLiteral("i_time"), QStringLiteral("Итого (ч.)"), Qt::AlignCenter),
         column(QStringLiteral("average_price"), QStringLiteral("Час (р.)"), Qt::AlignCenter)};
    DBGrid->setColumns(columns);
    DBGrid->setTitlesBold(true);
    // Room for every column of the widest mode (night flag and pay per hour).
    DBGrid->setMinimumSize(1330, 480);
    DBGrid->setCellLook(
        [](const db::Dataset &, int, const models::GridColumn &c) -> models::CellLook {
            if (c.field == QLatin1String("f_price") || c.field == QLatin1String("i_time") ||
                c.field == QLatin1String("average_price"))
                return timesheets::totalsLook();
            return {};
        });

    auto makeTotal = [](const QString &name, bool bold) {
        QLabel *total = widgets::makeLabel({}, bold);
        total->setObjectName(name);
        total->setMinimumWidth(90);
        return total;
    };
    LabelPrice8 = makeTotal(QStringLiteral("LabelPrice8"), false);
    LabelPrice7 = makeTotal(QStringLiteral("LabelPrice7"), false);
    LabelPrice = makeTotal(QStringLiteral("LabelPrice"), false);
    LabelAllPrice = makeTotal(QStringLiteral("LabelAllPrice"), true);

    auto *footer = new QHBoxLayout;
    footer->addWidget(ComboBox1);
    footer->addWidget(cb_year);
    footer->addSpacing(16);
    footer->addWidget(widgets::makeLabel(QStringLiteral("Ср. сдел.:")));
    footer->addWidget(LabelPrice8);
    footer->addWidget(widgets::makeLabel(QStringLiteral("Хоз. работы:")));
    footer->addWidget(LabelPrice7);
    footer->addWidget(widgets::makeLabel(QStringLiteral("Сделка:")));
    footer->addWidget(LabelPrice);
    footer->addWidget(widgets::makeLabel(QStringLiteral("Итого:"), true));
    footer->addWidget(LabelAllPrice);
    footer->addStretch();

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Выход"));
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Excel"));
    Button5 = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Обновить"));
    Button3 = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Перестроить"));
    PB = new QProgressBar;
    PB->setObjectName(QStringLiteral("PB"));
    PB->setMinimum(1);
    // Keeps its place while hidden, so the rebuild can paint it at once.
    QSizePolicy barPolicy = PB->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    PB->setSizePolicy(barPolicy);
    PB->setVisible(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button5);
    buttons->addWidget(Button3);
    buttons->addWidget(PB, 1);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid);
    layout->addLayout(footer);
    layout->addLayout(buttons);

    connect(Month, &timesheets::MonthSelector::changed, this,
            widgets::guard([this] { ComboBox1Change(); }));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, widgets::guard([this] { Button2Click(); }));
    connect(Button5, &QPushButton::clicked, this, widgets::guard([this] { Button5Click(); }));
    connect(Button3, &QPushButton::clicked, this, widgets::guard([this] { Button3Click(); }));
    connect(this, &widgets::Form::activated, this, [this] { FormActivate(); });
    // The export's last caption stays until the window closes.
    connect(this, &QDialog::finished, this, [this] { Button2->setText(QStringLiteral("Excel")); });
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
    Shown shown;
    switch (mode) {
        case UtilityWork:
            shown = {QStringLiteral("Табель хоз. работы (27)"), H_Tabel7777, true, true};
            break;
        case AveragePieceRate:
            shown = {QStringLiteral("Табель ср. сдельная (27)"), H_Tabel7778, true, true};
            break;
        case General:
            shown = {QStringLiteral("Общий табель (27)"), H_Tabel_all, false, false};
            break;
        case Piecework:
            shown = {QStringLiteral("Табель сделка (27)"), H_Tabel0, false, true};
            break;
    }
    Tag = mode;
    setWindowTitle(shown.caption);
    CurrentDataset = shown.dataset;
    DBGrid->setColumnShown(nightColumn, shown.night);
    DBGrid->setColumnShown(perHourColumn, shown.perHour);
    // Each mode shows other columns and lines: fitted once, the columns would
    // keep the widths of the first mode opened.
    DBGrid->refitColumns();
    Month->choose(today);
    ComboBox1Change();
    exec();
    CurrentDataset->close();
    DBGrid->setColumnShown(nightColumn, true);
    DBGrid->setColumnShown(perHourColumn, true);
}

void PieceworkTimesheetWindow::FormActivate()
{
    DBGrid->setDataset(CurrentDataset);
}

void PieceworkTimesheetWindow::ComboBox1Change()
{
    if (!CurrentDataset)
        return;
    const QDate first = Month->firstDay();
    CurrentDataset->close();
    db::TimesheetStore::bindMonth(*CurrentDataset, first);
    CurrentDataset->open();

    const QList<std::pair<db::Dataset *, QLabel *>> totals{{all_price, LabelAllPrice},
                                                           {price, LabelPrice},
                                                           {price7, LabelPrice7},
                                                           {price8, LabelPrice8}};
    for (const auto &[query, label] : totals) {
        query->close();
        db::TimesheetStore::bindMonth(*query, first);
        query->open();
        label->setText(timesheets::valueText(query->field(QStringLiteral("price"))));
    }

    timesheets::markDayColumns(DBGrid, timesheets::MonthDays(first),
                               timesheets::PastMonthEnd::Hidden);
}

void PieceworkTimesheetWindow::Button3Click()
{
    const int month = Month->month();
    const int year = Month->year();
    CurrentDataset->close();
    timesheets::rebuildWithProgress(
        PB,
        [this, year, month](const timesheets::RebuildProgress &progress) {
            m_store.rebuildHourWorkMonth(year, month, progress);
        },
        [this] { CurrentDataset->open(); });
}

void PieceworkTimesheetWindow::Button5Click()
{
    CurrentDataset->close();
    CurrentDataset->open();
}

void PieceworkTimesheetWindow::Button2Click()
{
    db::Dataset *lines = CurrentDataset;
    // A writer of its own for each export.
    SheetWriter writer;
    if (!writer.open(QString()))
        return;
    const widgets::WaitCursor wait;
    writer.setVisible(false);
    const int count = lines->recordCount();
    Button2->setText(exportProgressCaption(0, count));

    const bool night = Tag == UtilityWork || Tag == AveragePieceRate;
    const bool perHour = Tag != General;
    writer.writeCell(1, 1, 1, Month->caption(), true, true, true);
    writer.writeCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true);
    for (int day = 1; day <= timesheets::kDays; ++day)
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
        const int row = r + 3;
        writer.writeCell(1, 1, row, text(r, QStringLiteral("fio")), true, true, false);
        if (night)
            writer.writeCell(1, 2, row, text(r, QStringLiteral("s_night")), true, true, false);
        for (int day = 1; day <= timesheets::kDays; ++day)
            writer.writeCell(1, day + 2, row, text(r, timesheets::dayField(day)), false, true,
                             false);
        writer.writeCell(1, 34, row, text(r, QStringLiteral("i_time")), false, true, false);
        writer.writeCell(1, 35, row, text(r, QStringLiteral("f_price")), false, true, false);
        if (perHour)
            writer.writeCell(1, 36, row, text(r, QStringLiteral("average_price")), false, true,
                             false);
        showExportProgress(Button2, exportProgressCaption(r + 1, count));
    }
    writer.setVisible(true);
}
