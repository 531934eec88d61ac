#include "ui/entry/hour_work_entry_dialog.h"

#include "core/decimal.h"
#include "core/entry_limits.h"
#include "core/pricing.h"
#include "core/reserved_ids.h"
#include "db/dataset.h"
#include "db/hour_work_store.h"
#include "db/row_version.h"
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

HourWorkEntryDialog::HourWorkEntryDialog(db::HourWorkStore &store, WorkerListDialog &workers,
                                         NomenclatureGroupListDialog &groups, QWidget *parent)
    : widgets::Form(parent), m_store(store), m_workers(workers), m_groups(groups)
{
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("Хоз. работы/среднесдельная (24)"));

    type_work = m_store.createKinds(this);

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

bool HourWorkEntryDialog::showForChange(const std::optional<db::HourWorkRow> &row,
                                        const HourWorkListDay &day)
{
    Tag = ChangeRow;
    m_day = day;
    m_rowId = row ? row->id : 0;
    Edit1->setText(row ? row->workerName : QString());
    Edit2->setText(row ? row->groupCaption : QString());
    Edit6->setText(row ? row->hoursText : QString());
    NomenclatureId = row ? row->groupId : 0;
    WorkerId = row ? row->workerId : 0;
    CBox1->setChecked(row && row->night != 0);
    // The night flag of a row stays as it was written.
    CBox1->setEnabled(false);
    // The row's version provided it still holds what the list shows.
    m_version.clear();
    if (row)
        m_version = m_store.versionOf(*row);
    openKinds();
    setKind(row ? QVariant(row->kind) : QVariant());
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
    const std::optional<PickedWorker> worker = m_workers.pick(WorkerListDialog::Purpose::HourWork);
    if (!worker)
        return;
    Edit1->setText(worker->name);
    WorkerId = worker->id;
}

void HourWorkEntryDialog::Button4Click()
{
    const std::optional<PickedGroup> group = m_groups.pick();
    if (!group)
        return;
    NomenclatureId = group->id;
    Edit2->setText(group->caption);
}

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
    // A product past exact arithmetic is refused, never rounded.
    const std::optional<core::Decimal> kindPrice =
        type_work->recNo() > 0 ? core::Decimal::parse(type_work->text(QStringLiteral("price")))
                               : core::Decimal::fromInt(0);
    const std::optional<core::Decimal> price =
        kindPrice ? core::hourWorkPrice(*kindPrice, m_day.dayOff, CBox1->isChecked())
                  : std::nullopt;
    const entry::Excess excess =
        price ? entry::hourWorkExcess(hours, *price) : entry::Excess::Amount;
    if (excess != entry::Excess::None) {
        widgets::Messages::error(QStringLiteral("Ошибка"), entry::excessMessage(excess));
        Edit6->setFocus();
        return;
    }
    db::HourWorkEntry row;
    row.workerId = WorkerId;
    row.groupId = NomenclatureId;
    row.kind = kind;
    row.hours = hours;
    row.price = *price;
    row.dayOff = m_day.dayOff;
    row.night = CBox1->isChecked();
    row.date = m_day.date;
    row.shift = m_day.shift;
    const db::HourWorkStore::Outcome outcome =
        Tag == NewRow ? m_store.add(row) : m_store.change(m_rowId, m_version, row);
    if (outcome == db::HourWorkStore::Outcome::Gone)
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Позиция уже удалена из списка."));
    if (outcome == db::HourWorkStore::Outcome::ChangedMeanwhile)
        widgets::Messages::error(QStringLiteral("Ошибка"), entry::changedMeanwhileMessage());
    accept();
}
