#include "ui/entry/hour_work_entry_dialog.h"
#include "app/program.h"
#include "core/reserved_ids.h"
#include "db/database.h"

#include "core/decimal.h"
#include "core/entry_limits.h"
#include "db/dataset.h"
#include "db/row_version.h"
#include "db/sql_error.h"
#include "db/timesheet_rows.h"
#include "ui/reference/nomenclature_group_list_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/lookup_combo_box.h"
#include "ui/widgets/messages.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

HourWorkEntryDialog::HourWorkEntryDialog(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("Хоз. работы/среднесдельная (24)"));

    type_work = m_dm->dataset(QStringLiteral("type_work"), this);
    type_work->setSql(QStringLiteral(
        "select vo.id, vo.vid, n.price, (n.price*:cnt) as summ from accounts_dep.vid_oper vo,"
        "accounts_dep.norm n, accounts_dep.oper o \n"
        "where n.o_id =o.id and o.vid=vo.id and (vo.id = :utility_work or vo.id = :average_rate)"));
    type_work->setParam(QStringLiteral("utility_work"), core::kUtilityWorkOperation);
    type_work->setParam(QStringLiteral("average_rate"), core::kAveragePieceRateOperation);
    m_oldRow = m_dm->dataset(QStringLiteral("fatigue_old"), this);
    m_oldRow->setSql(
        QStringLiteral("select id_p, id_o, i_night, id_nom, d_date, xmin::text as row_version "
                       "from accounts_dep.fatigue where id = :id for update"));

    Edit1 = widgets::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Button3 = widgets::makePickerButton(QStringLiteral("Button3"));
    Edit2 = widgets::makeReadOnlyEdit(QStringLiteral("Edit2"));
    Button4 = widgets::makePickerButton(QStringLiteral("Button4"));
    cb_type_work = new widgets::LookupComboBox;
    cb_type_work->setObjectName(QStringLiteral("cb_type_work"));
    cb_type_work->setMinimumWidth(200);
    cb_type_work->setListSource(type_work, QStringLiteral("id"), QStringLiteral("vid"));
    Edit6 = widgets::makeDigitsEdit(QStringLiteral("Edit6"), QStringLiteral("0"));
    Edit6->setMaximumWidth(60);
    DBEdit1 = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit1"));
    DBEdit1->setEnabled(false);
    DBEdit1->setMaximumWidth(90);
    DBEdit2 = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit2"));
    DBEdit2->setEnabled(false);
    DBEdit2->setMaximumWidth(90);
    CBox1 = widgets::makeCheckBox(QStringLiteral("CBox1"), QStringLiteral("Ночные"));

    GroupBox1 = widgets::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *fields = new QGridLayout(GroupBox1);
    fields->addWidget(widgets::makeLabel(QStringLiteral("ФИО")), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Button3, 0, 2);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Номенклатура")), 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Button4, 1, 2);
    auto *kind = new QHBoxLayout;
    kind->addWidget(cb_type_work);
    kind->addWidget(Edit6);
    kind->addWidget(widgets::makeLabel(QStringLiteral("ч.    Цена")));
    kind->addWidget(DBEdit1);
    kind->addWidget(widgets::makeLabel(QStringLiteral("р.    Сумма")));
    kind->addWidget(DBEdit2);
    fields->addLayout(kind, 2, 0, 1, 3);
    fields->addWidget(CBox1, 3, 0, 1, 3);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Записать"));
    Button1->setDefault(true);
    Button6 = widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button6);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    widgets::showFieldIn(DBEdit1, type_work, QStringLiteral("price"));
    widgets::showFieldIn(DBEdit2, type_work, QStringLiteral("summ"));

    using widgets::guard;
    connect(cb_type_work, &widgets::LookupComboBox::keyChosen, this,
            [this](const QVariant &kind) { setKind(kind); });
    connect(Edit6, &QLineEdit::textChanged, this, guard([this] { Edit6Change(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guard([this] { Button4Click(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

bool HourWorkEntryDialog::showForNew(const HourWorkListDay &day)
{
    Tag = NewRow;
    m_day = day;
    m_rowId = 0;
    Edit1->clear();
    Edit2->clear();
    Edit6->setText(QStringLiteral("0"));
    CBox1->setChecked(false);
    CBox1->setEnabled(true);
    NomenclatureId = 0;
    WorkerId = 0;
    openKinds();
    setKind(core::kUtilityWorkOperation);
    const int result = exec();
    type_work->close();
    return result == QDialog::Accepted;
}

bool HourWorkEntryDialog::showForChange(const db::Dataset &row, const HourWorkListDay &day)
{
    Tag = ChangeRow;
    m_day = day;
    m_rowId = row.integer(QStringLiteral("id"));
    Edit1->setText(row.field(QStringLiteral("fio")).toString());
    Edit2->setText(row.field(QStringLiteral("s_caption")).toString());
    Edit6->setText(row.text(QStringLiteral("cnt")));
    NomenclatureId = row.integer(QStringLiteral("id_nom"));
    WorkerId = row.integer(QStringLiteral("id_p"));
    CBox1->setChecked(row.integer(QStringLiteral("i_night")) != 0);
    // The night flag of a row stays as it was written.
    CBox1->setEnabled(false);
    // The row's version provided it still holds what the list shows.
    m_version.clear();
    if (!row.isEmpty())
        m_version = entry::rowVersion(
            m_dm->ADO_DB, QStringLiteral("accounts_dep.fatigue"), row.integer(QStringLiteral("id")),
            QStringLiteral("id_p=:id_p and id_o=:id_o and id_nom=:id_nom and cnt=:cnt and "
                           "price is not distinct from cast(:price as numeric) and "
                           "i_holiday=:i_holiday and i_night=:i_night and d_date=:d_date"),
            {{QStringLiteral("id_p"), WorkerId},
             {QStringLiteral("id_o"), row.integer(QStringLiteral("id_o"))},
             {QStringLiteral("id_nom"), NomenclatureId},
             {QStringLiteral("cnt"), row.integer(QStringLiteral("cnt"))},
             {QStringLiteral("price"), row.field(QStringLiteral("price"))},
             {QStringLiteral("i_holiday"), row.integer(QStringLiteral("i_holiday"))},
             {QStringLiteral("i_night"), row.integer(QStringLiteral("i_night"))},
             {QStringLiteral("d_date"), row.field(QStringLiteral("d_date")).toDate()}});
    openKinds();
    setKind(row.field(QStringLiteral("id_o")));
    const int result = exec();
    type_work->close();
    return result == QDialog::Accepted;
}

void HourWorkEntryDialog::openKinds()
{
    type_work->close();
    type_work->setParam(QStringLiteral("cnt"), Edit6->text().toInt());
    type_work->open();
}

void HourWorkEntryDialog::setKind(const QVariant &kind)
{
    cb_type_work->setKeyValue(kind);
    if (type_work->isOpen() && !type_work->locate(QStringLiteral("id"), kind))
        type_work->setRecNo(0);
}

void HourWorkEntryDialog::Edit6Change()
{
    type_work->setParam(QStringLiteral("cnt"), Edit6->text().toInt());
    if (!type_work->isOpen())
        return;
    type_work->refresh();
    setKind(cb_type_work->keyValue());
}

void HourWorkEntryDialog::Button3Click()
{
    const std::optional<PickedWorker> worker =
        m_program->Form5->pick(WorkerListDialog::Purpose::HourWork);
    if (!worker)
        return;
    Edit1->setText(worker->name);
    WorkerId = worker->id;
}

void HourWorkEntryDialog::Button4Click()
{
    const std::optional<PickedGroup> group = m_program->Form26->pick();
    if (!group)
        return;
    NomenclatureId = group->id;
    Edit2->setText(group->caption);
}

namespace {

// One hour-work timesheet row's day; compared so that an action recomputing
// two of them always takes their locks in the same order.
struct HourWorkDay
{
    int worker = 0;
    int kind = 0;
    int night = 0;
    std::optional<qint64> group;
    QDate date;

    auto key() const { return std::tie(worker, kind, night, group, date); }
    bool operator<(const HourWorkDay &o) const { return key() < o.key(); }
    bool operator==(const HourWorkDay &o) const { return key() == o.key(); }
};

} // namespace

void HourWorkEntryDialog::Button1Click()
{
    const int kind = cb_type_work->keyValue().toInt();
    if (NomenclatureId == 0 || WorkerId == 0 || kind == 0) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    const int hours = Edit6->text().toInt();
    if (hours < 1) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Нужно завести количество!"));
        return;
    }
    const int dayOff = m_day.dayOff ? 1 : 0;
    const int night = CBox1->isChecked() ? 1 : 0;
    // The kind's price per hour, doubled on a day off and a fifth more at night,
    // computed and written exactly: 33.3333 at night is 39.99996.
    std::optional<core::Decimal> price =
        type_work->recNo() > 0 ? core::Decimal::parse(type_work->text(QStringLiteral("price")))
                               : core::Decimal::fromInt(0);
    if (price && dayOff)
        price = *price * core::Decimal::fromInt(2);
    if (price && night)
        price = *price * *core::Decimal::parse(u"1.2");
    // A product past exact arithmetic is refused, never rounded.
    if (price && !price->isExact())
        price.reset();
    const entry::Excess excess =
        price ? entry::hourWorkExcess(hours, *price) : entry::Excess::Amount;
    if (excess != entry::Excess::None) {
        widgets::Messages::error(QStringLiteral("Ошибка"), entry::excessMessage(excess));
        Edit6->setFocus();
        return;
    }
    const QDate date = m_day.date;
    const int rowId = m_rowId;

    std::vector<HourWorkDay> days{{WorkerId, kind, night, NomenclatureId, date}};
    bool gone = false;
    bool changed = false;
    {
        db::Transaction transaction(m_dm->ADO_DB);
        db::Command &write = m_dm->SQL_exec;
        if (Tag == NewRow) {
            write.setSql(QStringLiteral(
                "INSERT INTO accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, "
                "i_smena, cnt, price, i_holiday, i_night)VALUES(:id_nom, :id_o, :id_p, :d_date, "
                ":i_mnth, :i_year, :i_smena, :cnt, :price, :i_holiday, :i_night)"));
            write.setParam(QStringLiteral("d_date"), date);
            write.setParam(QStringLiteral("i_mnth"), date.month());
            write.setParam(QStringLiteral("i_year"), date.year());
            write.setParam(QStringLiteral("i_smena"), m_day.shift);
        } else {
            // The combination the row leaves, as the database holds it now.
            m_oldRow->close();
            m_oldRow->setParam(QStringLiteral("id"), rowId);
            m_oldRow->open();
            gone = m_oldRow->isEmpty();
            changed = !gone && m_oldRow->text(QStringLiteral("row_version")) != m_version;
            if (!gone && !changed) {
                const QVariant group = m_oldRow->field(QStringLiteral("id_nom"));
                const QDate day = m_oldRow->field(QStringLiteral("d_date")).toDate();
                days.front().date = day;
                days.push_back(
                    {m_oldRow->integer(QStringLiteral("id_p")),
                     m_oldRow->integer(QStringLiteral("id_o")),
                     m_oldRow->integer(QStringLiteral("i_night")),
                     group.isNull() ? std::nullopt : std::optional<qint64>(group.toLongLong()),
                     day});
            }
            m_oldRow->close();
            write.setSql(QStringLiteral(
                "UPDATE accounts_dep.fatigue SET id_nom=:id_nom, id_o=:id_o, id_p=:id_p, "
                "cnt=:cnt, price=:price, i_holiday=:i_holiday, i_night=:i_night where id=:id"));
            write.setParam(QStringLiteral("id"), rowId);
        }
        if (!gone && !changed) {
            write.setParam(QStringLiteral("id_nom"), NomenclatureId);
            write.setParam(QStringLiteral("id_o"), kind);
            write.setParam(QStringLiteral("id_p"), WorkerId);
            write.setParam(QStringLiteral("cnt"), hours);
            write.setParam(QStringLiteral("price"), price->toString());
            write.setParam(QStringLiteral("i_holiday"), dayOff);
            write.setParam(QStringLiteral("i_night"), night);
            write.exec();
            std::sort(days.begin(), days.end());
            days.erase(std::unique(days.begin(), days.end()), days.end());
            for (const HourWorkDay &d : days)
                timesheets::recomputeHourWorkDay(m_dm->ADO_DB, d.worker, d.kind, d.night, d.group,
                                                 d.date);
            transaction.commit();
        }
    }
    if (gone)
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Позиция уже удалена из списка."));
    if (changed)
        widgets::Messages::error(QStringLiteral("Ошибка"), entry::changedMeanwhileMessage());
    accept();
}
