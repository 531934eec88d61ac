/*
 * Builds the operation chooser. Its dataset reads the accounts_dep.smena records of one shift and
 * one date that have positive time, one line per record, each with its sum and hours. A
 * five-column grid shows them, with a choose button and an exit button. The dataset is owned by
 * the dialog, and i_smena and d_date must be bound before it is opened. TForm33 reaches it as
 * Form134->painting and sets or clears its filter.
 */
#include "app/data_module.h"
#include "app/program.h"
#include "entry/operation_chooser.h"

#include "platform/controls.h"
#include "platform/data_grid.h"
#include "platform/dataset.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm134::TForm134(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form134"));
    setWindowTitle(QStringLiteral("Выбор операции (134)"));

    painting = m_dm->dataset(QStringLiteral("painting"), this);
    // f_summ is cena times (kol_vo minus brak), summed and cast to numeric with two decimals; for
    // example cena 12.5, kol_vo 10, brak 2 gives 100.00. t_time sums the quoted "time" column. A
    // worker matches on either w_id = person.id or s_code cast to t_id equal to w_id. vid_oper.id
    // is returned as v_id, the field TForm33's filter tests.
    painting->setSql(QStringLiteral(
        "select s.id, s.i_id, s.o_id, s.w_id, "
        "sum(s.cena*(s.kol_vo-s.brak))::numeric(100,2) as f_summ, "
        "sum(s.\"time\") as t_time, izdel.marka, vid_oper.vid, oper.naimen, color, "
        "s.\"data\", s.smena, vid_oper.id v_id\n"
        "from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,"
        "accounts_dep.smena s,accounts_dep.vid_oper\n"
        "where s.i_id=izdel.id and s.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) "
        "and oper.vid=vid_oper.id and s.smena=:i_smena and s.data=:d_date "
        "and s.\"time\" >0\n"
        "group by s.id, s.i_id, s.o_id, s.w_id,izdel.marka, vid_oper.vid, oper.naimen,  "
        "color, vid_oper.id\n"
        "order by izdel.marka, vid_oper.vid, oper.naimen, color"));

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid2 = new platform::DataGrid;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(
        {platform::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
         platform::column(QStringLiteral("vid"), QStringLiteral("Операция")),
         platform::column(QStringLiteral("color"), QStringLiteral("Цвет"), Qt::AlignCenter),
         platform::column(QStringLiteral("f_summ"), QStringLiteral("Сумма (р.)"), right),
         platform::column(QStringLiteral("t_time"), QStringLiteral("Время (ч.)"), right)});
    DBGrid2->setDataset(painting);
    DBGrid2->setMinimumSize(560, 320);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Выбрать"));
    Button1->setDefault(true);
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid2);
    layout->addLayout(buttons);

    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}
