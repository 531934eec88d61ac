#include "ui/entry/hour_work_list_window.h"
#include "app/program.h"
#include "core/reserved_ids.h"
#include "db/database.h"

#include "db/dataset.h"
#include "db/sql_error.h"
#include "db/timesheet_rows.h"
#include "ui/entry/hour_work_entry_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"
#include "ui/widgets/wait_cursor.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

namespace {

bool isWeekend(const QDate &date)
{
    return date.dayOfWeek() >= Qt::Saturday;
}

} // namespace

HourWorkListWindow::HourWorkListWindow(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("Хоз. работы (25)"));

    fatigue = m_dm->dataset(QStringLiteral("fatigue"), this);
    fatigue->setSql(
        QStringLiteral("select distinct vo.vid, p.fio, i.s_caption, (f.cnt*f.price) as summ,  f.*, "
                       "case when f.i_holiday=0 then '' else '+' end as s_holiday, "
                       "case when f.i_night=0 then '' else '+' end as s_night\n"
                       "from accounts_dep.fatigue f, cmn_classifier.item i, accounts_dep.person p,"
                       "accounts_dep.vid_oper vo, accounts_dep.oper o \n"
                       "where f.id_nom =i.id and p.id=f.id_p and vo.id = f.id_o and o.i_id >=7777 "
                       "and o.vid >=7777 and f.d_date = :d_date\n"
                       "order by p.fio, f.id"));
    m_doomed = m_dm->dataset(QStringLiteral("fatigue_doomed"), this);
    m_doomed->setSql(
        QStringLiteral("select id_p, id_o, i_night, id_nom, d_date from accounts_dep.fatigue "
                       "where id = :id for update"));

    using widgets::column;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Widths fixed: fitted to the first day shown, they would cut longer names later.
    QVector<models::GridColumn> columns{
        column(QStringLiteral("fio"), QStringLiteral("ФИО")),
        column(QStringLiteral("s_caption"), QStringLiteral("Номенклатура")),
        column(QStringLiteral("vid"), QStringLiteral("Работа")),
        column(QStringLiteral("price"), QStringLiteral("Цена"), right),
        column(QStringLiteral("cnt"), QStringLiteral("Кол-во"), right),
        column(QStringLiteral("summ"), QStringLiteral("Итого"), right),
        column(QStringLiteral("s_holiday"), QStringLiteral("Вых."), Qt::AlignCenter),
        column(QStringLiteral("s_night"), QStringLiteral("Ноч."), Qt::AlignCenter)};
    const int widths[] = {170, 230, 120, 70, 60, 80, 45};
    for (int i = 0; i < 7; ++i)
        columns[i].width = widths[i];
    DBGrid1->setColumns(columns);
    DBGrid1->setDataset(fatigue);
    DBGrid1->setMinimumSize(820, 400);

    Button5 = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    Button6 = widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Изменить"));
    Button7 = widgets::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Расчитать ср.сд."));
    DTPcker1 = widgets::makeDatePicker(QStringLiteral("DTPcker1"));
    CBox1 = widgets::makeCheckBox(QStringLiteral("CBox1"), QStringLiteral("Выходной"));
    CBox1->setAutoFillBackground(true);
    Button8 = widgets::makeButton(QStringLiteral("Button8"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button5);
    buttons->addWidget(Button6);
    buttons->addWidget(Button7);
    buttons->addWidget(Button1);
    buttons->addWidget(DTPcker1);
    buttons->addWidget(CBox1);
    buttons->addStretch();
    buttons->addWidget(Button8);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    using widgets::guard;
    connect(this, &widgets::Form::activated, this, guard([this] { FormActivate(); }));
    connect(DTPcker1, &QDateEdit::dateChanged, this, guard([this] { DTPcker1Change(); }));
    connect(CBox1, &QCheckBox::toggled, this, [this] { updateDayOffLook(); });
    connect(Button5, &QPushButton::clicked, this, guard([this] { Button5Click(); }));
    connect(Button6, &QPushButton::clicked, this, guard([this] { Button6Click(); }));
    connect(DBGrid1, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { Button6Click(); }));
    connect(Button7, &QPushButton::clicked, this, guard([this] { Button7Click(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button8, &QPushButton::clicked, this, &QDialog::reject);
    updateDayOffLook();
    setFixedSize(sizeHint());
}

void HourWorkListWindow::showForDay(const QDate &date)
{
    // Not a change of the date by the user: "Выходной" stays as it is.
    {
        const QSignalBlocker blocker(DTPcker1);
        DTPcker1->setDate(date);
    }
    exec();
}

void HourWorkListWindow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QPushButton *b : {Button5, Button6, Button7, Button1})
        b->setEnabled(!readOnly);
}

