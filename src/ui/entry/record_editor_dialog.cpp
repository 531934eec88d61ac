/*
 * Edits one production record of a daily sheet and then the helper workers attached to it. A
 * showing starts in showForNew or showForRecord, which fill the boxes, the mode and the sheet day
 * and then run the modal loop through runShowing. saveRecord validates the boxes through
 * recordFromForm and writes through the record store. It then locks the entry and opens the helper
 * panel on the pending key that the write returned. Helpers are added and removed as pending rows
 * under that key and become records in saveHelpers. Every close discards pending rows still held,
 * and each write asks the sheet to refresh through the callback.
 */
#include "ui/entry/record_editor_dialog.h"

#include "core/decimal.h"
#include "core/entry_limits.h"
#include "core/number_format.h"
#include "core/operation_description.h"
#include "core/pricing.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/row_version.h"
#include "ui/reference/operation_list_dialog.h"
#include "ui/reference/worker_list_dialog.h"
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

namespace {

const QString kErrorTitle = QStringLiteral("Ошибка");

// The description is upper-cased before the search, so any letter case of the word matches. Only
// operations matched here open, and require, the colour box.
bool isPainting(const QString &description)
{
    return description.toUpper().contains(QStringLiteral("КРАСКА"));
}

// Reads a box as a whole number after trimming. QString::toInt gives 0 for empty or unparsable
// text, so an empty colour box yields colour 0 and an empty time yields 0 hours.
int digits(const QLineEdit *edit)
{
    return edit->text().trimmed().toInt();
}

} // namespace

