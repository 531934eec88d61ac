#include "ui/timesheets/nomenclature_timesheet_window.h"
#include "app/program.h"
#include "core/reserved_ids.h"
#include "db/database.h"

#include "core/number_format.h"
#include "db/dataset.h"
#include "db/sql_error.h"
#include "export/export_progress.h"
#include "export/sheet_writer.h"
#include "ui/timesheets/month_selector.h"
#include "ui/timesheets/timesheet_controls.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/grouped_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/wait_cursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace timesheets {

QString nomenclatureTimesheetSql()
{
    QString days;
    for (int d = 1; d <= kDays; ++d)
        days += QStringLiteral("sum(h.d%1) d%1, ").arg(d);
    return QStringLiteral(
               "select distinct Trim(i.s_caption) as s_nom, Trim(p.s_caption) as fio, h.id_nom, "
               "case when h.i_night=0 then 'дн.' else 'ноч.' end as s_night, h.i_night, "
               "(select sum(f.cnt) from accounts_dep.fatigue f "
               "where f.d_date<:d_date1 and f.d_date>=:d_date2 and f.id_p=p.id "
               "and f.id_o=:id_o and f.i_night=h.i_night and f.id_nom=h.id_nom) i_time, "
               "(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f "
               "where f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=p.id "
               "and f.id_o=:id_o and f.i_night=h.i_night and f.id_nom=h.id_nom) f_price, "
               "(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 "
               "else coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "
               "from accounts_dep.fatigue f "
               "where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id "
               "and f.id_o=:id_o and f.i_night=h.i_night) average_price, "
               "(select sum(coalesce(f3.cnt*f3.price,0))::numeric(10,2) "
               "from accounts_dep.fatigue f3 "
               "where f3.d_date<:d_date7 and f3.d_date>=:d_date8 and f3.id_nom=h.id_nom "
               "and f3.id_o=:id_o) f_price_nom, ") +
           days +
           QStringLiteral(
               "p.id, h.i_type "
               "from  cmn_contractor.person p, accounts_dep.h_tabel h, cmn_classifier.item i "
               "where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=:id_o "
               "and h.id_nom=i.id "
               "group by p.id, p.s_caption, h.i_type, h.i_night, h.id_nom, i.s_caption "
               "order by s_nom, fio");
}

} // namespace timesheets

