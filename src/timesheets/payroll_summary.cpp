/*
 * Builds the payroll-summary window. It has a grid over H_Tabel with one line per worker and the
 * group name s_nom, a month and year picker, and Exit, Excel and Refresh buttons. The
 * MonthSelector owns the month and year boxes and the year query, and its changed signal drives
 * ComboBox1Change. showForMonth sets the month and year, loads the data, runs the window modally
 * and closes H_Tabel afterwards.
 */
#include "app/data_module.h"
#include "app/program.h"
#include "timesheets/payroll_summary.h"

#include "platform/controls.h"
#include "platform/data_grid.h"
#include "platform/dataset.h"
#include "platform/sql_error.h"
#include "timesheets/month_selector.h"
#include "timesheets/timesheet_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm30::TForm30(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(QStringLiteral("Общий табель ЗП (30)"));

    // H_Tabel is taken from the data module by that name. ComboBox1, cb_year and q_year belong to
    // the selector and are kept here as fields so that handlers can reach them.
    H_Tabel = m_dm->dataset(QStringLiteral("H_Tabel"), this);
    Month = new timesheets::MonthSelector(*m_dm, QStringLiteral("cb_year"), this);
    ComboBox1 = Month->monthBox();
    cb_year = Month->yearBox();
    q_year = Month->yearQuery();

    // Lines come grouped by s_nom, the group's name, which heads each group
    // instead of standing in a column.
    using platform::column;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGridEh1 = new platform::DataGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(
        {timesheets::nameColumn(QStringLiteral("Фамилия И.О.")),
         column(QStringLiteral("sum_all"), QStringLiteral("Сумма"), right),
         column(QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр."), left, false),
         column(QStringLiteral("sum_all_12"), QStringLiteral("Сумма без РК"), right)});
    DBGridEh1->setMinimumSize(600, 480);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Выход"));
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Excel"));
    Button5 = platform::makeButton(QStringLiteral("Button5"), QStringLiteral("Обновить"));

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

    // Any change of month or year reloads the grid through ComboBox1Change.
    connect(Month, &timesheets::MonthSelector::changed, this,
            platform::guard([this] { ComboBox1Change(); }));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    // The size is fixed to the layout's natural size, so every widget must already be in place.
    setFixedSize(sizeHint());
}

void TForm30::showForMonth(const QDate &today)
{
    // The month is set first. The year list is then reloaded so that setYear chooses from fresh
    // years, and only then does one explicit load run before the modal exec.
    Month->setMonth(today.month());
    Month->reloadYears();
    Month->setYear(today.year());
    ComboBox1Change();
    exec();
    // H_Tabel stays open while the window is shown and is closed once exec returns, whatever the
    // result.
    H_Tabel->close();
}

void TForm30::ComboBox1Change()
{
    // Not built yet: the grid stays as it is until the summary's statement is
    // written.
}