// The store, the database and both picker dialogs are held by reference and must outlive this
// dialog. Widgets are built first, then every slot is wired; all of them except the helper-box
// toggle and Выход run inside widgets::guard.
RecordEditorDialog::RecordEditorDialog(db::RecordStore &records, db::Database &database,
                                       WorkerListDialog &workers, OperationListDialog &operations,
                                       QWidget *parent)
    : widgets::Form(parent)
    , m_records(records)
    , m_database(database)
    , m_workers(workers)
    , m_operations(operations)
{
    setObjectName(QStringLiteral("TForm11"));
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));

    // The pending-helpers dataset is obtained once and reused by every showing. It is only closed
    // and reopened with a new s_id parameter, never replaced.
    m_helpers = m_records.pendingHelpers(this);

    // The entry group: worker and operation, then the figures of the record.
    m_workerEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit1"));
    m_workerEdit->setMinimumWidth(240);
    m_workerButton = widgets::makePickerButton(QStringLiteral("Button3"));
    m_operationEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit2"));
    m_operationEdit->setMinimumWidth(340);
    m_operationButton = widgets::makePickerButton(QStringLiteral("Button4"));

    m_quantityEdit = widgets::makeDigitsEdit(QStringLiteral("Edit3"));
    m_hoursEdit = widgets::makeDigitsEdit(QStringLiteral("Edit6"), QStringLiteral("0"));
    m_colourEdit = widgets::makeDigitsEdit(QStringLiteral("Edit5"));
    m_colourLabel = widgets::makeLabel(QStringLiteral("Цвет"));
    m_colourLabel->setObjectName(QStringLiteral("Label6"));
    m_colourLabel->setBuddy(m_colourEdit);
    m_dateEdit = widgets::makeDatePicker(QStringLiteral("DTimeP"));
    m_rejectsEdit = widgets::makeDigitsEdit(QStringLiteral("Edit4"), QStringLiteral("0"));
    m_basePriceEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit8"));
    m_finalPriceEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit7"));
    m_sumEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit9"));

    m_entryGroup = widgets::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    m_entryGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto *entry = new QVBoxLayout(m_entryGroup);
    auto *first = new QHBoxLayout;
    first->addWidget(widgets::makeLabel(QStringLiteral("ФИО")));
    first->addWidget(m_workerEdit, 2);
    first->addWidget(m_workerButton);
    first->addSpacing(12);
    first->addWidget(widgets::makeLabel(QStringLiteral("Операция")));
    first->addWidget(m_operationEdit, 3);
    first->addWidget(m_operationButton);
    entry->addLayout(first);

    auto *second = new QGridLayout;
    int position = 0;
    // Each call puts the label in row 0 and the field in row 1 of the next column, so the eight
    // fields appear left to right in the order of the calls below.
    auto addField = [second, &position](QWidget *label, QWidget *field) {
        second->addWidget(label, 0, position);
        second->addWidget(field, 1, position);
        ++position;
    };
    addField(widgets::makeLabel(QStringLiteral("Кол-во")), m_quantityEdit);
    addField(widgets::makeLabel(QStringLiteral("Время")), m_hoursEdit);
    addField(m_colourLabel, m_colourEdit);
    addField(widgets::makeLabel(QStringLiteral("Дата")), m_dateEdit);
    addField(widgets::makeLabel(QStringLiteral("Брак")), m_rejectsEdit);
    addField(widgets::makeLabel(QStringLiteral("Цена база")), m_basePriceEdit);
    addField(widgets::makeLabel(QStringLiteral("Цена итог")), m_finalPriceEdit);
    addField(widgets::makeLabel(QStringLiteral("Сумма")), m_sumEdit);
    entry->addLayout(second);

    // The helper workers panel starts disabled; a written record enables it.
    m_helpersGrid = new widgets::DataGrid;
    m_helpersGrid->setObjectName(QStringLiteral("DBGrid1"));
    const Qt::Alignment centre = Qt::AlignCenter;
    models::GridColumn hours =
        widgets::column(QStringLiteral("f_time"), QStringLiteral("Время (ч.)"), centre);
    hours.displayFormat = QStringLiteral("0.######");
    models::GridColumn amount = widgets::column(
        QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"), Qt::AlignRight | Qt::AlignVCenter);
    amount.displayFormat = QStringLiteral("0.######");
    m_helpersGrid->setColumns(
        {widgets::column(QStringLiteral("fio"), QStringLiteral("ФИО"), centre),
         widgets::column(QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность"), centre),
         hours, amount});
    m_helpersGrid->setTitlesBold(true);
    m_helpersGrid->setDataset(m_helpers);
    m_helpersGrid->setMinimumHeight(180);
    // The grid stays off until saveRecord has written a record, because pending helpers need the
    // key that write returns.
    m_helpersGrid->setEnabled(false);

    m_helpersBox = widgets::makeCheckBox(QStringLiteral("CheckBox1"),
                                         QStringLiteral("Подсобные рабочие"), true);
    m_addHelperButton = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    m_removeHelperButton =
        widgets::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    m_saveHelpersButton =
        widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Сохранить"));
    m_helpersBox->setEnabled(false);
    m_addHelperButton->setEnabled(false);
    m_removeHelperButton->setEnabled(false);
    m_saveHelpersButton->setEnabled(false);

    auto *panel = new QVBoxLayout;
    panel->addWidget(m_helpersBox);
    panel->addWidget(m_addHelperButton);
    panel->addWidget(m_removeHelperButton);
    panel->addWidget(m_saveHelpersButton);
    panel->addStretch();
    auto *helpers = new QHBoxLayout;
    helpers->addWidget(m_helpersGrid, 1);
    helpers->addLayout(panel);

    m_writeButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Запись"));
    m_writeButton->setDefault(true);
    m_newButton = widgets::makeButton(QStringLiteral("Button8"), QStringLiteral("Новый"));
    m_exitButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_writeButton);
    buttons->addWidget(m_newButton);
    buttons->addStretch();
    buttons->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_entryGroup);
    layout->addLayout(helpers);
    layout->addLayout(buttons);

    // Chains the typed figures so that Tab moves from quantity to time, colour, date and rejects
    // in that order.
    setTabOrder(m_quantityEdit, m_hoursEdit);
    setTabOrder(m_hoursEdit, m_colourEdit);
    setTabOrder(m_colourEdit, m_dateEdit);
    setTabOrder(m_dateEdit, m_rejectsEdit);

    // Clicks on the read-only boxes open their pickers; leaving the quantity
    // or the time recomputes; the helper box is checked on the mouse press.
    for (QWidget *w :
         {static_cast<QWidget *>(m_workerEdit), static_cast<QWidget *>(m_operationEdit),
          static_cast<QWidget *>(m_quantityEdit), static_cast<QWidget *>(m_hoursEdit),
          static_cast<QWidget *>(m_helpersBox)})
        w->installEventFilter(this);

    using widgets::guard;
    // Each activation of the form reopens the entry and locks the helper panel again through
    // activate.
    connect(this, &widgets::Form::activated, this, guard([this] { activate(); }));
    connect(m_writeButton, &QPushButton::clicked, this, guard([this] { saveRecord(); }));
    connect(m_newButton, &QPushButton::clicked, this, guard([this] { startNewRecord(); }));
    connect(m_workerButton, &QPushButton::clicked, this, guard([this] { pickWorker(); }));
    connect(m_operationButton, &QPushButton::clicked, this, guard([this] { pickOperation(); }));
    connect(m_helpersBox, &QCheckBox::clicked, this, guard([this] { checkHelpersBox(); }));
    // Whenever the box changes state, the grid and its three buttons follow it together. This
    // includes the setChecked(false) calls in activate and refuseHelpersWithoutTime, so unchecking
    // there also locks the buttons.
    connect(m_helpersBox, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w :
             {static_cast<QWidget *>(m_addHelperButton),
              static_cast<QWidget *>(m_saveHelpersButton),
              static_cast<QWidget *>(m_removeHelperButton), static_cast<QWidget *>(m_helpersGrid)})
            w->setEnabled(on);
    });
    connect(m_addHelperButton, &QPushButton::clicked, this, guard([this] { addHelper(); }));
    connect(m_removeHelperButton, &QPushButton::clicked, this, guard([this] { removeHelper(); }));
    connect(m_saveHelpersButton, &QPushButton::clicked, this,
            guard([this] { saveHelpersAndClose(); }));
    // Выход only rejects; the finished handler below then discards any pending helpers.
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    // Every way out (Выход, Esc, the close box, the close after saving).
    connect(this, &QDialog::finished, this, guard([this] { discardOnClose(); }));
    // The size is fixed to the layout's hint once every widget is in place.
    setFixedSize(sizeHint());
}

