#include "ui/entry/painting_operator_window.h"
#include "app/program.h"
#include "core/pricing.h"
#include "db/database.h"

#include "db/dataset.h"
#include "db/pending_rows.h"
#include "db/sql_error.h"
#include "db/timesheet_rows.h"
#include "ui/entry/operation_chooser_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PaintingOperatorWindow::PaintingOperatorWindow(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Оператор покраски"));

    painting_temp = m_dm->dataset(QStringLiteral("painting_temp"), this);
    painting_temp->setSql(QStringLiteral(
        "SELECT id_p, id_i, pt.id, id_o, i.marka, vo.vid, pt.color, pt.f_time, "
        "(pt.f_count*pt.f_time)::t_money f_count\n"
        "FROM accounts_dep.painting_temp pt,accounts_dep.person p, accounts_dep.izdel i,"
        "accounts_dep.oper o,accounts_dep.vid_oper vo\n"
        "where p.id=pt.id_p and pt.id_p =:p_id and pt.id_i=i.id and pt.id_o=o.id "
        "and o.vid=vo.id;"));
    painting_temp_sum = m_dm->dataset(QStringLiteral("painting_temp_sum"), this);
    painting_temp_sum->setSql(QStringLiteral(
        "SELECT pt.id_p, sum(pt.f_count*pt.f_time)::t_money f_count,"
        "sum(pt.f_time)::t_money f_time\n"
        "FROM accounts_dep.painting_temp pt,accounts_dep.person p, accounts_dep.izdel i,"
        "accounts_dep.oper o,accounts_dep.vid_oper vo\n"
        "where p.id=pt.id_p and pt.id_p =:p_id and pt.id_i=i.id and pt.id_o=o.id "
        "and o.vid=vo.id group by pt.id_p;"));

    Edit1 = widgets::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    Button3 = widgets::makePickerButton(QStringLiteral("Button3"));
    DBEdit1 = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit1"));
    DBEdit2 = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit2"));

    GroupBox1 = widgets::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *fields = new QGridLayout(GroupBox1);
    fields->addWidget(widgets::makeLabel(QStringLiteral("ФИО")), 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 3);
    fields->addWidget(Button3, 0, 4);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Сумма (р.)")), 1, 0);
    fields->addWidget(DBEdit1, 1, 1);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Время (ч.)")), 1, 2);
    fields->addWidget(DBEdit2, 1, 3);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Widths fixed: the list starts empty, so there is nothing to fit them to.
    QVector<models::GridColumn> columns{
        widgets::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
        widgets::column(QStringLiteral("vid"), QStringLiteral("Операция")),
        widgets::column(QStringLiteral("color"), QStringLiteral("Цвет"), right),
        widgets::column(QStringLiteral("f_time"), QStringLiteral("Время (ч.)"), Qt::AlignCenter),
        widgets::column(QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"), right)};
    columns[0].width = 120;
    columns[1].width = 150;
    columns[2].width = 60;
    columns[3].width = 80;
    // Whole hours, kept in a column with six places.
    columns[3].displayFormat = QStringLiteral("#0.##");
    DBGrid1->setColumns(columns);
    DBGrid1->setDataset(painting_temp);
    DBGrid1->setMinimumSize(520, 260);

    Button5 = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    Button7 = widgets::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    auto *side = new QVBoxLayout;
    side->addWidget(Button5);
    side->addWidget(Button7);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(side);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Сохранить"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    widgets::showFieldIn(DBEdit1, painting_temp_sum, QStringLiteral("f_count"));
    widgets::showFieldIn(DBEdit2, painting_temp_sum, QStringLiteral("f_time"));

    using widgets::guard;
    connect(this, &widgets::Form::activated, this, [this] { FormActivate(); });
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button5, &QPushButton::clicked, this, guard([this] { Button5Click(); }));
    connect(Button7, &QPushButton::clicked, this, guard([this] { Button7Click(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void PaintingOperatorWindow::showForShare(Mode mode)
{
    const bool painting = mode == Painting;
    setWindowTitle(painting ? QStringLiteral("Оператор покраски")
                            : QStringLiteral("Подсобный рабочий"));
    db::Dataset *operations = m_program->Form134->painting;
    if (painting) {
        // A painting operator shares in the painting kinds' records only.
        operations->setFilter(QStringLiteral("v_id=2 or v_id=3"));
        operations->setFiltered(true);
    } else {
        operations->setFiltered(false);
    }
    ShareFactor = painting ? core::kPaintingShareRate : core::kCrewShareRate;
    Edit1->clear();
    painting_temp->close();
    painting_temp_sum->close();
    painting_temp->setParam(QStringLiteral("p_id"), 0);
    WorkerId = 0;
    // Shares left by a window that never closed, at any workstation.
    if (!m_readOnly)
        entry::removeAbandonedPending(m_dm->ADO_DB, entry::PendingRows::Shares);
    exec();
    // Whatever closed the window, what was not saved goes.
    painting_temp->close();
    painting_temp_sum->close();
    if (WorkerId != 0 && !m_readOnly) {
        deletePending(WorkerId);
        releasePending(WorkerId);
    }
}

void PaintingOperatorWindow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    Button1->setEnabled(!readOnly);
    if (readOnly) {
        Button5->setEnabled(false);
        Button7->setEnabled(false);
    }
}

int PaintingOperatorWindow::shareOperation() const
{
    return core::shareOperation(ShareFactor);
}

void PaintingOperatorWindow::closeLists()
{
    painting_temp->close();
    painting_temp_sum->close();
}

void PaintingOperatorWindow::openLists()
{
    for (db::Dataset *ds : {painting_temp, painting_temp_sum}) {
        ds->close();
        ds->setParam(QStringLiteral("p_id"), WorkerId);
        ds->open();
    }
}

void PaintingOperatorWindow::deletePending(int workerId)
{
    db::Command &remove = m_dm->DelSmena;
    remove.setSql(QStringLiteral("DELETE FROM accounts_dep.painting_temp WHERE id_p=:id_p"));
    remove.setParam(QStringLiteral("id_p"), workerId);
    remove.exec();
}

void PaintingOperatorWindow::releasePending(int workerId)
{
    entry::releasePendingKey(m_dm->ADO_DB, entry::PendingRows::Shares, workerId);
}

void PaintingOperatorWindow::deletePendingRow(int id)
{
    db::Command &remove = m_dm->DelSmena;
    remove.setSql(QStringLiteral("DELETE FROM accounts_dep.painting_temp WHERE id=:id"));
    remove.setParam(QStringLiteral("id"), id);
    remove.exec();
}

void PaintingOperatorWindow::FormActivate()
{
    Button5->setEnabled(false);
    Button7->setEnabled(false);
}

void PaintingOperatorWindow::Button3Click()
{
    const int previous = WorkerId;
    const std::optional<PickedWorker> worker =
        m_program->Form5->pick(WorkerListDialog::Purpose::Share);
    const bool picked = worker.has_value();
    if (worker) {
        Edit1->setText(worker->name);
        WorkerId = worker->id;
    }
    closeLists();
    if (WorkerId == 0)
        return;
    if (!m_readOnly) {
        // The pending rows of the worker set before go, picked again, replaced
        // or kept by a cancelled pick, and so do earlier rows of a newly picked
        // one; all before the lists are read, so they show what the database holds.
        db::Transaction transaction(m_dm->ADO_DB);
        if (previous != 0)
            deletePending(previous);
        if (picked && WorkerId != previous)
            deletePending(WorkerId);
        transaction.commit();
        if (previous != 0)
            releasePending(previous);
        if (WorkerId != previous)
            releasePending(WorkerId);
    }
    openLists();
    Button5->setEnabled(!m_readOnly);
    Button7->setEnabled(!m_readOnly);
}

void PaintingOperatorWindow::Button5Click()
{
    if (WorkerId == 0 || m_readOnly)
        return;
    DailySheetWindow *sheet = m_program->Form1;
    m_program->Form134->showForShift(sheet->CurSmena, sheet->DateT->date(),
                                     {WorkerId, Edit1->text(), ShareFactor, m_readOnly,
                                      [this] { closeLists(); }, [this] { openLists(); }});
}

void PaintingOperatorWindow::Button7Click()
{
    if (m_readOnly || !painting_temp->isOpen() || painting_temp->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?")))
        return;
    deletePendingRow(painting_temp->integer(QStringLiteral("id")));
    openLists();
}

void PaintingOperatorWindow::Button1Click()
{
    if (m_readOnly)
        return;
    if (painting_temp->isOpen() && !painting_temp->isEmpty()) {
        painting_temp_sum->first();
        const int operation = shareOperation();
        const int worker = painting_temp->integer(QStringLiteral("id_p"));
        DailySheetWindow *sheet = m_program->Form1;
        db::Command insert = m_dm->command(QStringLiteral(
            "insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, "
            "color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, "
            "id_cons_use) values(:w_id, :i_id, :o_id, :cena, 1, 0, :data, :smena, :color, "
            ":time, :vvod, 'no', 0, 0, 0, 0, 0, 0)"));
        insert.setParam(QStringLiteral("w_id"), worker);
        insert.setParam(QStringLiteral("i_id"), operation);
        insert.setParam(QStringLiteral("o_id"), operation);
        insert.setParam(QStringLiteral("color"), operation);
        // The total is rate x hours summed; rates have two places and hours are
        // whole, so the total has two places and the hours stay whole.
        insert.setDecimal(QStringLiteral("cena"),
                          painting_temp_sum->number(QStringLiteral("f_count")), 2);
        insert.setParam(QStringLiteral("time"),
                        qRound(painting_temp_sum->number(QStringLiteral("f_time"))));
        insert.setParam(QStringLiteral("data"), sheet->DateT->date());
        insert.setParam(QStringLiteral("smena"), sheet->CurSmena);
        insert.setParam(QStringLiteral("vvod"), QDate::currentDate());
        db::Transaction transaction(m_dm->ADO_DB);
        insert.exec();
        deletePending(worker);
        // The share is a record of the worker's day like any other: its hours
        // belong in the shift timesheet now, not only after a month rebuild.
        timesheets::recomputeShiftDay(m_dm->ADO_DB, worker, sheet->CurSmena, sheet->DateT->date());
        transaction.commit();
        releasePending(worker);
        painting_temp_sum->close();
    }
    accept();
}
