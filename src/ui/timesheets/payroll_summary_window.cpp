#include "ui/timesheets/payroll_summary_window.h"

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

PayrollSummaryWindow::PayrollSummaryWindow(db::TimesheetStore &store, QWidget *parent)
    : widgets::Form(parent)
{
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(QStringLiteral("Общий табель ЗП (30)"));

    H_Tabel = store.payrollSummary(this);
    Month = new timesheets::MonthSelector(store, QStringLiteral("cb_year"), this);
    ComboBox1 = Month->monthBox();
    cb_year = Month->yearBox();
    q_year = Month->yearQuery();

    using widgets::column;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGridEh1 = new widgets::GroupedGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(
        {timesheets::nameColumn(QStringLiteral("Фамилия И.О.")),
         column(QStringLiteral("sum_all"), QStringLiteral("Сумма"), right),
         column(QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр."), left, false),
         column(QStringLiteral("sum_all_12"), QStringLiteral("Сумма без РК"), right)});
    // The export closes a group where id_nom changes, so the grid does too.
    models::Grouping grouping;
    grouping.keyField = QStringLiteral("id_nom");
    grouping.nameField = QStringLiteral("s_nom");
    grouping.labelField = QStringLiteral("fio");
    grouping.sumFields = QStringList{QStringLiteral("sum_all"), QStringLiteral("sum_all_12")};
    DBGridEh1->setGrouping(grouping);
    DBGridEh1->setDataset(H_Tabel);
    DBGridEh1->setMinimumSize(600, 480);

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

void PayrollSummaryWindow::showForMonth(const QDate &today)
{
    Month->choose(today);
    ComboBox1Change();
    exec();
    H_Tabel->close();
}

void PayrollSummaryWindow::ComboBox1Change()
{
    const widgets::WaitCursor wait;
    H_Tabel->close();
    db::TimesheetStore::bindMonth(*H_Tabel, Month->firstDay());
    H_Tabel->open();
}

void PayrollSummaryWindow::Button5Click()
{
    // A month whose reading failed is read afresh; otherwise the same month
    // again, staying on the line the user was on.
    if (!H_Tabel->isOpen()) {
        ComboBox1Change();
        return;
    }
    const widgets::WaitCursor wait;
    H_Tabel->refresh();
}

void PayrollSummaryWindow::Button2Click()
{
    const widgets::WaitCursor wait;
    SheetWriter writer;
    if (!writer.open(QString()))
        return;
    writer.setVisible(false);
    Button2->setText(exportProgressCaption(0));

    // Every cell of this sheet is fitted to its column.
    const auto cell = [&writer](int column, int row, const QString &text, bool asText, bool bold) {
        writer.writeCell(1, column, row, text, asText, true, bold);
    };
    const auto number = [](double value) { return core::plainNumber(value, QStringLiteral("C")); };
    cell(1, 1, Month->caption(), true, true);
    cell(1, 2, QStringLiteral("Общая ЗП"), true, true);
    cell(2, 2, QStringLiteral("Фамилия И.О."), true, true);
    cell(3, 2, QStringLiteral("Сумма (р.)"), true, true);
    cell(4, 2, QStringLiteral("Сумма без РК (р.)"), true, true);

    // The lines are read where the dataset holds them: the grid keeps its
    // current line, and nothing is left to put back if a write fails.
    const db::Dataset *ds = H_Tabel;
    // A null writes nothing (its text would be "0").
    const auto field = [ds](int line, const char *name) {
        return timesheets::valueText(ds->value(line, QLatin1String(name)));
    };
    const int lines = ds->recordCount();
    QString group = field(0, "id_nom");
    cell(1, 3, field(0, "s_nom").trimmed(), true, true);
    int row = 4;
    double sum = 0, sum12 = 0;     // roubles, the group's
    double total = 0, total12 = 0; // roubles, all groups'
    const auto closeGroup = [&] {
        cell(2, row, QStringLiteral("ИТОГО:"), true, true);
        cell(3, row, number(sum), false, true);
        cell(4, row, number(sum12), false, true);
        total += sum;
        total12 += sum12;
    };
    for (int line = 0; line < lines; ++line) {
        if (field(line, "id_nom") != group) {
            closeGroup();
            ++row;
            cell(1, row, field(line, "s_nom").trimmed(), true, true);
            group = field(line, "id_nom");
            sum = sum12 = 0;
            ++row;
        }
        cell(2, row, field(line, "fio").trimmed(), true, false);
        cell(3, row, field(line, "sum_all"), false, false);
        cell(4, row, field(line, "sum_all_12"), false, false);
        sum += field(line, "sum_all").toDouble();
        sum12 += field(line, "sum_all_12").toDouble();
        ++row;
        showExportProgress(Button2, exportProgressCaption(row - 3));
    }
    closeGroup();
    ++row;
    cell(1, row, QStringLiteral("ИТОГО:"), true, true);
    cell(3, row, number(total), false, true);
    cell(4, row, number(total12), false, true);
    writer.setVisible(true);
}