bool RecordEditorDialog::runShowing()
{
    // Cleared before exec so that the return value reports only this showing; saveRecord and
    // saveHelpers set it.
    m_wroteSomething = false;
    exec();
    return m_wroteSomething;
}

void RecordEditorDialog::refreshSheet()
{
    // Does nothing until a callback has been set with setSheetRefresh.
    if (m_sheetRefresh)
        m_sheetRefresh();
}

bool RecordEditorDialog::showForNew(const SheetDay &day)
{
    m_day = day;
    // With 0 the operation picker starts on the first operation rather than on a listed record's
    // own operation.
    m_listedOperationId = 0;
    // The date is set here because clearForNewRecord leaves the date box alone.
    m_dateEdit->setDate(day.date);
    clearForNewRecord();
    return runShowing();
}

// Resets the boxes, the mode and the keys but leaves the worker, operation and product ids and the
// price; startNewRecord zeroes those itself. A pending key of 0 makes discardPendingHelpers a
// no-op.
void RecordEditorDialog::clearForNewRecord()
{
    for (QLineEdit *e : {m_workerEdit, m_operationEdit, m_quantityEdit, m_colourEdit})
        e->clear();
    m_rejectsEdit->setText(QStringLiteral("0"));
    m_hoursEdit->setText(QStringLiteral("0"));
    m_helpers->close();
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));
    m_mode = Mode::NewRecord;
    m_recordId = 0;
    m_pendingKey = 0;
}

