#include "ui/timesheets/piecework_timesheet_window.h"

#include "app/program.h"
#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/sql_error.h"
#include "db/timesheet_rows.h"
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
#include <QStringList>
#include <QVBoxLayout>

namespace {

// "sum(h.d1) d1, ..., sum(h.d31) d31": the day figures of a line.
QString daySums()
{
    QStringList sums;
    for (int d = 1; d <= timesheets::kDays; ++d)
        sums << QStringLiteral("sum(h.d%1) d%1").arg(d);
    return sums.join(QStringLiteral(", "));
}

QString pieceworkStatement()
{
    return QStringLiteral(
               "select p.s_caption fio, p.id,h.i_type, "
               "(select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and "
               "s.data>=:d_date2 and s.w_id=p.id) i_time, "
               "(select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s "
               "where s.data<:d_date3 and s.data>=:d_date4 and s.w_id=p.id) f_price, "
               "(select case when coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else "
               "coalesce(sum((s.kol_vo-s.brak)*s.cena)/sum(time),0)::numeric(10,2) end "
               "from accounts_dep.smena s where s.data<:d_date5 and s.data>=:d_date6 and "
               "s.w_id=p.id) average_price, ") +
           daySums() +
           QStringLiteral(
               " from  cmn_contractor.person p, accounts_dep.h_tabel h "
               "where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=0 "
               "group by p.id, p.s_caption, h.i_type "
               "order by fio");
}

// Lines of utility work or average piece rate (the kind bound as :kind) per
// worker and day/night flag.
QString hourWorkStatement()
{
    return QStringLiteral(
               "select p.s_caption fio, p.id,h.i_type, case when h.i_night=0 then 'дн.' else "
               "'ноч.' end as s_night, h.i_night, "
               "(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and "
               "f.d_date>=:d_date2 and f.id_p=p.id and f.id_o=:kind and f.i_night=h.i_night) "
               "i_time, "
               "(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where "
               "f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=p.id and f.id_o=:kind and "
               "f.i_night=h.i_night) f_price, "
               "(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
               "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "
               "from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and "
               "f.id_p=p.id and f.id_o=:kind and f.i_night=h.i_night) average_price, ") +
           daySums() +
           QStringLiteral(
               " from  cmn_contractor.person p, accounts_dep.h_tabel h "
               "where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=:kind "
               "group by p.id, p.s_caption, h.i_type, h.i_night "
               "order by fio");
}

QString generalStatement()
{
    return QStringLiteral(
               "select p.s_caption fio, p.id, "
               "coalesce((select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and "
               "s.data>=:d_date2 and s.w_id=p.id),0)+"
               "coalesce((select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date7 "
               "and f.d_date>=:d_date8 and f.id_p=p.id),0) i_time, "
               "coalesce((select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from "
               "accounts_dep.smena s where s.data<:d_date3 and s.data>=:d_date4 and "
               "s.w_id=p.id),0)+"
               "coalesce((select sum(f.cnt*f.price)::numeric(10,2)from accounts_dep.fatigue f "
               "where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id),0) f_price, ") +
           daySums() +
           QStringLiteral(
               " from  cmn_contractor.person p, accounts_dep.h_tabel h "
               "where h.year=:i_year and h.month=:i_month and h.w_id=p.id "
               "group by p.id, p.s_caption "
               "order by fio");
}

// "Итого:" adds the production pay and the hour-work pay that exist: either
// alone is the total, and only a month with neither shows it empty.
const char *const kAllPriceStatement =
    "select case when a.piece is null and a.hours is null then null "
    "else (coalesce(a.piece,0)+coalesce(a.hours,0))::numeric(20,2) end as price from "
    "(select (select sum((s.kol_vo-s.brak)*s.cena) from accounts_dep.smena s where "
    "s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0) piece, "
    "(select sum(f.cnt*f.price) from accounts_dep.fatigue f where f.d_date<:d_date3 and "
    "f.d_date>=:d_date4 and f.cnt>0 and f.price>0) hours) a";

const char *const kPriceStatement =
    "select sum((s.kol_vo-s.brak)*s.cena)::numeric(100,2) as price from accounts_dep.smena s "
    "where s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0";

// The month's pay of one kind of hour work (bound as :kind).
const char *const kHourWorkPriceStatement =
    "select sum(f.cnt*f.price)::numeric(100,2) as price from accounts_dep.fatigue f "
    "where f.d_date<:d_date1 and f.d_date>=:d_date2 and f.cnt>0 and f.price>0 and "
    "f.id_o=:kind";

// The month's bounds in every pair of date parameters the statement has:
// odd-numbered the first day after the month, even-numbered its first day.
void setMonthBounds(db::Dataset *ds, const QDate &first, const QDate &next)
{
    for (const QString &name : ds->paramNames()) {
        if (!name.startsWith(QLatin1String("d_date")))
            continue;
        const int n = name.mid(6).toInt();
        ds->setParam(name, n % 2 == 1 ? next : first);
    }
}

} // namespace

PieceworkTimesheetWindow::PieceworkTimesheetWindow(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("Табель сделка (27)"));

    Month = new timesheets::MonthSelector(*m_dm, QStringLiteral("cb_year"), this);
    ComboBox1 = Month->monthBox();
    cb_year = Month->yearBox();
    q_year = Month->yearQuery();
    H_Tabel0 = m_dm->dataset(QStringLiteral("H_Tabel0"), this);
    H_Tabel0->setSql(pieceworkStatement());
    H_Tabel7777 = m_dm->dataset(QStringLiteral("H_Tabel7777"), this);
    H_Tabel7777->setSql(hourWorkStatement());
    H_Tabel7777->setParam(QStringLiteral("kind"), core::kUtilityWorkOperation);
    H_Tabel7778 = m_dm->dataset(QStringLiteral("H_Tabel7778"), this);
    H_Tabel7778->setSql(hourWorkStatement());
    H_Tabel7778->setParam(QStringLiteral("kind"), core::kAveragePieceRateOperation);
    H_Tabel_all = m_dm->dataset(QStringLiteral("H_Tabel_all"), this);
    H_Tabel_all->setSql(generalStatement());
    all_price = m_dm->dataset(QStringLiteral("all_price"), this);
    all_price->setSql(QString::fromUtf8(kAllPriceStatement));
    price = m_dm->dataset(QStringLiteral("price"), this);
    price->setSql(QString::fromUtf8(kPriceStatement));
    price7 = m_dm->dataset(QStringLiteral("price7"), this);
    price7->setSql(QString::fromUtf8(kHourWorkPriceStatement));
    price7->setParam(QStringLiteral("kind"), core::kUtilityWorkOperation);
    price8 = m_dm->dataset(QStringLiteral("price8"), this);
    price8->setSql(QString::fromUtf8(kHourWorkPriceStatement));
    price8->setParam(QStringLiteral("kind"), core::kAveragePieceRateOperation);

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
    const QDate next = Month->nextMonth();
    CurrentDataset->close();
    CurrentDataset->setParam(QStringLiteral("i_month"), Month->month());
    CurrentDataset->setParam(QStringLiteral("i_year"), Month->year());
    setMonthBounds(CurrentDataset, first, next);
    CurrentDataset->open();

    const QList<std::pair<db::Dataset *, QLabel *>> totals{{all_price, LabelAllPrice},
                                                           {price, LabelPrice},
                                                           {price7, LabelPrice7},
                                                           {price8, LabelPrice8}};
    for (const auto &[query, label] : totals) {
        query->close();
        setMonthBounds(query, first, next);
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
            timesheets::rebuildHourWorkMonth(m_dm->ADO_DB, year, month, progress);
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
