#include "ui/entry/record_editor_dialog.h"

#include "app/program.h"
#include "core/decimal.h"
#include "core/entry_limits.h"
#include "core/number_format.h"
#include "core/operation_description.h"
#include "core/pricing.h"
#include "core/reserved_ids.h"
#include "db/advisory_locks.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/pending_rows.h"
#include "db/row_version.h"
#include "db/sql_error.h"
#include "db/timesheet_rows.h"
#include "ui/reference/operation_list_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr int kRecordIdentityLock = db::advisory::kRecordIdentity;

const QString kErrorTitle = QStringLiteral("Ошибка");

bool isPainting(const QString &description)
{
    return description.toUpper().contains(QStringLiteral("КРАСКА"));
}

int digits(const QLineEdit *edit)
{
    return edit->text().trimmed().toInt();
}

// A cell of the shift timesheet: the worker's hours of one shift on one day.
struct TimesheetDay
{
    int workerId = 0;
    int shift = 0;
    QDate date;

    auto key() const { return std::make_tuple(date, workerId, shift); }
    bool operator==(const TimesheetDay &other) const { return key() == other.key(); }
};

// Recomputes the days in date order, the order every action takes their locks in.
void recomputeDays(QSqlDatabase db, std::vector<TimesheetDay> days)
{
    std::sort(days.begin(), days.end(),
              [](const TimesheetDay &a, const TimesheetDay &b) { return a.key() < b.key(); });
    days.erase(std::unique(days.begin(), days.end()), days.end());
    for (const TimesheetDay &day : days)
        timesheets::recomputeShiftDay(db, day.workerId, day.shift, day.date);
}

const QString kRecordTable = QStringLiteral("accounts_dep.smena");

// A record as the database has it now, locked until the transaction ends.
struct LockedRecord
{
    TimesheetDay day; // where the record counts in the timesheet
    QString version;  // xmin
};

// Empty when the record is gone.
std::optional<LockedRecord> lockRecord(QSqlDatabase db, int recordId)
{
    db::Dataset record;
    record.setDatabase(db);
    record.setSql(
        QStringLiteral("select w_id, smena, data, xmin::text as row_version "
                       "from accounts_dep.smena where id=:id for update"));
    record.setParam(QStringLiteral("id"), recordId);
    record.open();
    if (record.isEmpty())
        return std::nullopt;
    return LockedRecord{
        {record.integer(QStringLiteral("w_id")), record.integer(QStringLiteral("smena")),
         record.field(QStringLiteral("data")).toDate()},
        record.text(QStringLiteral("row_version"))};
}

// A key for the pending helpers of one change of a record: negative, so it
// never meets a written record's id, and drawn from a sequence, so no other
// editing gets it.
int drawPendingKey(QSqlDatabase db)
{
    db::Dataset key;
    key.setDatabase(db);
    key.setSql(QStringLiteral(
        "select (-nextval(pg_get_serial_sequence('accounts_dep.person_temp', 'id')))::integer "
        "as pending_key"));
    key.open();
    return key.integer(QStringLiteral("pending_key"));
}

} // namespace

namespace entry {

void lockRecordIdentity(QSqlDatabase db, const RecordIdentity &identity)
{
    db::Command lock(
        db, QStringLiteral("select pg_advisory_xact_lock(:lock_class, hashtext(:identity))"));
    lock.setParam(QStringLiteral("lock_class"), kRecordIdentityLock);
    lock.setParam(QStringLiteral("identity"), QStringLiteral("%1/%2/%3/%4/%5/%6")
                                                  .arg(identity.workerId)
                                                  .arg(identity.operationId)
                                                  .arg(identity.productId)
                                                  .arg(identity.date.toString(Qt::ISODate))
                                                  .arg(identity.shift)
                                                  .arg(identity.colour));
    lock.exec();
}

int countRecords(QSqlDatabase db, const RecordIdentity &identity, int exceptId)
{
    db::Dataset count;
    count.setDatabase(db);
    count.setSql(QStringLiteral(
        "select count(id) as cnt from accounts_dep.SMENA where w_id=:w_id and o_id=:o_id "
        "and i_id=:i_id and data=:data and smena=:smena and id<>:id and color=:color"));
    count.setParam(QStringLiteral("w_id"), identity.workerId);
    count.setParam(QStringLiteral("o_id"), identity.operationId);
    count.setParam(QStringLiteral("i_id"), identity.productId);
    count.setParam(QStringLiteral("data"), identity.date);
    count.setParam(QStringLiteral("smena"), identity.shift);
    count.setParam(QStringLiteral("id"), exceptId);
    count.setParam(QStringLiteral("color"), identity.colour);
    count.open();
    return count.integer(QStringLiteral("cnt"));
}

} // namespace entry

