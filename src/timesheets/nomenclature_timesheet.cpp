/*
 * Builds the nomenclature-group timesheet window: a grid of workers with day columns and money and
 * hour totals, plus a month and year selector. showForMode picks one of two datasets by mode,
 * points the selector at today's month and year, refreshes the grid and runs the window modally.
 * The chosen dataset is closed once the window returns. Month changes reach ComboBox1Change
 * through platform::guard, and that handler's body is empty, so the grid is not filled from either
 * dataset.
 */
#include "app/data_module.h"
#include "app/program.h"
#include "timesheets/nomenclature_timesheet.h"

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

TForm31::TForm31(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Табель по ном. гр. хоз. работы (31)"));

    // Both datasets are made up front with the form as their owner; showForMode only switches
    // CurrentQuery between them.
    H_Tabel_7777 = m_dm->dataset(QStringLiteral("H_Tabel_7777"), this);
    H_Tabel_7778 = m_dm->dataset(QStringLiteral("H_Tabel_7778"), this);
    // The selector owns the month and year boxes and the year query; the form keeps pointers to
    // them under its own names so the boxes can sit in its button row.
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
    QVector<platform::GridColumn> columns{
        column(QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр."), left, false),
        timesheets::nameColumn(QStringLiteral("Фамилия И.О.")),
        column(QStringLiteral("s_night"), QStringLiteral("!"))};
    columns += timesheets::dayColumns();
    columns += {column(QStringLiteral("f_price"), QStringLiteral("Итого (р.)"), right),
                column(QStringLiteral("i_time"), QStringLiteral("Итого (ч.)"), right),
                column(QStringLiteral("average_price"), QStringLiteral("Час (р.)"), right)};
    DBGridEh1->setColumns(columns);
    DBGridEh1->setTitlesBold(true);
    DBGridEh1->setMinimumSize(1300, 480);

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

    connect(Month, &timesheets::MonthSelector::changed, this,
            platform::guard([this] { ComboBox1Change(); }));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void TForm31::showForMode(Mode mode, const QDate &today)
{
    // Any mode other than UtilityWork gets the piece-rate title and H_Tabel_7778.
    const bool utility = mode == UtilityWork;
    Tag = mode;
    setWindowTitle(utility ? QStringLiteral("Табель по ном. гр. хоз. работы (31)")
                           : QStringLiteral("Табель по ном. гр. ср. сдельная (31)"));
    CurrentQuery = utility ? H_Tabel_7777 : H_Tabel_7778;
    // The month is set first, then the year list is reloaded, and only then is the year set, so
    // the year is chosen from the freshly loaded list.
    Month->setMonth(today.month());
    Month->reloadYears();
    Month->setYear(today.year());
    // The refresh is called directly once the selector holds today's month and year, whether or
    // not setting them emitted changed.
    ComboBox1Change();
    exec();
    // The dataset chosen for this mode is closed only after the modal exec returns.
    CurrentQuery->close();
}

void TForm31::ComboBox1Change()
{
    // Not built yet: the grid stays as it is until the timesheet's statements
    // are written.
}