// Fills every box from the listed record and keeps its ids, so that a change or copy can be
// written without picking again.
bool RecordEditorDialog::showForRecord(const db::ListedRecord &record, Mode mode,
                                       const SheetDay &day)
{
    m_day = day;
    m_listedOperationId = record.operationId;
    setWindowTitle(QStringLiteral("Изменение данных о позиции (11)"));
    m_mode = mode;
    m_finalPrice = record.price;
    m_finalPriceEdit->setText(core::plainNumber(core::roundHalfEven(m_finalPrice, 4)));
    // The sum is quantity times price, rounded half-even to 4 places: 12 × 3.14159 = 37.69908 is
    // shown as 37.6991.
    m_sumEdit->setText(core::plainNumber(core::roundHalfEven(record.quantity * m_finalPrice, 4)));
    m_dateEdit->setDate(record.date);
    m_workerEdit->setText(record.workerName);
    m_operationEdit->setText(
        core::operationDescription(record.productMark, record.operationKind, record.productKind));
    m_quantityEdit->setText(record.quantityText);
    m_rejectsEdit->setText(record.rejectsText);
    m_workerId = record.workerId;
    m_productId = record.productId;
    m_operationId = record.operationId;
    m_hoursEdit->setText(QString::number(record.hours));
    // The same painting test as isPainting, applied here to the operation kind rather than to the
    // composed description.
    const bool painting = record.operationKind.toUpper().contains(QStringLiteral("КРАСКА"));
    if (painting)
        m_colourEdit->setText(record.colourText);
    else
        m_colourEdit->clear();
    m_colourEdit->setEnabled(painting);
    m_colourLabel->setEnabled(painting);
    m_pendingKey = 0;
    // Only a change remembers which row it overwrites; a copy is inserted as a new row, so its id
    // stays 0.
    m_changedId = mode == Mode::ChangeRecord ? record.id : 0;
    m_version.clear();
    // The row's version provided it is still what the sheet shows: a sheet
    // read before another workstation's change refuses the write too.
    if (mode == Mode::ChangeRecord)
        m_version = m_records.versionOf(record);
    const bool wrote = runShowing();
    // After a copy the mode returns to None, so mode() stops reporting a copy once the window has
    // closed.
    if (mode == Mode::CopyRecord)
        m_mode = Mode::None;
    return wrote;
}

// The "..." buttons are not in this list; callers switch them separately. That lets saveHelpers
// reopen the entry while they stay off.
void RecordEditorDialog::setEntryEnabled(bool enabled)
{
    for (QWidget *w :
         {static_cast<QWidget *>(m_workerEdit), static_cast<QWidget *>(m_operationEdit),
          static_cast<QWidget *>(m_quantityEdit), static_cast<QWidget *>(m_rejectsEdit),
          static_cast<QWidget *>(m_hoursEdit), static_cast<QWidget *>(m_finalPriceEdit),
          static_cast<QWidget *>(m_basePriceEdit), static_cast<QWidget *>(m_sumEdit),
          static_cast<QWidget *>(m_dateEdit), static_cast<QWidget *>(m_writeButton)})
        w->setEnabled(enabled);
    // The colour is open with the entry; the operation picker's colour rule
    // closes it for other operations.
    m_colourEdit->setEnabled(enabled);
}

void RecordEditorDialog::setHelperPanelEnabled(bool enabled)
{
    for (QWidget *w :
         {static_cast<QWidget *>(m_helpersGrid), static_cast<QWidget *>(m_helpersBox),
          static_cast<QWidget *>(m_addHelperButton), static_cast<QWidget *>(m_saveHelpersButton),
          static_cast<QWidget *>(m_removeHelperButton)})
        w->setEnabled(enabled);
}

void RecordEditorDialog::activate()
{
    setEntryEnabled(true);
    // The label follows the colour box, which setEntryEnabled has just opened whatever the
    // operation.
    m_colourLabel->setEnabled(m_colourEdit->isEnabled());
    m_workerButton->setEnabled(true);
    m_operationButton->setEnabled(true);
    m_helpersBox->setChecked(false);
    setHelperPanelEnabled(false);
    // The focus starts on the worker picker, the first thing a new record needs.
    m_workerButton->setFocus();
    // Helpers left by an editing that never ended, at any workstation.
    m_records.removeAbandonedHelpers();
}

// The colour of a non-painting operation is cleared as well as disabled. recordFromForm writes
// digits(m_colourEdit), so an old colour would otherwise be stored.
void RecordEditorDialog::applyColourRule()
{
    const bool painting = isPainting(m_operationEdit->text());
    if (!painting)
        m_colourEdit->clear();
    m_colourEdit->setEnabled(painting);
    m_colourLabel->setEnabled(painting);
}