RecordEditorDialog::RecordEditorDialog(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));

    person = m_dm->dataset(QStringLiteral("person"), this);
    person->setSql(
        QStringLiteral("select pt.id as pt_id, pt.f_time, pt.f_time*pt.f_count as f_count,  p.* "
                       "from accounts_dep.person p, accounts_dep.person_temp pt "
                       "where p.id=pt.id_person and pt.id_smena =:s_id"));
    ins_smena = m_dm->dataset(QStringLiteral("ins_smena"), this);
    ins_smena->setSql(QStringLiteral(
        "insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, "
        "color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, "
        "id_cons_use) values(:w_id, :i_id, :o_id, :cena, :kol_vo, :brak, :data, :smena, "
        ":color, :hours, :vvod, :ok, :prize, :id_doc, :id_doc_item, :f_gds_qty_use, "
        ":id_gds_use, :id_cons_use) returning id as cur_id"));
    SmenaIU = m_dm->command();
    ins_person = m_dm->command(QStringLiteral(
        "insert into accounts_dep.person_temp(id_smena, id_person, f_count, f_time, type) "
        "values(:id_smena, :id_person, :f_count, :f_time, :type)"));

    // The entry group: worker and operation, then the figures of the record.
    Edit1 = widgets::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(240);
    Button3 = widgets::makePickerButton(QStringLiteral("Button3"));
    Edit2 = widgets::makeReadOnlyEdit(QStringLiteral("Edit2"));
    Edit2->setMinimumWidth(340);
    Button4 = widgets::makePickerButton(QStringLiteral("Button4"));

    Edit3 = widgets::makeDigitsEdit(QStringLiteral("Edit3"));
    Edit6 = widgets::makeDigitsEdit(QStringLiteral("Edit6"), QStringLiteral("0"));
    Edit5 = widgets::makeDigitsEdit(QStringLiteral("Edit5"));
    Label6 = widgets::makeLabel(QStringLiteral("Цвет"));
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setBuddy(Edit5);
    DTimeP = widgets::makeDatePicker(QStringLiteral("DTimeP"));
    Edit4 = widgets::makeDigitsEdit(QStringLiteral("Edit4"), QStringLiteral("0"));
    Edit8 = widgets::makeReadOnlyEdit(QStringLiteral("Edit8"));
    Edit7 = widgets::makeReadOnlyEdit(QStringLiteral("Edit7"));
    Edit9 = widgets::makeReadOnlyEdit(QStringLiteral("Edit9"));

    GroupBox1 = widgets::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *entry = new QVBoxLayout(GroupBox1);
    auto *first = new QHBoxLayout;
    first->addWidget(widgets::makeLabel(QStringLiteral("ФИО")));
    first->addWidget(Edit1, 2);
    first->addWidget(Button3);
    first->addSpacing(12);
    first->addWidget(widgets::makeLabel(QStringLiteral("Операция")));
    first->addWidget(Edit2, 3);
    first->addWidget(Button4);
    entry->addLayout(first);

    auto *second = new QGridLayout;
    int position = 0;
    auto addField = [second, &position](QWidget *label, QWidget *field) {
        second->addWidget(label, 0, position);
        second->addWidget(field, 1, position);
        ++position;
    };
    addField(widgets::makeLabel(QStringLiteral("Кол-во")), Edit3);
    addField(widgets::makeLabel(QStringLiteral("Время")), Edit6);
    addField(Label6, Edit5);
    addField(widgets::makeLabel(QStringLiteral("Дата")), DTimeP);
    addField(widgets::makeLabel(QStringLiteral("Брак")), Edit4);
    addField(widgets::makeLabel(QStringLiteral("Цена база")), Edit8);
    addField(widgets::makeLabel(QStringLiteral("Цена итог")), Edit7);
    addField(widgets::makeLabel(QStringLiteral("Сумма")), Edit9);
    entry->addLayout(second);

    // The helper workers panel starts disabled; a written record enables it.
    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const Qt::Alignment centre = Qt::AlignCenter;
    models::GridColumn hours =
        widgets::column(QStringLiteral("f_time"), QStringLiteral("Время (ч.)"), centre);
    hours.displayFormat = QStringLiteral("0.######");
    models::GridColumn amount = widgets::column(
        QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"), Qt::AlignRight | Qt::AlignVCenter);
    amount.displayFormat = QStringLiteral("0.######");
    DBGrid1->setColumns(
        {widgets::column(QStringLiteral("fio"), QStringLiteral("ФИО"), centre),
         widgets::column(QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность"), centre),
         hours, amount});
    DBGrid1->setTitlesBold(true);
    DBGrid1->setDataset(person);
    DBGrid1->setMinimumHeight(180);
    DBGrid1->setEnabled(false);

    CheckBox1 = widgets::makeCheckBox(QStringLiteral("CheckBox1"),
                                      QStringLiteral("Подсобные рабочие"), true);
    Button5 = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    Button7 = widgets::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    Button6 = widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Сохранить"));
    CheckBox1->setEnabled(false);
    Button5->setEnabled(false);
    Button7->setEnabled(false);
    Button6->setEnabled(false);

    auto *panel = new QVBoxLayout;
    panel->addWidget(CheckBox1);
    panel->addWidget(Button5);
    panel->addWidget(Button7);
    panel->addWidget(Button6);
    panel->addStretch();
    auto *helpers = new QHBoxLayout;
    helpers->addWidget(DBGrid1, 1);
    helpers->addLayout(panel);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Запись"));
    Button1->setDefault(true);
    Button8 = widgets::makeButton(QStringLiteral("Button8"), QStringLiteral("Новый"));
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button8);
    buttons->addStretch();
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(helpers);
    layout->addLayout(buttons);

    setTabOrder(Edit3, Edit6);
    setTabOrder(Edit6, Edit5);
    setTabOrder(Edit5, DTimeP);
    setTabOrder(DTimeP, Edit4);

    // Clicks on the read-only boxes open their pickers; leaving the quantity
    // or the time recomputes; the helper box is checked on the mouse press.
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                       static_cast<QWidget *>(Edit3), static_cast<QWidget *>(Edit6),
                       static_cast<QWidget *>(CheckBox1)})
        w->installEventFilter(this);

    using widgets::guard;
    connect(this, &widgets::Form::activated, this, guard([this] { FormActivate(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button8, &QPushButton::clicked, this, guard([this] { Button8Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guard([this] { Button4Click(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, guard([this] { CheckBox1Click(); }));
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w : {static_cast<QWidget *>(Button5), static_cast<QWidget *>(Button6),
                           static_cast<QWidget *>(Button7), static_cast<QWidget *>(DBGrid1)})
            w->setEnabled(on);
    });
    connect(Button5, &QPushButton::clicked, this, guard([this] { Button5Click(); }));
    connect(Button7, &QPushButton::clicked, this, guard([this] { Button7Click(); }));
    connect(Button6, &QPushButton::clicked, this, guard([this] { Button6Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Every way out (Выход, Esc, the close box, the close after saving).
    connect(this, &QDialog::finished, this, guard([this] { FormClose(); }));
    setFixedSize(sizeHint());
}

void RecordEditorDialog::showForNew(const QDate &date)
{
    DTimeP->setDate(date);
    clearForNewRecord();
    exec();
}

void RecordEditorDialog::clearForNewRecord()
{
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit5})
        e->clear();
    Edit4->setText(QStringLiteral("0"));
    Edit6->setText(QStringLiteral("0"));
    person->close();
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));
    Tag = NewRecord;
    RecordId = 0;
    PendingKey = 0;
}

void RecordEditorDialog::showForRecord(const db::Dataset &record, Mode mode)
{
    setWindowTitle(QStringLiteral("Изменение данных о позиции (11)"));
    Tag = mode;
    FinalPrice = record.number(QStringLiteral("cena"));
    const double quantity = record.number(QStringLiteral("kol_vo"));
    Edit7->setText(core::plainNumber(core::roundHalfEven(FinalPrice, 4)));
    Edit9->setText(core::plainNumber(core::roundHalfEven(quantity * FinalPrice, 4)));
    DTimeP->setDate(record.field(QStringLiteral("data")).toDate());
    Edit1->setText(record.text(QStringLiteral("fio")));
    const QString kind = record.text(QStringLiteral("vid"));
    Edit2->setText(core::operationDescription(record.text(QStringLiteral("marka")), kind,
                                              record.integer(QStringLiteral("naimen"))));
    Edit3->setText(record.text(QStringLiteral("kol_vo")));
    Edit4->setText(record.text(QStringLiteral("brak")));
    WorkerId = record.integer(QStringLiteral("w_id"));
    ProductId = record.integer(QStringLiteral("i_id"));
    OperationId = record.integer(QStringLiteral("o_id"));
    Edit6->setText(QString::number(record.integer(QStringLiteral("time"))));
    const bool painting = kind.toUpper().contains(QStringLiteral("КРАСКА"));
    if (painting)
        Edit5->setText(record.text(QStringLiteral("color")));
    else
        Edit5->clear();
    Edit5->setEnabled(painting);
    Label6->setEnabled(painting);
    PendingKey = 0;
    m_changedId = mode == ChangeRecord ? record.integer(QStringLiteral("id")) : 0;
    m_version.clear();
    if (mode == ChangeRecord) {
        // The row's version provided it is still what the sheet shows: a
        // sheet read before another workstation's change refuses the write too.
        // The price compares at the 4 places it is written with.
        m_version = entry::rowVersion(
            m_dm->ADO_DB, kRecordTable, m_changedId,
            QStringLiteral("w_id=:w_id and i_id=:i_id and o_id=:o_id and "
                           "kol_vo=cast(:kol_vo as numeric) and brak=:brak and data=:data and "
                           "smena=:smena and color=:color and \"time\"=:hours and "
                           "abs(cena-cast(:cena as double precision))<0.00005"),
            {{QStringLiteral("w_id"), WorkerId},
             {QStringLiteral("i_id"), ProductId},
             {QStringLiteral("o_id"), OperationId},
             {QStringLiteral("kol_vo"), record.text(QStringLiteral("kol_vo"))},
             {QStringLiteral("brak"), record.integer(QStringLiteral("brak"))},
             {QStringLiteral("data"), record.field(QStringLiteral("data")).toDate()},
             {QStringLiteral("smena"), record.integer(QStringLiteral("smena"))},
             {QStringLiteral("color"), record.integer(QStringLiteral("color"))},
             {QStringLiteral("hours"), record.integer(QStringLiteral("time"))},
             {QStringLiteral("cena"), record.text(QStringLiteral("cena"))}});
    }
    exec();
    if (mode == CopyRecord)
        Tag = NoMode;
}

void RecordEditorDialog::setEntryEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                       static_cast<QWidget *>(Edit3), static_cast<QWidget *>(Edit4),
                       static_cast<QWidget *>(Edit6), static_cast<QWidget *>(Edit7),
                       static_cast<QWidget *>(Edit8), static_cast<QWidget *>(Edit9),
                       static_cast<QWidget *>(DTimeP), static_cast<QWidget *>(Button1)})
        w->setEnabled(enabled);
    // The colour is open with the entry; the operation picker's colour rule
    // closes it for other operations.
    Edit5->setEnabled(enabled);
}

