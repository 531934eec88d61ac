#include "ui/entry/operation_chooser_dialog.h"
#include "app/program.h"
#include "core/pricing.h"
#include "db/database.h"

#include "db/pending_rows.h"
#include "db/sql_error.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/reference/hours_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OperationChooserDialog::OperationChooserDialog(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form134"));
    setWindowTitle(QStringLiteral("Выбор операции (134)"));

    painting = m_dm->dataset(QStringLiteral("painting"), this);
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
    DBGrid2 = new widgets::DataGrid;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(
        {widgets::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
         widgets::column(QStringLiteral("vid"), QStringLiteral("Операция")),
         widgets::column(QStringLiteral("color"), QStringLiteral("Цвет"), Qt::AlignCenter),
         widgets::column(QStringLiteral("f_summ"), QStringLiteral("Сумма (р.)"), right),
         widgets::column(QStringLiteral("t_time"), QStringLiteral("Время (ч.)"), right)});
    DBGrid2->setDataset(painting);
    DBGrid2->setMinimumSize(560, 320);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Выбрать"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid2);
    layout->addLayout(buttons);

    ins_person = m_dm->command(QStringLiteral(
        "insert into accounts_dep.painting_temp(id_i, id_p, id_o, f_count, f_time, color) "
        "values(:id_i, :id_p, :id_o, :f_count, :f_time, :color)"));

    using widgets::guard;
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(DBGrid2, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void OperationChooserDialog::showForShift(int shift, const QDate &date)
{
    painting->close();
    painting->setParam(QStringLiteral("i_smena"), shift);
    painting->setParam(QStringLiteral("d_date"), date);
    painting->open();
    exec();
}

void OperationChooserDialog::keepPaintingKinds(bool on)
{
    if (on) {
        painting->setFilter(QStringLiteral("v_id=2 or v_id=3"));
        painting->setFiltered(true);
    } else {
        painting->setFiltered(false);
    }
}

void OperationChooserDialog::Button1Click()
{
    PaintingOperatorWindow *share = m_program->Form33;
    if (share->readOnly() || !painting->isOpen() || painting->isEmpty())
        return;
    // Cancelled, or no hours above 0: the chooser stays open for another choice.
    const std::optional<int> hours = m_program->Form132->ask(share->workerName());
    if (!hours)
        return;
    Hours = *hours;
    // Records listed here have a time above 0.
    Rate = core::shareRate(painting->number(QStringLiteral("f_summ")), share->shareFactor(),
                           painting->number(QStringLiteral("t_time")));
    share->closeLists();
    ins_person.setParam(QStringLiteral("id_i"), painting->field(QStringLiteral("i_id")));
    ins_person.setParam(QStringLiteral("id_p"), share->workerId());
    ins_person.setParam(QStringLiteral("id_o"), painting->field(QStringLiteral("o_id")));
    ins_person.setDecimal(QStringLiteral("f_count"), Rate, 2);
    ins_person.setParam(QStringLiteral("f_time"), int(Hours));
    ins_person.setParam(QStringLiteral("color"), painting->field(QStringLiteral("color")));
    try {
        // The worker's pending rows are alive while this session holds the key.
        entry::holdPendingKey(m_dm->ADO_DB, entry::PendingRows::Shares, share->workerId());
        ins_person.exec();
    } catch (const db::ConnectionLost &e) {
        widgets::Messages::connectionLost(e);
    } catch (const db::SqlError &e) {
        // The user's message first, then what the server said.
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Невозможно сохранить данные в БД!"));
        widgets::Messages::sqlError(e);
    }
    share->openLists();
    accept();
}
