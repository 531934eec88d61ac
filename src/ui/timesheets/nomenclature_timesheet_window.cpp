#include "ui/timesheets/nomenclature_timesheet_window.h"

#include "core/number_format.h"
#include "db/dataset.h"
#include "db/timesheet_store.h"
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

NomenclatureTimesheetWindow::NomenclatureTimesheetWindow(db::TimesheetStore &store, QWidget *parent)
    : widgets::Form(parent)
{
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Табель по ном. гр. хоз. работы (31)"));
    Tag = UtilityWork;

    H_Tabel_7777 = store.nomenclatureSheet(db::TimesheetStore::HourWork::UtilityWork, this);
    H_Tabel_7778 = store.nomenclatureSheet(db::TimesheetStore::HourWork::AveragePieceRate, this);
    CurrentQuery = H_Tabel_7777;
    Month = new timesheets::MonthSelector(store, QStringLiteral("cb_year"), this);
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
    db::TimesheetStore::bindMonth(*CurrentQuery, first);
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