void RecordEditorDialog::setHelperPanelEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(CheckBox1),
                       static_cast<QWidget *>(Button5), static_cast<QWidget *>(Button6),
                       static_cast<QWidget *>(Button7)})
        w->setEnabled(enabled);
}

void RecordEditorDialog::FormActivate()
{
    setEntryEnabled(true);
    Label6->setEnabled(Edit5->isEnabled());
    Button3->setEnabled(true);
    Button4->setEnabled(true);
    CheckBox1->setChecked(false);
    setHelperPanelEnabled(false);
    Button3->setFocus();
    // Helpers left by an editing that never ended, at any workstation.
    entry::removeAbandonedPending(m_dm->ADO_DB, entry::PendingRows::Helpers);
}

void RecordEditorDialog::applyColourRule()
{
    const bool painting = isPainting(Edit2->text());
    if (!painting)
        Edit5->clear();
    Edit5->setEnabled(painting);
    Label6->setEnabled(painting);
}

void RecordEditorDialog::recompute()
{
    if (Edit6->text().isEmpty())
        Edit6->setText(QStringLiteral("0"));
    if (Edit3->text().isEmpty())
        Edit3->setText(QStringLiteral("0"));
    Edit7->setText(core::plainNumber(core::roundHalfEven(FinalPrice, 4)));
    // The base price of the row the operations list was left on.
    const db::Dataset *oper = m_dm->Oper;
    const double base =
        oper->isOpen() && !oper->isEmpty() ? oper->number(QStringLiteral("cena")) : 0.0;
    Edit8->setText(core::plainNumber(core::roundHalfEven(base, 4)));
    const double quantity = Edit3->text().trimmed().toDouble();
    Edit9->setText(core::plainNumber(core::roundHalfEven(quantity * FinalPrice, 4)));
}

