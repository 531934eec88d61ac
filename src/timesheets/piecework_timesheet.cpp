#include "timesheets/piecework_timesheet.h"

#include "platform/controls.h"
#include "platform/data_grid.h"
#include "platform/dataset.h"
#include "platform/lookup_combo_box.h"
#include "timesheets/timesheet_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TForm27::TForm27(TDataModule6 *dm, QWidget *parent)
    : platform::Form(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("Табель сделка (27)"));

    q_year = new platform::Dataset(QStringLiteral("q_year"), this);
    q_year->setSql(
        QStringLiteral("select distinct ht.year from accounts_dep.h_tabel ht order by year"));
    H_Tabel0 = new platform::Dataset(QStringLiteral("H_Tabel0"), this);
    H_Tabel7777 = new platform::Dataset(QStringLiteral("H_Tabel7777"), this);
    H_Tabel7778 = new platform::Dataset(QStringLiteral("H_Tabel7778"), this);
    H_Tabel_all = new platform::Dataset(QStringLiteral("H_Tabel_all"), this);

    using platform::column;
    DBGrid = new platform::DataGrid;
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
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

    ComboBox1 = timesheets::makeMonthList(QStringLiteral("ComboBox1"));
    cb_year = new platform::LookupComboBox;
    cb_year->setObjectName(QStringLiteral("cb_year"));
    cb_year->setListSource(q_year, QStringLiteral("year"), QStringLiteral("year"));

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

    // A choice by the user runs the month change; setting the lists from code does not.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(cb_year, &platform::LookupComboBox::keyChosen, this, [this] { ComboBox1Change(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void TForm27::ComboBox1Change()
{
    // Not built yet: the grid and the totals stay as they are until the
    // timesheet's statements are written.
}
