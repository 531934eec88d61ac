/*
 * A modal dialog that enters a new row of hourly work or changes an existing one: worker,
 * nomenclature group, work kind, hours and night flag, saved through HourWorkStore. showForNew and
 * showForChange fill the fields, open the kinds dataset with the hours as parameter cnt, select
 * the kind and run the dialog, then close the kinds again. The kinds dataset is shared state: the
 * kind box lists it, the price and sum edits show its current record, and setKind moves its cursor
 * so that saveRow reads the chosen kind's price. saveRow checks the fields, derives the price from
 * the kind's price, the day's dayOff and the night flag, refuses overflowing products, and then
 * adds or changes the row.
 */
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
    setObjectName(QStringLiteral("TForm24"));
    setWindowTitle(QStringLiteral("Хоз. работы/среднесдельная (24)"));

    // m_kinds is created once and reopened on each showing. It backs the kind box, the price and
    // sum edits, and the price that saveRow reads.
    m_kinds = m_store.createKinds(this);

    m_workerEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit1"));
    m_workerButton = widgets::makePickerButton(QStringLiteral("Button3"));
    m_groupEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit2"));
    m_groupButton = widgets::makePickerButton(QStringLiteral("Button4"));
    m_kindBox = new widgets::LookupComboBox;
    m_kindBox->setObjectName(QStringLiteral("cb_type_work"));
    m_kindBox->setMinimumWidth(200);
    // The box stores a kind's id and displays its vid.
    m_kindBox->setListSource(m_kinds, QStringLiteral("id"), QStringLiteral("vid"));
    m_hoursEdit = widgets::makeDigitsEdit(QStringLiteral("Edit6"), QStringLiteral("0"));
    m_hoursEdit->setMaximumWidth(60);
    m_priceEdit = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit1"));
    m_priceEdit->setEnabled(false);
    m_priceEdit->setMaximumWidth(90);
    m_sumEdit = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit2"));
    m_sumEdit->setEnabled(false);
    m_sumEdit->setMaximumWidth(90);
    m_nightBox = widgets::makeCheckBox(QStringLiteral("CBox1"), QStringLiteral("Ночные"));

    m_fieldsBox = widgets::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    m_fieldsBox->setObjectName(QStringLiteral("GroupBox1"));
    auto *fields = new QGridLayout(m_fieldsBox);
    fields->addWidget(widgets::makeLabel(QStringLiteral("ФИО")), 0, 0);
    fields->addWidget(m_workerEdit, 0, 1);
    fields->addWidget(m_workerButton, 0, 2);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Номенклатура")), 1, 0);
    fields->addWidget(m_groupEdit, 1, 1);
    fields->addWidget(m_groupButton, 1, 2);
    auto *kind = new QHBoxLayout;
    kind->addWidget(m_kindBox);
    kind->addWidget(m_hoursEdit);
    kind->addWidget(widgets::makeLabel(QStringLiteral("ч.    Цена")));
    kind->addWidget(m_priceEdit);
    kind->addWidget(widgets::makeLabel(QStringLiteral("р.    Сумма")));
    kind->addWidget(m_sumEdit);
    fields->addLayout(kind, 2, 0, 1, 3);
    fields->addWidget(m_nightBox, 3, 0, 1, 3);

    m_saveButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Записать"));
    m_saveButton->setDefault(true);
    m_exitButton = widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_saveButton);
    buttons->addStretch();
    buttons->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fieldsBox);
    layout->addLayout(buttons);

    // These edits follow the current record of m_kinds, so moving its cursor in setKind changes
    // what they show.
    widgets::showFieldIn(m_priceEdit, m_kinds, QStringLiteral("price"));
    widgets::showFieldIn(m_sumEdit, m_kinds, QStringLiteral("summ"));

    using widgets::guard;
    connect(m_kindBox, &widgets::LookupComboBox::keyChosen, this,
            [this](const QVariant &kind) { setKind(kind); });
    connect(m_hoursEdit, &QLineEdit::textChanged, this, guard([this] { hoursChanged(); }));
    connect(m_workerButton, &QPushButton::clicked, this, guard([this] { pickWorker(); }));
    connect(m_groupButton, &QPushButton::clicked, this, guard([this] { pickGroup(); }));
    connect(m_saveButton, &QPushButton::clicked, this, guard([this] { saveRow(); }));
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

bool HourWorkEntryDialog::showForNew(const HourWorkListDay &day)
{
    // Zero ids mean nothing has been chosen, and saveRow refuses the row while either one is still
    // zero.
    m_mode = Mode::NewRow;
    m_day = day;
    m_rowId = 0;
    m_workerEdit->clear();
    m_groupEdit->clear();
    // Setting the text fires hoursChanged, which only stores cnt when m_kinds is closed; openKinds
    // sets cnt again below.
    m_hoursEdit->setText(QStringLiteral("0"));
    m_nightBox->setChecked(false);
    m_nightBox->setEnabled(true);
    m_groupId = 0;
    m_workerId = 0;
    // openKinds must run before setKind, because setKind moves the cursor only on an open dataset.
    // A new row starts on the utility-work operation kind.
    openKinds();
    setKind(core::kUtilityWorkOperation);
    const int result = exec();
    // Closing the kinds after exec lets the next showing reopen them with its own cnt.
    m_kinds->close();
    return result == QDialog::Accepted;
}

