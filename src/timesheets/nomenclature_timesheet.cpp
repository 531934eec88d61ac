#include "timesheets/nomenclature_timesheet.h"

#include "platform/controls.h"
#include "platform/data_grid.h"
#include "platform/dataset.h"
#include "platform/lookup_combo_box.h"
#include "timesheets/timesheet_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm31::TForm31(TDataModule6 *dm, QWidget *parent)
    : platform::Form(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Табель по ном. гр. хоз. работы (31)"));

    H_Tabel_7777 = new platform::Dataset(QStringLiteral("H_Tabel_7777"), this);
    H_Tabel_7778 = new platform::Dataset(QStringLiteral("H_Tabel_7778"), this);
    H_Tabel_Eh = new platform::Dataset(QStringLiteral("H_Tabel_Eh"), this);
    q_year = new platform::Dataset(QStringLiteral("q_year"), this);
    q_year->setSql(
        QStringLiteral("select distinct ht.year from accounts_dep.h_tabel ht order by year"));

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
    ComboBox1 = timesheets::makeMonthList(QStringLiteral("ComboBox1"));
    cb_year = new platform::LookupComboBox;
    cb_year->setObjectName(QStringLiteral("cb_year"));
    cb_year->setListSource(q_year, QStringLiteral("year"), QStringLiteral("year"));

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

    // A choice by the user runs the month change; setting the lists from code does not.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(cb_year, &platform::LookupComboBox::keyChosen, this, [this] { ComboBox1Change(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void TForm31::ComboBox1Change()
{
    // Not built yet: the grid stays as it is until the timesheet's statements
    // are written.
}