NomenclatureTimesheetWindow::NomenclatureTimesheetWindow(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Табель по ном. гр. хоз. работы (31)"));
    Tag = UtilityWork;

    H_Tabel_7777 = m_dm->dataset(QStringLiteral("H_Tabel_7777"), this);
    H_Tabel_7778 = m_dm->dataset(QStringLiteral("H_Tabel_7778"), this);
    H_Tabel_7777->setSql(timesheets::nomenclatureTimesheetSql());
    H_Tabel_7778->setSql(timesheets::nomenclatureTimesheetSql());
    CurrentQuery = H_Tabel_7777;
    Month = new timesheets::MonthSelector(*m_dm, QStringLiteral("cb_year"), this);
    ComboBox1 = Month->monthBox();
    cb_year = Month->yearBox();
    q_year = Month->yearQuery();

    // s_nom stands last: a group's name fills its header row from the first
    // column, which must be one that shows.
    using widgets::column;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGridEh1 = new widgets::GroupedGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    QVector<models::GridColumn> columns{timesheets::nameColumn(QStringLiteral("Фамилия И.О.")),
                                        column(QStringLiteral("s_night"), QStringLiteral("!"))};
    columns += timesheets::dayColumns();
    columns += {column(QStringLiteral("f_price"), QStringLiteral("Итого (р.)"), right),
                column(QStringLiteral("i_time"), QStringLiteral("Итого (ч.)"), right),
                column(QStringLiteral("average_price"), QStringLiteral("Час (р.)"), right),
                column(QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр."), left, false)};
    DBGridEh1->setColumns(columns);
    DBGridEh1->setTitlesBold(true);
    // The export closes a group where id_nom changes, so the grid does too.
    models::Grouping grouping;
    grouping.keyField = QStringLiteral("id_nom");
    grouping.nameField = QStringLiteral("s_nom");
    grouping.labelField = QStringLiteral("fio");
    grouping.sumFields = QStringList{QStringLiteral("f_price")};
    DBGridEh1->setGrouping(grouping);
    DBGridEh1->setFootersBold(true);
    DBGridEh1->setDataset(CurrentQuery);
    DBGridEh1->setMinimumSize(1360, 480);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Выход"));
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Excel"));
    Button5 = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Обновить"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button5);
    buttons->addWidget(ComboBox1);
    buttons->addWidget(cb_year);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    layout->addLayout(buttons);

    connect(Month, &timesheets::MonthSelector::changed, this,
            widgets::guard([this] { ComboBox1Change(); }));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, widgets::guard([this] { Button2Click(); }));
    connect(Button5, &QPushButton::clicked, this, widgets::guard([this] { Button5Click(); }));
    setFixedSize(sizeHint());
}

void NomenclatureTimesheetWindow::showForMode(Mode mode, const QDate &today)
{
    const bool utility = mode == UtilityWork;
    Tag = mode;
    setWindowTitle(utility ? QStringLiteral("Табель по ном. гр. хоз. работы (31)")
                           : QStringLiteral("Табель по ном. гр. ср. сдельная (31)"));
    CurrentQuery = utility ? H_Tabel_7777 : H_Tabel_7778;
    DBGridEh1->setDataset(CurrentQuery);
    Month->choose(today);
    ComboBox1Change();
    exec();
    CurrentQuery->close();
}

void NomenclatureTimesheetWindow::ComboBox1Change()
{
    const widgets::WaitCursor wait;
    CurrentQuery->close();
    const QDate first = Month->firstDay();
    const QDate next = Month->nextMonth();
    CurrentQuery->setParam(QStringLiteral("id_o"), CurrentQuery == H_Tabel_7777
                                                       ? core::kUtilityWorkOperation
                                                       : core::kAveragePieceRateOperation);
    CurrentQuery->setParam(QStringLiteral("i_month"), Month->month());
    CurrentQuery->setParam(QStringLiteral("i_year"), Month->year());
    for (int n = 1; n <= 8; n += 2) {
        CurrentQuery->setParam(QStringLiteral("d_date%1").arg(n), next);
        CurrentQuery->setParam(QStringLiteral("d_date%1").arg(n + 1), first);
    }
    CurrentQuery->open();
    timesheets::markDayColumns(DBGridEh1, timesheets::MonthDays(first),
                               timesheets::PastMonthEnd::Faded);
}

void NomenclatureTimesheetWindow::Button5Click()
{
    // A month whose reading failed is read afresh; otherwise the same month
    // again, staying on the line the user was on.
    if (!CurrentQuery->isOpen()) {
        ComboBox1Change();
        return;
    }
    const widgets::WaitCursor wait;
    CurrentQuery->refresh();
}

void NomenclatureTimesheetWindow::Button2Click()
{
    const widgets::WaitCursor wait;
    SheetWriter writer;
    if (!writer.open(QString()))
        return;
    writer.setVisible(false);
    Button2->setText(exportProgressCaption(0));

    // Columns: 1 group names and labels, 2 names, 3 day or night, 4 ... 34
    // the days, 35 hours, 36 pay, 37 pay per hour.
    constexpr int kFirstDayColumn = 4;
    constexpr int kHoursColumn = kFirstDayColumn + timesheets::kDays;
    constexpr int kPayColumn = kHoursColumn + 1;
    constexpr int kPerHourColumn = kPayColumn + 1;
    const auto cell = [&writer](int column, int row, const QString &text, bool asText, bool autofit,
                                bool bold) {
        writer.writeCell(1, column, row, text, asText, autofit, bold);
    };
    const auto number = [](double value) { return core::plainNumber(value, QStringLiteral("C")); };
    cell(1, 1, Month->caption(), true, true, true);
    cell(1, 2, Tag == UtilityWork ? QStringLiteral("ХОЗ. РАБОТЫ") : QStringLiteral("СР. СДЕЛЬНАЯ"),
         true, true, true);
    cell(2, 2, QStringLiteral("Фамилия И.О."), true, true, true);
    for (int day = 1; day <= timesheets::kDays; ++day)
        cell(kFirstDayColumn + day - 1, 2, QString::number(day), false, true, true);
    cell(kHoursColumn, 2, QStringLiteral("Итого (ч.)"), true, true, true);
    cell(kPayColumn, 2, QStringLiteral("Итого (р.)"), true, true, true);
    cell(kPerHourColumn, 2, QStringLiteral("Час (р.)"), true, true, true);

    // The lines are read where the dataset holds them: the grid keeps its
    // current line, and nothing is left to put back if a write fails.
    const db::Dataset *ds = CurrentQuery;
    // A null writes nothing (its text would be "0").
    const auto field = [ds](int line, const QString &name) {
        return timesheets::valueText(ds->value(line, name));
    };
    const QString idNom = QStringLiteral("id_nom");
    const QString sNom = QStringLiteral("s_nom");
    const int lines = ds->recordCount();
    QString group = field(0, idNom);
    cell(1, 3, field(0, sNom).trimmed(), true, false, true);
    int row = 4;
    // The group's pay over all its records of the month, not only the
    // listed lines' (a worker without a timesheet row still counts).
    double pay = 0;   // roubles
    double total = 0; // roubles
    const auto closeGroup = [&] {
        cell(2, row, QStringLiteral("ИТОГО:"), true, false, true);
        cell(kPayColumn, row, number(pay), false, false, true);
        total += pay;
    };
    for (int line = 0; line < lines; ++line) {
        if (field(line, idNom) != group) {
            closeGroup();
            ++row;
            cell(1, row, field(line, sNom).trimmed(), true, false, true);
            group = field(line, idNom);
            ++row;
        }
        cell(2, row, field(line, QStringLiteral("fio")).trimmed(), true, true, false);
        cell(3, row, field(line, QStringLiteral("s_night")), true, true, false);
        for (int day = 1; day <= timesheets::kDays; ++day)
            cell(kFirstDayColumn + day - 1, row, field(line, QStringLiteral("d%1").arg(day)), false,
                 true, false);
        cell(kHoursColumn, row, field(line, QStringLiteral("i_time")), false, true, false);
        cell(kPayColumn, row, field(line, QStringLiteral("f_price")), false, true, false);
        cell(kPerHourColumn, row, field(line, QStringLiteral("average_price")), false, true, false);
        pay = field(line, QStringLiteral("f_price_nom")).toDouble();
        ++row;
        showExportProgress(Button2, exportProgressCaption(row - 3));
    }
    closeGroup();
    ++row;
    cell(1, row, QStringLiteral("ИТОГО:"), true, false, true);
    cell(kPayColumn, row, number(total), false, false, true);
    writer.setVisible(true);
}