void RecordEditorDialog::Edit3Exit()
{
    recompute();
}

void RecordEditorDialog::Edit6Exit()
{
    recompute();
}

void RecordEditorDialog::Button3Click()
{
    const std::optional<PickedWorker> worker =
        m_program->Form5->pick(WorkerListDialog::Purpose::Record);
    if (!worker)
        return;
    Edit1->setText(worker->name);
    WorkerId = worker->id;
}

void RecordEditorDialog::Button4Click()
{
    // A new record starts on the first operation; a changed or copied one on its own.
    const db::Dataset *current = m_program->Form1->CurQuery;
    const bool fromRecord = (Tag == ChangeRecord || Tag == CopyRecord) && current &&
                            current->isOpen() && !current->isEmpty();
    const DailySheetWindow *sheet = m_program->Form1;
    const std::optional<PickedOperation> operation =
        m_program->Form4->pick(fromRecord ? current->integer(QStringLiteral("o_id")) : 0,
                               sheet->CBox1->isChecked(), sheet->CurSmena);
    if (operation) {
        ProductId = operation->productId;
        OperationId = operation->operationId;
        FinalPrice = operation->finalPrice;
        Edit2->setText(operation->description);
    }
    // On a cancel too: the base price follows the row the list was left on.
    applyColourRule();
    recompute();
}