// Empty quantity or time boxes become "0" first, so the sum below never parses an empty text.
void RecordEditorDialog::recompute()
{
    if (m_hoursEdit->text().isEmpty())
        m_hoursEdit->setText(QStringLiteral("0"));
    if (m_quantityEdit->text().isEmpty())
        m_quantityEdit->setText(QStringLiteral("0"));
    // The final price comes from m_finalPrice. The base price comes from whatever row the Oper
    // dataset is on, or 0 when that dataset is closed or empty.
    m_finalPriceEdit->setText(core::plainNumber(core::roundHalfEven(m_finalPrice, 4)));
    // The base price of the row the operations list was left on.
    const db::Dataset *oper = m_database.Oper;
    const double base =
        oper->isOpen() && !oper->isEmpty() ? oper->number(QStringLiteral("cena")) : 0.0;
    m_basePriceEdit->setText(core::plainNumber(core::roundHalfEven(base, 4)));
    const double quantity = m_quantityEdit->text().trimmed().toDouble();
    // Quantity 5 at a final price of 2.5 shows a sum of 12.5.
    m_sumEdit->setText(core::plainNumber(core::roundHalfEven(quantity * m_finalPrice, 4)));
}

void RecordEditorDialog::pickWorker()
{
    const std::optional<PickedWorker> worker = m_workers.pick(WorkerListDialog::Purpose::Record);
    // A cancelled pick leaves both the name and the id unchanged.
    if (!worker)
        return;
    m_workerEdit->setText(worker->name);
    m_workerId = worker->id;
}

void RecordEditorDialog::pickOperation()
{
    // A new record starts on the first operation; a changed or copied one on its own.
    const bool fromRecord = m_mode == Mode::ChangeRecord || m_mode == Mode::CopyRecord;
    const std::optional<PickedOperation> operation =
        m_operations.pick(fromRecord ? m_listedOperationId : 0, m_day.dayOff, m_day.shift);
    if (operation) {
        m_productId = operation->productId;
        m_operationId = operation->operationId;
        m_finalPrice = operation->finalPrice;
        m_operationEdit->setText(operation->description);
    }
    // On a cancel too: the base price follows the row the list was left on.
    applyColourRule();
    recompute();
}

// Checks worker, operation, quantity and rejects first. The colour is required only for painting
// operations, and the time is checked last.
QLineEdit *RecordEditorDialog::firstEmptyField() const
{
    for (QLineEdit *e : {m_workerEdit, m_operationEdit, m_quantityEdit, m_rejectsEdit}) {
        if (e->text().trimmed().isEmpty())
            return e;
    }
    if (isPainting(m_operationEdit->text()) && m_colourEdit->text().trimmed().isEmpty())
        return m_colourEdit;
    if (m_hoursEdit->text().trimmed().isEmpty())
        return m_hoursEdit;
    return nullptr;
}

std::optional<db::ProductionRecord> RecordEditorDialog::recordFromForm()
{
    // The refusals run in order: empty boxes, then rejects against quantity, then production
    // limits. Each refusal shows a single message and returns nothing.
    if (firstEmptyField()) {
        widgets::Messages::error(kErrorTitle, QStringLiteral("Все поля должны быть заполнены!"));
        return std::nullopt;
    }
    // Compared as whole numbers: 5 rejects out of 3 pieces is refused, while equal counts pass.
    if (digits(m_rejectsEdit) > digits(m_quantityEdit)) {
        widgets::Messages::error(kErrorTitle, QStringLiteral("Брак больше количества!"));
        m_rejectsEdit->setFocus();
        return std::nullopt;
    }
    // The price as written: rounded to 4 places.
    const std::optional<core::Decimal> price =
        core::Decimal::parse(QString::number(core::roundHalfEven(m_finalPrice, 4), 'f', 4));
    const core::Excess excess =
        price ? core::productionExcess(digits(m_quantityEdit), digits(m_hoursEdit), *price)
              : core::Excess::Amount;
    if (excess != core::Excess::None) {
        widgets::Messages::error(kErrorTitle, core::excessMessage(excess));
        (excess == core::Excess::Hours ? m_hoursEdit : m_quantityEdit)->setFocus();
        return std::nullopt;
    }
    // The shift comes from the sheet day rather than from any box. The colour is 0 when its box is
    // empty.
    return db::ProductionRecord{m_workerId,
                                m_productId,
                                m_operationId,
                                m_finalPrice,
                                digits(m_quantityEdit),
                                digits(m_rejectsEdit),
                                m_dateEdit->date(),
                                m_day.shift,
                                digits(m_colourEdit),
                                digits(m_hoursEdit)};
}