bool HourWorkEntryDialog::showForChange(const std::optional<db::HourWorkRow> &row,
                                        const HourWorkListDay &day)
{
    m_mode = Mode::ChangeRow;
    m_day = day;
    // With no row, the fields are empty and both ids are zero, so saving is refused until a worker
    // and a group are picked.
    m_rowId = row ? row->id : 0;
    m_workerEdit->setText(row ? row->workerName : QString());
    m_groupEdit->setText(row ? row->groupCaption : QString());
    m_hoursEdit->setText(row ? row->hoursText : QString());
    m_groupId = row ? row->groupId : 0;
    m_workerId = row ? row->workerId : 0;
    m_nightBox->setChecked(row && row->night != 0);
    // The night flag of a row stays as it was written.
    m_nightBox->setEnabled(false);
    // The row's version provided it still holds what the list shows.
    m_version.clear();
    // The version is handed to m_store.change on saving, which lets the store answer Gone or
    // ChangedMeanwhile.
    if (row)
        m_version = m_store.versionOf(*row);
    openKinds();
    setKind(row ? QVariant(row->kind) : QVariant());
    const int result = exec();
    m_kinds->close();
    return result == QDialog::Accepted;
}

void HourWorkEntryDialog::openKinds()
{
    // Closing first makes the new cnt take effect even when the dataset was already open. Hours
    // text that is empty or not a number gives cnt 0.
    m_kinds->close();
    m_kinds->setParam(QStringLiteral("cnt"), m_hoursEdit->text().toInt());
    m_kinds->open();
}

void HourWorkEntryDialog::setKind(const QVariant &kind)
{
    m_kindBox->setKeyValue(kind);
    // When the kind is not found, the cursor goes to record 0, and saveRow takes the price as zero
    // whenever recNo is not above 0.
    if (m_kinds->isOpen() && !m_kinds->locate(QStringLiteral("id"), kind))
        m_kinds->setRecNo(0);
}

void HourWorkEntryDialog::hoursChanged()
{
    m_kinds->setParam(QStringLiteral("cnt"), m_hoursEdit->text().toInt());
    // A closed dataset only keeps the new cnt for its next open.
    if (!m_kinds->isOpen())
        return;
    // After the refresh, the chosen kind is located again so that the price and sum edits stay on
    // it.
    m_kinds->refresh();
    setKind(m_kindBox->keyValue());
}

void HourWorkEntryDialog::pickWorker()
{
    const std::optional<PickedWorker> worker = m_workers.pick(WorkerListDialog::Purpose::HourWork);
    // A cancelled pick leaves the current worker unchanged.
    if (!worker)
        return;
    m_workerEdit->setText(worker->name);
    m_workerId = worker->id;
}

void HourWorkEntryDialog::pickGroup()
{
    const std::optional<PickedGroup> group = m_groups.pick();
    if (!group)
        return;
    m_groupId = group->id;
    m_groupEdit->setText(group->caption);
}

void HourWorkEntryDialog::saveRow()
{
    // An empty key converts to 0, so a missing kind fails the same check as a missing worker or
    // group.
    const int kind = m_kindBox->keyValue().toInt();
    if (m_groupId == 0 || m_workerId == 0 || kind == 0) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Text that is not a number gives 0 and is refused as below 1.
    const int hours = m_hoursEdit->text().toInt();
    if (hours < 1) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Нужно завести количество!"));
        return;
    }
    // A product past exact arithmetic is refused, never rounded.
    const std::optional<core::Decimal> kindPrice =
        m_kinds->recNo() > 0 ? core::Decimal::parse(m_kinds->text(QStringLiteral("price")))
                             : core::Decimal::fromInt(0);
    // The kind's price is adjusted for the day's dayOff and the night flag. A kind price that
    // fails to parse leaves both values empty, and the excess is then taken as Amount, so the save
    // is refused.
    const std::optional<core::Decimal> price =
        kindPrice ? core::hourWorkPrice(*kindPrice, m_day.dayOff, m_nightBox->isChecked())
                  : std::nullopt;
    const core::Excess excess = price ? core::hourWorkExcess(hours, *price) : core::Excess::Amount;
    // Any excess other than None stops the save with its own message. Getting past this check
    // means price holds a value, which the dereference below relies on.
    if (excess != core::Excess::None) {
        widgets::Messages::error(QStringLiteral("Ошибка"), core::excessMessage(excess));
        m_hoursEdit->setFocus();
        return;
    }
    db::HourWorkEntry row;
    row.workerId = m_workerId;
    row.groupId = m_groupId;
    row.kind = kind;
    row.hours = hours;
    row.price = *price;
    row.dayOff = m_day.dayOff;
    row.night = m_nightBox->isChecked();
    row.date = m_day.date;
    row.shift = m_day.shift;
    // A new row is added. A changed row is written under its id together with the version read
    // when the dialog opened, so the store can report it as gone or changed in the meantime.
    const db::HourWorkStore::Outcome outcome =
        m_mode == Mode::NewRow ? m_store.add(row) : m_store.change(m_rowId, m_version, row);
    // Gone and ChangedMeanwhile each get their own error message.
    if (outcome == db::HourWorkStore::Outcome::Gone)
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Позиция уже удалена из списка."));
    if (outcome == db::HourWorkStore::Outcome::ChangedMeanwhile)
        widgets::Messages::error(QStringLiteral("Ошибка"), db::changedMeanwhileMessage());
    accept();
}