QLineEdit *RecordEditorDialog::firstEmptyField() const
{
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4}) {
        if (e->text().trimmed().isEmpty())
            return e;
    }
    if (isPainting(Edit2->text()) && Edit5->text().trimmed().isEmpty())
        return Edit5;
    if (Edit6->text().trimmed().isEmpty())
        return Edit6;
    return nullptr;
}

void RecordEditorDialog::Button1Click()
{
    Colour = 0;
    if (firstEmptyField()) {
        widgets::Messages::error(kErrorTitle, QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (digits(Edit4) > digits(Edit3)) {
        widgets::Messages::error(kErrorTitle, QStringLiteral("Брак больше количества!"));
        Edit4->setFocus();
        return;
    }
    // The price as written: rounded to 4 places.
    const std::optional<core::Decimal> price =
        core::Decimal::parse(QString::number(core::roundHalfEven(FinalPrice, 4), 'f', 4));
    const entry::Excess excess = price
                                     ? entry::productionExcess(digits(Edit3), digits(Edit6), *price)
                                     : entry::Excess::Amount;
    if (excess != entry::Excess::None) {
        widgets::Messages::error(kErrorTitle, entry::excessMessage(excess));
        (excess == entry::Excess::Hours ? Edit6 : Edit3)->setFocus();
        return;
    }
    QSqlDatabase db = m_dm->ADO_DB;
    const int shift = m_program->Form1->CurSmena;
    db::Dataset *shiftRecords = m_dm->shiftDataset(shift);
    const entry::RecordIdentity identity{WorkerId,       OperationId, ProductId,
                                         DTimeP->date(), shift,       digits(Edit5)};
    const bool change = Tag == ChangeRecord;
    const int changedId = change ? m_changedId : 0;
    const TimesheetDay landing{WorkerId, shift, identity.date};

    // Checked and written under the identity's lock; the messages wait until
    // the transaction has ended.
    enum class Outcome { Written, Duplicate, Gone, Changed };
    Outcome outcome = Outcome::Written;
    int newId = 0;
    int pendingKey = 0;
    {
        db::Transaction transaction(db);
        entry::lockRecordIdentity(db, identity);
        std::vector<TimesheetDay> days{landing};
        if (change) {
            // The day the record leaves, as the database has it now.
            const std::optional<LockedRecord> left = lockRecord(db, changedId);
            if (!left)
                outcome = Outcome::Gone;
            else if (left->version != m_version)
                outcome = Outcome::Changed;
            else
                days.push_back(left->day);
        }
        if (outcome == Outcome::Written && entry::countRecords(db, identity, changedId) > 0)
            outcome = Outcome::Duplicate;
        if (outcome == Outcome::Written) {
            if (change) {
                SmenaIU.setSql(QStringLiteral(
                    "update accounts_dep.SMENA set w_id=:w_id, i_id=:i_id, o_id=:o_id, "
                    "cena=:cena, kol_vo=:kol_vo, brak=:brak, data=:data, smena=:smena, "
                    "color=:color, time=:hours, vvod=:vvod, prize=:prize, id_doc=:id_doc, "
                    "id_doc_item=:id_doc_item, f_gds_qty_use=:f_gds_qty_use, "
                    "id_gds_use=:id_gds_use, id_cons_use=:id_cons_use where id=:id"));
                SmenaIU.setParam(QStringLiteral("id"), changedId);
            }
            // The same values for the insert and the update; an update keeps `ok`.
            const auto bind = [&](auto &statement) {
                statement.setParam(QStringLiteral("w_id"), WorkerId);
                statement.setParam(QStringLiteral("i_id"), ProductId);
                statement.setParam(QStringLiteral("o_id"), OperationId);
                statement.setDecimal(QStringLiteral("cena"), core::roundHalfEven(FinalPrice, 4), 4);
                statement.setParam(QStringLiteral("kol_vo"), digits(Edit3));
                statement.setParam(QStringLiteral("brak"), digits(Edit4));
                statement.setParam(QStringLiteral("data"), identity.date);
                statement.setParam(QStringLiteral("smena"), shift);
                statement.setParam(QStringLiteral("color"), identity.colour);
                statement.setParam(QStringLiteral("hours"), digits(Edit6));
                statement.setParam(QStringLiteral("vvod"), QDate::currentDate());
                statement.setParam(QStringLiteral("prize"), 0);
                for (const char *zero :
                     {"id_doc", "id_doc_item", "f_gds_qty_use", "id_gds_use", "id_cons_use"})
                    statement.setParam(QString::fromLatin1(zero), 0);
            };
            if (change) {
                bind(SmenaIU);
                SmenaIU.exec();
                pendingKey = drawPendingKey(db);
            } else {
                ins_smena->close();
                bind(*ins_smena);
                ins_smena->setParam(QStringLiteral("ok"), QStringLiteral("no"));
                ins_smena->open();
                newId = ins_smena->integer(QStringLiteral("cur_id"));
                ins_smena->close();
                pendingKey = newId;
            }
            recomputeDays(db, days);
            transaction.commit();
        }
    }
    if (outcome == Outcome::Duplicate) {
        widgets::Messages::error(kErrorTitle,
                                 QStringLiteral("Позиция с такими параметрами уже заведена!"));
        return;
    }
    if (outcome == Outcome::Gone) {
        widgets::Messages::error(
            kErrorTitle, QStringLiteral("Позиция не найдена: её удалили на другом рабочем месте."));
        return;
    }
    if (outcome == Outcome::Changed) {
        widgets::Messages::error(kErrorTitle, entry::changedMeanwhileMessage());
        // Opened again from the sheet, the record shows what the other workstation wrote.
        shiftRecords->refresh();
        return;
    }

    // Written: lock the entry first, so that nothing failing below lets the
    // same showing write the record twice.
    Colour = identity.colour;
    if (!change)
        RecordId = newId;
    PendingKey = pendingKey;
    setEntryEnabled(false);
    Button3->setEnabled(false);
    Button4->setEnabled(false);

    shiftRecords->refresh();
    for (db::Dataset *ds : {m_dm->H_Tabel_1, m_dm->H_Tabel_2, m_dm->H_Tabel_3})
        ds->close();
    reopenPerson();
    DBGrid1->setEnabled(true);
    CheckBox1->setEnabled(true);
}

void RecordEditorDialog::reopenPerson()
{
    person->close();
    person->setParam(QStringLiteral("s_id"), PendingKey);
    person->open();
}

bool RecordEditorDialog::CheckBox1MouseDown()
{
    if (digits(Edit6) > 0)
        return false;
    CheckBox1->setChecked(false);
    widgets::Messages::error(kErrorTitle, QStringLiteral("Время должно быть больше 0"));
    return true;
}

void RecordEditorDialog::CheckBox1Click()
{
    // Reached from the keyboard; the mouse press has been checked already.
    if (CheckBox1->isChecked())
        CheckBox1MouseDown();
}

void RecordEditorDialog::Button5Click()
{
    const std::optional<PickedWorker> helper =
        m_program->Form5->pick(WorkerListDialog::Purpose::Helper);
    if (!helper)
        return;
    HelperWorkerId = helper->id;
    HelperHours = helper->hours;
    HelperRate =
        core::helperRate(FinalPrice, Edit3->text().trimmed().toDouble(),
                         Edit4->text().trimmed().toDouble(), Edit6->text().trimmed().toDouble());
    person->close();
    entry::holdPendingKey(m_dm->ADO_DB, entry::PendingRows::Helpers, PendingKey);
    ins_person.setParam(QStringLiteral("id_smena"), PendingKey);
    ins_person.setParam(QStringLiteral("id_person"), HelperWorkerId);
    ins_person.setDecimal(QStringLiteral("f_count"), HelperRate, 2);
    ins_person.setDecimal(QStringLiteral("f_time"), HelperHours, 6);
    ins_person.setParam(QStringLiteral("type"), 1);
    ins_person.exec();
    reopenPerson();
}

void RecordEditorDialog::Button7Click()
{
    if (!person->isOpen() || person->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?")))
        return;
    SmenaIU.setSql(QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id=:id"));
    SmenaIU.setParam(QStringLiteral("id"), person->integer(QStringLiteral("pt_id")));
    SmenaIU.exec();
    reopenPerson();
}

void RecordEditorDialog::Button6Click()
{
    saveHelpers(false);
}

void RecordEditorDialog::saveHelpers(bool keepOpen)
{
    if (person->isOpen() && !person->isEmpty()) {
        QSqlDatabase db = m_dm->ADO_DB;
        const int shift = m_program->Form1->CurSmena;
        const QDate date = DTimeP->date();
        std::vector<TimesheetDay> days;
        {
            db::Transaction transaction(db);
            for (int row = 0; row < person->recordCount(); ++row) {
                const int helper = person->value(row, QStringLiteral("id")).toInt();
                // The helper's amount (hours x rate) is the unit price of one piece.
                SmenaIU.setSql(QStringLiteral(
                    "insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                    "smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, "
                    "id_gds_use, id_cons_use) values(:w_id, :i_id, :o_id, :cena, :kol_vo, :brak, "
                    ":data, :smena, :color, :hours, now(), :ok, :prize, :id_doc, :id_doc_item, "
                    ":f_gds_qty_use, :id_gds_use, :id_cons_use)"));
                SmenaIU.setParam(QStringLiteral("w_id"), helper);
                SmenaIU.setParam(QStringLiteral("i_id"), ProductId);
                SmenaIU.setParam(QStringLiteral("o_id"), core::kHelperShareOperation);
                SmenaIU.setParam(QStringLiteral("cena"),
                                 person->value(row, QStringLiteral("f_count")).toString());
                SmenaIU.setParam(QStringLiteral("kol_vo"), 1);
                SmenaIU.setParam(QStringLiteral("brak"), 0);
                SmenaIU.setParam(QStringLiteral("data"), date);
                SmenaIU.setParam(QStringLiteral("smena"), shift);
                SmenaIU.setParam(QStringLiteral("color"), Colour);
                SmenaIU.setParam(
                    QStringLiteral("hours"),
                    qRound(person->value(row, QStringLiteral("f_time")).toString().toDouble()));
                SmenaIU.setParam(QStringLiteral("ok"), QStringLiteral("no"));
                SmenaIU.setParam(QStringLiteral("prize"), 0);
                for (const char *zero :
                     {"id_doc", "id_doc_item", "f_gds_qty_use", "id_gds_use", "id_cons_use"})
                    SmenaIU.setParam(QString::fromLatin1(zero), 0);
                SmenaIU.exec();

                SmenaIU.setSql(QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id=:id"));
                SmenaIU.setParam(QStringLiteral("id"),
                                 person->value(row, QStringLiteral("pt_id")).toInt());
                SmenaIU.exec();
                days.push_back({helper, shift, date});
            }
            // The helpers' hours count in their own timesheet days, as a
            // month rebuild would count them.
            recomputeDays(db, days);
            transaction.commit();
        }
        entry::releasePendingKey(db, entry::PendingRows::Helpers, PendingKey);
        // The entry opens again, its "..." buttons excepted.
        setEntryEnabled(true);
        person->close();
        setHelperPanelEnabled(false);
        m_program->Form1->CurQuery->refresh();
    }
    if (!keepOpen)
        accept();
}

void RecordEditorDialog::discardPendingHelpers()
{
    if (PendingKey == 0)
        return;
    m_dm->DelSmena.setSql(
        QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id_smena=:id_smena"));
    m_dm->DelSmena.setParam(QStringLiteral("id_smena"), PendingKey);
    m_dm->DelSmena.exec();
    entry::releasePendingKey(m_dm->ADO_DB, entry::PendingRows::Helpers, PendingKey);
}

void RecordEditorDialog::Button8Click()
{
    if (person->isOpen() && !person->isEmpty()) {
        if (widgets::Messages::question(
                QStringLiteral("Удаление"),
                QStringLiteral("Данные о подсобных рабочих не сохранены. Сохранить?"),
                widgets::Messages::Icon::Warning))
            saveHelpers(true);
        else
            discardPendingHelpers(); // nothing would ever read them again
    }
    clearForNewRecord();
    WorkerId = 0;
    OperationId = 0;
    ProductId = 0;
    Colour = 0;
    FinalPrice = 0;
    HelperWorkerId = 0;
    HelperHours = 0;
    HelperRate = 0;
    FormActivate();
}

void RecordEditorDialog::FormClose()
{
    discardPendingHelpers();
    PendingKey = 0;
    person->close();
}

bool RecordEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                if (watched == Edit1)
                    widgets::guarded([this] { Button3Click(); });
                else if (watched == Edit2)
                    widgets::guarded([this] { Button4Click(); });
            }
            break;
        case QEvent::MouseButtonPress:
            if (watched == CheckBox1 &&
                static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // A refused box takes no click.
                bool refused = false;
                widgets::guarded([this, &refused] { refused = CheckBox1MouseDown(); });
                if (refused)
                    return true;
            }
            break;
        case QEvent::FocusOut: {
            // Leaving the box for another control, not the window losing the focus.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (!isVisible() || reason == Qt::ActiveWindowFocusReason ||
                reason == Qt::PopupFocusReason)
                break;
            if (watched == Edit3)
                widgets::guarded([this] { Edit3Exit(); });
            else if (watched == Edit6)
                widgets::guarded([this] { Edit6Exit(); });
            break;
        }
        default:
            break;
    }
    return widgets::Form::eventFilter(watched, event);
}