void RecordEditorDialog::saveRecord()
{
    // Zeroed first, so a refused save leaves no colour behind for saveHelpers to use.
    m_colour = 0;
    const std::optional<db::ProductionRecord> record = recordFromForm();
    if (!record)
        return;
    // Only a change passes the id and version to compare; new records and copies are inserted.
    const bool change = m_mode == Mode::ChangeRecord;
    std::optional<db::RecordStore::ChangedRecord> changed;
    if (change)
        changed = db::RecordStore::ChangedRecord{m_changedId, m_version};
    // Checked and written under the identity's lock; the messages wait until
    // the transaction has ended.
    const db::RecordStore::WriteResult written = m_records.write(*record, changed);
    switch (written.outcome) {
        case db::RecordStore::WriteOutcome::Duplicate:
            widgets::Messages::error(kErrorTitle,
                                     QStringLiteral("Позиция с такими параметрами уже заведена!"));
            return;
        case db::RecordStore::WriteOutcome::Gone:
            widgets::Messages::error(
                kErrorTitle,
                QStringLiteral("Позиция не найдена: её удалили на другом рабочем месте."));
            return;
        case db::RecordStore::WriteOutcome::ChangedMeanwhile:
            // The refresh lets the sheet show the other workstation's values before the record is
            // opened again.
            widgets::Messages::error(kErrorTitle, db::changedMeanwhileMessage());
            // Opened again from the sheet, the record shows what the other workstation wrote.
            refreshSheet();
            return;
        case db::RecordStore::WriteOutcome::Written:
            break;
    }

    // Written: lock the entry first, so that nothing failing below lets the
    // same showing write the record twice.
    m_wroteSomething = true;
    // The colour is kept for saveHelpers, which writes it with the helpers' records.
    m_colour = record->colour;
    // Only an insert takes the returned id; a change keeps the row it was opened on.
    if (!change)
        m_recordId = written.recordId;
    // Helper rows added from now on are keyed by this value, and so are their discarding and
    // saving.
    m_pendingKey = written.pendingKey;
    setEntryEnabled(false);
    m_workerButton->setEnabled(false);
    m_operationButton->setEnabled(false);

    refreshSheet();
    for (db::Dataset *ds : {m_database.H_Tabel_1, m_database.H_Tabel_2, m_database.H_Tabel_3})
        ds->close();
    // Reopens the helper list under the new pending key.
    reopenHelpers();
    // Only the grid and the box open here; the three buttons wait until the box is checked and its
    // toggled handler enables them.
    m_helpersGrid->setEnabled(true);
    m_helpersBox->setEnabled(true);
}

void RecordEditorDialog::reopenHelpers()
{
    // The parameter is changed only while the dataset is closed, then reopened, so the grid shows
    // the rows of the current key.
    m_helpers->close();
    m_helpers->setParam(QStringLiteral("s_id"), m_pendingKey);
    m_helpers->open();
}

bool RecordEditorDialog::refuseHelpersWithoutTime()
{
    // A time of 0, which includes an empty box, refuses helpers. Unchecking the box also locks the
    // helper buttons through its toggled handler.
    if (digits(m_hoursEdit) > 0)
        return false;
    m_helpersBox->setChecked(false);
    widgets::Messages::error(kErrorTitle, QStringLiteral("Время должно быть больше 0"));
    return true;
}

void RecordEditorDialog::checkHelpersBox()
{
    // Reached from the keyboard; the mouse press has been checked already.
    if (m_helpersBox->isChecked())
        refuseHelpersWithoutTime();
}

