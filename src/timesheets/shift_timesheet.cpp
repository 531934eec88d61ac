/*
 * Builds the shift-time timesheet window. It holds three grids with the same columns (name, d1 to
 * d31, summ), one per shift tab, with Rebuild, its hidden progress bar and Excel on the first tab
 * only. The month and year pickers, Refresh, Print and Exit sit below the tabs. The year list is a
 * fixed range from kFirstYear to next year rather than one read from a table. Selector changes run
 * ComboBox1Change. showForMonth sets the month and year, loads, runs the window modally and then
 * closes the data module's H_Tabel_1, H_Tabel_2 and H_Tabel_3.
 */
#include "app/program.h"
#include "timesheets/shift_timesheet.h"

#include "platform/controls.h"
#include "platform/data_grid.h"
#include "app/data_module.h"
#include "platform/dataset.h"
#include "platform/sql_error.h"
#include "timesheets/month_selector.h"
#include "timesheets/timesheet_controls.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The earliest year the year list offers.
constexpr int kFirstYear = 2007;

// Each call builds a new grid with its own column list, so the three shift grids do not share
// column objects.
platform::DataGrid *makeShiftGrid(const QString &name)
{
    auto *grid = new platform::DataGrid;
    grid->setObjectName(name);
    QVector<platform::GridColumn> columns{timesheets::nameColumn(QStringLiteral("Фамилия И. О."))};
    columns += timesheets::dayColumns();
    columns.append(platform::column(QStringLiteral("summ"), QStringLiteral("Итого"),
                                    Qt::AlignCenter));
    grid->setColumns(columns);
    grid->setTitlesBold(true);
    return grid;
}

} // namespace

TForm19::TForm19(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral("Табель по времени"));

    DBGrid1 = makeShiftGrid(QStringLiteral("DBGrid1"));
    DBGrid2 = makeShiftGrid(QStringLiteral("DBGrid2"));
    DBGrid3 = makeShiftGrid(QStringLiteral("DBGrid3"));

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Перестроить"));
    PB = new QProgressBar;
    PB->setObjectName(QStringLiteral("PB"));
    PB->setMinimum(1);
    PB->setVisible(false);
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Excel"));

    // The rebuild and the export sit on the first tab only.
    auto *firstTab = new QWidget;
    // The first tab wraps DBGrid1 and the tool row in a plain widget, while the other two tabs are
    // the bare grids.
    auto *firstLayout = new QVBoxLayout(firstTab);
    firstLayout->addWidget(DBGrid1);
    auto *tools = new QHBoxLayout;
    tools->addWidget(Button1);
    tools->addWidget(PB, 1);
    tools->addStretch();
    tools->addWidget(Button2);
    firstLayout->addLayout(tools);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(firstTab, QStringLiteral("Смена №1"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Смена №2"));
    PageControl1->addTab(DBGrid3, QStringLiteral("Смена №3"));
    PageControl1->setMinimumSize(1200, 480);

    // A year list that ends before the current year cannot show it.
    Month = new timesheets::MonthSelector(kFirstYear, QDate::currentDate().year() + 1,
                                          QStringLiteral("ComboBox2"), this);
    ComboBox1 = Month->monthBox();
    ComboBox2 = Month->yearBox();
    Button5 = platform::makeButton(QStringLiteral("Button5"), QStringLiteral("Обновить"));
    Button6 = platform::makeButton(QStringLiteral("Button6"), QStringLiteral("Печать"));
    Button4 = platform::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ComboBox1);
    bottom->addWidget(ComboBox2);
    bottom->addWidget(Button5);
    bottom->addWidget(Button6);
    bottom->addStretch();
    bottom->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(bottom);

    connect(Month, &timesheets::MonthSelector::changed, this,
            platform::guard([this] { ComboBox1Change(); }));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    // The size is fixed to the layout's natural size, so every widget must be added before this
    // line.
    setFixedSize(sizeHint());
}

void TForm19::showForMonth(const QDate &date)
{
    // There is no year reload here, unlike the other timesheets, because the year range was fixed
    // when the selector was built.
    Month->setMonth(date.month());
    Month->setYear(date.year());
    ComboBox1Change();
    exec();
    // All three shift datasets are closed, not only the one on the tab that was visible.
    m_dm->H_Tabel_1->close();
    m_dm->H_Tabel_2->close();
    m_dm->H_Tabel_3->close();
}

void TForm19::ComboBox1Change()
{
    // Not built yet: the grids stay as they are until the timesheet itself
    // (H_Tabel_1..3 for the month, day-column colours) is written.
}