void HourWorkListWindow::FormActivate()
{
    ShiftNumber = 1;
    fatigue->close();
    fatigue->setParam(QStringLiteral("d_date"), DTPcker1->date());
    fatigue->open();
}

void HourWorkListWindow::DTPcker1Change()
{
    CBox1->setChecked(isWeekend(DTPcker1->date()));
    fatigue->close();
    fatigue->setParam(QStringLiteral("d_date"), DTPcker1->date());
    fatigue->open();
}

void HourWorkListWindow::updateDayOffLook()
{
    const bool on = CBox1->isChecked();
    QPalette pal = palette();
    if (on)
        pal.setColor(QPalette::Window, QColor(255, 0, 0));
    CBox1->setPalette(pal);
    widgets::setBold(CBox1, on);
}

HourWorkListDay HourWorkListWindow::shownDay() const
{
    return {DTPcker1->date(), CBox1->isChecked(), ShiftNumber};
}

void HourWorkListWindow::reread(int rec)
{
    fatigue->close();
    fatigue->open();
    if (rec > 0)
        fatigue->setRecNo(rec);
}

void HourWorkListWindow::Button5Click()
{
    if (m_readOnly)
        return;
    const int rec = fatigue->recNo();
    if (m_program->Form24->showForNew(shownDay()))
        reread(rec);
}

void HourWorkListWindow::Button6Click()
{
    if (m_readOnly)
        return;
    const int rec = fatigue->recNo();
    if (m_program->Form24->showForChange(*fatigue, shownDay()))
        reread(rec);
}

void HourWorkListWindow::Button7Click()
{
    if (m_readOnly || !fatigue->isOpen() || fatigue->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?")))
        return;
    const int rec = fatigue->recNo();
    {
        db::Transaction transaction(m_dm->ADO_DB);
        // The row as the database holds it now: its day is recomputed from what remains.
        m_doomed->close();
        m_doomed->setParam(QStringLiteral("id"), fatigue->integer(QStringLiteral("id")));
        m_doomed->open();
        if (!m_doomed->isEmpty()) {
            db::Command &remove = m_dm->SQL_exec;
            remove.setSql(QStringLiteral("delete from accounts_dep.fatigue where id=:id"));
            remove.setParam(QStringLiteral("id"), fatigue->integer(QStringLiteral("id")));
            remove.exec();
            const QVariant group = m_doomed->field(QStringLiteral("id_nom"));
            timesheets::recomputeHourWorkDay(
                m_dm->ADO_DB, m_doomed->integer(QStringLiteral("id_p")),
                m_doomed->integer(QStringLiteral("id_o")),
                m_doomed->integer(QStringLiteral("i_night")),
                group.isNull() ? std::nullopt : std::optional<qint64>(group.toLongLong()),
                m_doomed->field(QStringLiteral("d_date")).toDate());
        }
        m_doomed->close();
        transaction.commit();
    }
    reread(rec);
}

void HourWorkListWindow::Button1Click()
{
    if (m_readOnly)
        return;
    const int rec = fatigue->recNo();
    {
        const widgets::WaitCursor wait;
        entry::priceAveragePieceRateRows(m_dm->ADO_DB, DTPcker1->date());
    }
    reread(rec);
}

namespace entry {

int priceAveragePieceRateRows(QSqlDatabase db, const QDate &day)
{
    // Each row's price comes from its worker's records of the month alone; the
    // records are read once, not once per product.
    db::Command update(
        db, QStringLiteral(
                "UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
                "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  "
                "coalesce(sum((s.kol_vo-s.brak)*((s.cena+s.cena*f.i_night*0.2)*"
                "(case when f.i_holiday = 0 then 1 else 2 end)))/sum(time),0)::numeric(10,2) end "
                "as price  from accounts_dep.smena s, accounts_dep.person p where  "
                "s.data<:next_month and s.data>=:first_day and p.id=s.w_id and p.id=f.id_p "
                "group by p.id),0) where i_mnth = :month and i_year = :year and id_o =:kind"));
    const QDate first(day.year(), day.month(), 1);
    update.setParam(QStringLiteral("first_day"), first);
    update.setParam(QStringLiteral("next_month"), first.addMonths(1));
    update.setParam(QStringLiteral("month"), first.month());
    update.setParam(QStringLiteral("year"), first.year());
    update.setParam(QStringLiteral("kind"), core::kAveragePieceRateOperation);
    return update.exec();
}

} // namespace entry
