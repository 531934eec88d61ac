/*
 * Builds the worker-by-day timesheet window shared by four modes: piecework, utility work, average
 * piece rate and the general sheet, each with its own dataset. showForMode picks the caption, the
 * dataset in CurrentDataset and which of the night-flag and per-hour columns show. It then loads
 * the chosen month and runs the window modally, and afterwards closes the dataset and shows both
 * columns again. Month and year changes from the MonthSelector go to ComboBox1Change. The footer
 * carries the month and year boxes and four pay-total labels. The button row holds Exit, Excel,
 * Refresh, Rebuild and a hidden progress bar.
 */
#include "app/data_module.h"
#include "app/program.h"
#include "timesheets/piecework_timesheet.h"

#include "platform/controls.h"
#include "platform/data_grid.h"
#include "platform/dataset.h"
#include "platform/sql_error.h"
#include "timesheets/month_selector.h"
#include "timesheets/timesheet_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TForm27::TForm27(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("Табель сделка (27)"));

    // The selector comes first so that its boxes can go into the footer. All four mode datasets
    // are fetched up front, whichever mode is shown later.
    Month = new timesheets::MonthSelector(*m_dm, QStringLiteral("cb_year"), this);
    ComboBox1 = Month->monthBox();
    cb_year = Month->yearBox();
    q_year = Month->yearQuery();
    H_Tabel0 = m_dm->dataset(QStringLiteral("H_Tabel0"), this);
    H_Tabel7777 = m_dm->dataset(QStringLiteral("H_Tabel7777"), this);
    H_Tabel7778 = m_dm->dataset(QStringLiteral("H_Tabel7778"), this);
    H_Tabel_all = m_dm->dataset(QStringLiteral("H_Tabel_all"), this);

    using platform::column;
    DBGrid = new platform::DataGrid;
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    // Column order is fio, s_night, d1 to d31, then the three totals. showForMode toggles s_night
    // and average_price by field name, so those names must match the ones written here.
    QVector<platform::GridColumn> columns{
        timesheets::nameColumn(QStringLiteral("Фамилия И. О.")),
        column(QStringLiteral("s_night"), QStringLiteral(" "))};
    columns += timesheets::dayColumns();
    columns += {column(QStringLiteral("f_price"), QStringLiteral("Итого (р.)"),
                       Qt::AlignRight | Qt::AlignVCenter),
                column(QStringLiteral("i_time"), QStringLiteral("Итого (ч.)"), Qt::AlignCenter),
                column(QStringLiteral("average_price"), QStringLiteral("Час (р.)"),
                       Qt::AlignCenter)};
    DBGrid->setColumns(columns);
    DBGrid->setTitlesBold(true);
    DBGrid->setMinimumSize(1300, 480);


    // Each total label starts with empty text and a minimum width of 90 pixels.
    auto makeTotal = [] {
        QLabel *total = platform::makeLabel({}, true);
        total->setMinimumWidth(90);
        return total;
    };
    m_averagePieceTotal = makeTotal();
    m_utilityTotal = makeTotal();
    m_pieceworkTotal = makeTotal();
    m_grandTotal = makeTotal();

    auto *footer = new QHBoxLayout;
    footer->addWidget(ComboBox1);
    footer->addWidget(cb_year);
    footer->addSpacing(16);
    footer->addWidget(platform::makeLabel(QStringLiteral("Ср. сдел.:")));
    footer->addWidget(m_averagePieceTotal);
    footer->addWidget(platform::makeLabel(QStringLiteral("Хоз. работы:")));
    footer->addWidget(m_utilityTotal);
    footer->addWidget(platform::makeLabel(QStringLiteral("Сделка:")));
    footer->addWidget(m_pieceworkTotal);
    footer->addWidget(platform::makeLabel(QStringLiteral("Итого:"), true));
    footer->addWidget(m_grandTotal);
    footer->addStretch();

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Выход"));
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Excel"));
    Button5 = platform::makeButton(QStringLiteral("Button5"), QStringLiteral("Обновить"));
    Button3 = platform::makeButton(QStringLiteral("Button3"), QStringLiteral("Перестроить"));
    // The bar counts from 1 and stays hidden until something shows it.
    PB = new QProgressBar;
    PB->setObjectName(QStringLiteral("PB"));
    PB->setMinimum(1);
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
            platform::guard([this] { ComboBox1Change(); }));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void TForm27::showForMode(Mode mode, const QDate &today)
{
    // The night-flag column and "Час (р.)".
    const QString nightColumn = QStringLiteral("s_night");
    const QString perHourColumn = QStringLiteral("average_price");
    // night and perHour say whether the s_night and average_price columns show. The general sheet
    // hides both, piecework hides only the night flag, and the other two modes show both.
    struct Shown
    {
        QString caption;
        platform::Dataset *dataset;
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
    // Tag keeps the mode's numeric value, for example 15 for AveragePieceRate and 17 for General.
    Tag = mode;
    setWindowTitle(shown.caption);
    CurrentDataset = shown.dataset;
    DBGrid->setColumnShown(nightColumn, shown.night);
    DBGrid->setColumnShown(perHourColumn, shown.perHour);
    // The month goes in first. The year list is refreshed before the year is set, and one load
    // runs before the modal exec.
    Month->setMonth(today.month());
    Month->reloadYears();
    Month->setYear(today.year());
    ComboBox1Change();
    exec();
    // After the window closes, the mode's dataset is closed and both toggled columns are shown
    // again. The next mode therefore starts from a grid with every column visible.
    CurrentDataset->close();
    DBGrid->setColumnShown(nightColumn, true);
    DBGrid->setColumnShown(perHourColumn, true);
}

void TForm27::ComboBox1Change()
{
    // Not built yet: the grid and the totals stay as they are until the
    // timesheet's statements are written.
}