void RecordEditorDialog::addHelper()
{
    const std::optional<PickedWorker> helper = m_workers.pick(WorkerListDialog::Purpose::Helper);
    if (!helper)
        return;
    m_helperWorkerId = helper->id;
    m_helperHours = helper->hours;
    // The rate is derived from the final price and the quantity, rejects and time boxes read as
    // decimals, then stored with the pending row.
    m_helperRate = core::helperRate(m_finalPrice, m_quantityEdit->text().trimmed().toDouble(),
                                    m_rejectsEdit->text().trimmed().toDouble(),
                                    m_hoursEdit->text().trimmed().toDouble());
    // Closed before the insert and reopened after it, so the grid shows the new row.
    m_helpers->close();
    m_records.addPendingHelper(m_pendingKey, m_helperWorkerId, m_helperRate, m_helperHours);
    reopenHelpers();
}

void RecordEditorDialog::removeHelper()
{
    // Nothing to remove when the list is closed or empty.
    if (!m_helpers->isOpen() || m_helpers->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?")))
        return;
    // Removes the pending row the grid is on, found by its pt_id.
    m_records.removePendingHelper(m_helpers->integer(QStringLiteral("pt_id")));
    reopenHelpers();
}

void RecordEditorDialog::saveHelpersAndClose()
{
    saveHelpers(false);
}

void RecordEditorDialog::saveHelpers(bool keepOpen)
{
    // With no pending helpers nothing is written; when keepOpen is false the window still closes.
    if (m_helpers->isOpen() && !m_helpers->isEmpty()) {
        m_records.saveHelpers(*m_helpers, m_pendingKey, m_productId, m_dateEdit->date(),
                              m_day.shift, m_colour);
        m_wroteSomething = true;
        // The entry opens again, its "..." buttons excepted.
        setEntryEnabled(true);
        m_helpers->close();
        setHelperPanelEnabled(false);
        refreshSheet();
    }
    if (!keepOpen)
        accept();
}

void RecordEditorDialog::discardPendingHelpers()
{
    // Key 0 means no record has been written in this editing, so no pending rows exist.
    if (m_pendingKey == 0)
        return;
    m_records.discardPendingHelpers(m_pendingKey);
}

void RecordEditorDialog::startNewRecord()
{
    // Pending helpers are settled before clearForNewRecord sets the key to 0. saveHelpers(true)
    // keeps the window open for the next record.
    if (m_helpers->isOpen() && !m_helpers->isEmpty()) {
        if (widgets::Messages::question(
                QStringLiteral("Удаление"),
                QStringLiteral("Данные о подсобных рабочих не сохранены. Сохранить?"),
                widgets::Messages::Icon::Warning))
            saveHelpers(true);
        else
            discardPendingHelpers(); // nothing would ever read them again
    }
    clearForNewRecord();
    m_workerId = 0;
    m_operationId = 0;
    m_productId = 0;
    m_colour = 0;
    m_finalPrice = 0;
    m_helperWorkerId = 0;
    m_helperHours = 0;
    m_helperRate = 0;
    // activate reopens the entry, turns the pickers back on and locks the helper panel for the
    // fresh record.
    activate();
}

void RecordEditorDialog::discardOnClose()
{
    discardPendingHelpers();
    // Zeroing the key after discarding makes any later discard a no-op.
    m_pendingKey = 0;
    m_helpers->close();
}

// Returns true only for a refused press on the helper box; every other event goes on to the base
// filter as well.
bool RecordEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // The read-only boxes carry no clicked signal, so their pickers are opened here
                // and wrapped in widgets::guarded by hand.
                if (watched == m_workerEdit)
                    widgets::guarded([this] { pickWorker(); });
                else if (watched == m_operationEdit)
                    widgets::guarded([this] { pickOperation(); });
            }
            break;
        case QEvent::MouseButtonPress:
            if (watched == m_helpersBox &&
                static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // A refused box takes no click.
                bool refused = false;
                widgets::guarded([this, &refused] { refused = refuseHelpersWithoutTime(); });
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
            // Only quantity and time recompute on leaving; a hidden window does not.
            if (watched == m_quantityEdit || watched == m_hoursEdit)
                widgets::guarded([this] { recompute(); });
            break;
        }
        default:
            break;
    }
    return widgets::Form::eventFilter(watched, event);
}
