// The production record editor: prices, the checks of "Запись", the timesheet
// day, the helper workers of a record and two workstations writing at once.
#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/pending_rows.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/other_session.h"
#include "support/pages_operations.h"
#include "support/pages_reference.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/reference/hours_dialog.h"
#include "ui/reference/operation_list_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QStyleOptionButton>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// The reserved operation id of helper share records; the tests find helper records by o_id equal
// to it.
constexpr int kHelperShare = core::kHelperShareOperation;

// Its day of month is 7, which is why the timesheet cells of records on it read d7 and those of
// the following Tuesday read d8.
const QDate kMonday(2026, 12, 7);
// The expected message lines. They are compared whole with t.messages.lines(), so any change of
// wording in the editor must be made here too.
const QString kIncomplete = QStringLiteral("Ошибка: Все поля должны быть заполнены!");
const QString kDuplicate = QStringLiteral("Ошибка: Позиция с такими параметрами уже заведена!");
const QString kNoTime = QStringLiteral("Ошибка: Время должно быть больше 0");
const QString kAskRemove = QStringLiteral("Удаление: Удалить позицию из списка?");
const QString kAskSave =
    QStringLiteral("Удаление: Данные о подсобных рабочих не сохранены. Сохранить?");

// Workers, one product with a plain and a painting operation.
struct Plant
{
    // cutPrice is the cut operation's base price, as text. The pricing and helper-pay tests pass
    // their own value; the rest use 2.
    explicit Plant(TestDatabase &db, const QString &cutPrice = QStringLiteral("2"))
    {
        ivanov = db.addWorker(QStringLiteral("Иванов И.И."));
        petrov = db.addWorker(QStringLiteral("Петров П.П."));
        sidorov = db.addWorker(QStringLiteral("Сидоров С.С."));
        orlov = db.addWorker(QStringLiteral("Орлов О.О."));
        const int group = db.addGroup(QStringLiteral("Каркасы"));
        product = db.addProduct(QStringLiteral("КР-12"), group);
        // The paint operation's kind name is what makes the editor treat it as painting, as
        // colourFollowsThePaintingOperations shows. Its price is 3.
        cut = db.addOperation(product, db.addKind(QStringLiteral("Резка")), 0, cutPrice);
        paint = db.addOperation(product, db.addKind(QStringLiteral("Грунт краска")), 1,
                                QStringLiteral("3"));
    }
    int ivanov, petrov, sidorov, orlov, product, cut, paint;
};

// The sheet on `date`, shift `shift`, the day off box as given.
void openSheet(TestProgram &t, const QDate &date, int shift = 1, bool dayOff = false)
{
    // Both the day-off box and the shift are set on the sheet before an editor opens. The
    // priceFollowsDayOffAndShift rows show the price depends on them.
    t.activateSheet();
    SheetPage sheet;
    sheet.goTo(date);
    sheet.dayOff()->setChecked(dayOff);
    // Shift 1 to 4 maps to index 0 to 3. Any other value would index outside the array.
    QRadioButton *shifts[] = {sheet.shift(1), sheet.shift(2), sheet.shift(3), sheet.shift(4)};
    shifts[shift - 1]->setChecked(true);
}

// "Добавить" on the sheet; `inEditor` works in the editor while it is up.
void newRecord(TestProgram &t, const std::function<void(RecordEditorDialog *)> &inEditor)
{
    // A fresh page is built inside the opener, so the add acts on the sheet as it is when the
    // modal starts.
    QVERIFY(whileModal<RecordEditorDialog>([&] { SheetPage().add(); }, inEditor));
}

// "Изменить" (or "Копия") on the sheet's row of `fio`.
void changeRecord(TestProgram &t, const QString &fio,
                  const std::function<void(RecordEditorDialog *)> &inEditor, bool copy = false)
{
    // The first row whose fio matches becomes current, and change or copy then acts on it.
    db::Dataset *ds = SheetPage().records();
    QVERIFY(ds->locate(QStringLiteral("fio"), fio));
    QVERIFY(whileModal<RecordEditorDialog>(
        [&] { copy ? SheetPage().copy() : SheetPage().change(); }, inEditor));
}

// Locates in the list dialog's own dataset, not in the program's Workers, and picks the worker
// with change.
void pickWorker(RecordEditorDialog *e, const QString &fio)
{
    QVERIFY(whileModal<WorkerListDialog>([e] { RecordEditorPage(e).pickWorker()->click(); },
                                         [&](WorkerListDialog *list) {
                                             QVERIFY(list->listDataset()->locate(
                                                 QStringLiteral("fio"), fio));
                                             workerListPage(list).change()->click();
                                         }));
}

// Operations are located by id, because the operation's display text joins product, kind and
// another part.
void pickOperation(RecordEditorDialog *e, int operationId)
{
    QVERIFY(whileModal<OperationListDialog>([e] { RecordEditorPage(e).pickOperation()->click(); },
                                            [&](OperationListDialog *list) {
                                                QVERIFY(list->listDataset()->locate(
                                                    QStringLiteral("id"), operationId));
                                                OperationListPage(list).change()->click();
                                            }));
}

// Leaves a box for the next control, as Tab does.
void leave(QWidget *box)
{
    // Sent directly to the box, so no real focus change is needed. The editor reacts to leaving a
    // box: an emptied quantity or time becomes 0 and the sum is recomputed.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Clearing first makes the typed text replace the old value. The final leave lets the editor
// recompute, which setText alone does not.
void enter(QLineEdit *box, const QString &text)
{
    box->clear();
    typeText(box, text);
    leave(box);
}

// Worker, operation, quantity, time and rejects, as a foreman fills them.
void fill(RecordEditorDialog *e, const QString &fio, int operationId, const QString &quantity,
          const QString &time, const QString &rejects = QStringLiteral("0"))
{
    // Worker and operation are picked before the figures. Picking an operation sets the price and
    // the colour rule, which the sum depends on.
    pickWorker(e, fio);
    pickOperation(e, operationId);
    enter(RecordEditorPage(e).quantity(), quantity);
    enter(RecordEditorPage(e).hours(), time);
    // Rejects are cleared and typed but not left.
    RecordEditorPage(e).rejects()->clear();
    typeText(RecordEditorPage(e).rejects(), rejects);
}

// A mouse click on the helper box's indicator.
void clickHelperBox(RecordEditorDialog *e)
{
    // The click lands on the indicator's centre, taken from the style, so the checkbox reacts
    // exactly as it does to a user's click.
    QStyleOptionButton option;
    option.initFrom(RecordEditorPage(e).helpersBox());
    const QRect indicator = RecordEditorPage(e).helpersBox()->style()->subElementRect(
        QStyle::SE_CheckBoxIndicator, &option, RecordEditorPage(e).helpersBox());
    QTest::mouseClick(RecordEditorPage(e).helpersBox(), Qt::LeftButton, Qt::NoModifier,
                      indicator.center());
}

// "Добавить" of the helper panel: the worker list in its helper mode, then the hours.
void addHelper(RecordEditorDialog *e, const QString &fio, const QString &hours)
{
    // The list must open with tag 11 here; the main worker pick opens it with tag 1. Choosing a
    // worker then opens the hours dialog for that helper.
    QVERIFY(whileModal<WorkerListDialog>(
        [e] { RecordEditorPage(e).addHelper()->click(); },
        [&](WorkerListDialog *list) {
            QCOMPARE(list->tag(), 11);
            QVERIFY(list->listDataset()->locate(QStringLiteral("fio"), fio));
            QVERIFY(whileModal<HoursDialog>([list] { workerListPage(list).change()->click(); },
                                            [&](HoursDialog *d) {
                                                typeText(hoursPage(d).hours(), hours);
                                                hoursPage(d).write()->click();
                                            }));
        }));
}

// The shift-1 timesheet row of December 2026 as "d1=5 d7=8"; "" without a row.
QString timesheetRow(TestDatabase &db, int worker, int shift = 1)
{
    // Selects the columns d1 to d31 of the worker's row for the shift in December 2026.
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("d%1").arg(d);
    const auto rows = db.rows(QStringLiteral("select %1 from accounts_dep.h_tabel where w_id=? "
                                             "and smena=? and month=12 and year=2026")
                                  .arg(days.join(QLatin1Char(','))),
                              {worker, shift});
    // More than one row is reported as "N rows", so a duplicated timesheet row makes the
    // comparison fail instead of hiding.
    if (rows.size() > 1)
        return QStringLiteral("%1 rows").arg(rows.size());
    QStringList cells;
    // Result column d holds day d+1. Null cells are skipped, and with no row the loop never runs,
    // giving "". For example, d1=8 and d7=5 with every other cell null give "d1=8 d7=5".
    for (int d = 0; rows.size() == 1 && d < 31; ++d) {
        if (!rows[0][d].isNull())
            cells << QStringLiteral("d%1=%2").arg(d + 1).arg(rows[0][d].toInt());
    }
    return cells.join(QLatin1Char(' '));
}

int count(TestDatabase &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toInt();
}

// Counts every record, including helper share records, which are rows of the same table.
int records(TestDatabase &db)
{
    return count(db, QStringLiteral("select count(*) from accounts_dep.smena"));
}

// One production record as "worker/product/operation/price/qty/rejects/date/shift/colour/time/ok".
QString recordRow(TestDatabase &db, int id)
{
    // Price and quantity are cast to text so the server's own decimal form is compared, for
    // example 1.0312. The date is formatted to match expectedRow, and ok is trimmed.
    const auto rows =
        db.rows(QStringLiteral("select w_id, i_id, o_id, cena::text, kol_vo::text, brak, "
                               "to_char(data, 'DD.MM.YYYY'), smena, color, time, trim(ok) "
                               "from accounts_dep.smena where id=?"),
                {id});
    // A missing or repeated id yields a text that never equals expectedRow.
    if (rows.size() != 1)
        return QStringLiteral("no record %1").arg(id);
    QStringList parts;
    for (const QVariant &v : rows[0])
        parts << v.toString();
    return parts.join(QLatin1Char('/'));
}

QString expectedRow(int worker, int product, int operation, const QString &price, int quantity,
                    int rejects, const QDate &date, int shift, int colour, int time,
                    const QString &ok = QStringLiteral("no"))
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9/%10/%11")
        .arg(worker)
        .arg(product)
        .arg(operation)
        .arg(price)
        .arg(quantity)
        .arg(rejects)
        .arg(date.toString(QStringLiteral("dd.MM.yyyy")))
        .arg(shift)
        .arg(colour)
        .arg(time)
        .arg(ok);
}

// The single matching id, or minus the match count: no match gives 0 and two give -2. Neither is a
// real id, so a following recordRow or comparison fails visibly.
int onlyId(TestDatabase &db, const QString &where, const QVariantList &params)
{
    const auto rows =
        db.rows(QStringLiteral("select id from accounts_dep.smena where ") + where, params);
    return rows.size() == 1 ? rows[0][0].toInt() : -rows.size();
}

// True only when every entry box, write and both pickers are disabled; one enabled control gives
// false. The tests read true as "the record was written".
bool entryLocked(RecordEditorDialog *e)
{
    for (QWidget *w : {static_cast<QWidget *>(RecordEditorPage(e).worker()),
                       static_cast<QWidget *>(RecordEditorPage(e).operation()),
                       static_cast<QWidget *>(RecordEditorPage(e).quantity()),
                       static_cast<QWidget *>(RecordEditorPage(e).rejects()),
                       static_cast<QWidget *>(RecordEditorPage(e).colour()),
                       static_cast<QWidget *>(RecordEditorPage(e).hours()),
                       static_cast<QWidget *>(RecordEditorPage(e).finalPrice()),
                       static_cast<QWidget *>(RecordEditorPage(e).basePrice()),
                       static_cast<QWidget *>(RecordEditorPage(e).sum()),
                       static_cast<QWidget *>(RecordEditorPage(e).date()),
                       static_cast<QWidget *>(RecordEditorPage(e).write()),
                       static_cast<QWidget *>(RecordEditorPage(e).pickWorker()),
                       static_cast<QWidget *>(RecordEditorPage(e).pickOperation())}) {
        if (w->isEnabled())
            return false;
    }
    return true;
}

// A statement the server refuses while the trigger is there.
void refuse(TestDatabase &db, const QString &table, const QString &events)
{
    // The trigger function raises an error with the text "refused by test", which the tests then
    // look for in the message box.
    db.exec(
        QStringLiteral("create or replace function pg_temp_refuse() returns trigger "
                       "language plpgsql as $$ begin raise exception 'refused by test'; "
                       "end $$"));
    // events is a trigger event list such as "insert or update". Creating refuse_test again on the
    // same table fails unless allow dropped it first.
    db.exec(QStringLiteral("create trigger refuse_test before %1 on %2 for each row "
                           "execute function pg_temp_refuse()")
                .arg(events, table));
}

void allow(TestDatabase &db, const QString &table)
{
    db.exec(QStringLiteral("drop trigger refuse_test on %1").arg(table));
}

} // namespace

class RecordEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // The rows follow base × 1 for shifts 1 and 2, × 1.2 for shift 3 and × 1.5 for overtime, all
    // doubled on a day off. For example, base 10 on a day off in shift 3 gives 24, a sum of 72 for
    // 3 pieces, and a pay of 48.00 for 2 good pieces.
    void priceFollowsDayOffAndShift_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("shownBase");
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("price"); // shown and written
        QTest::addColumn<QString>("sum");   // 3 pieces, the one reject not deducted
        QTest::addColumn<QString>("pay");   // the sheet: 2 good pieces
        const QString ten = QStringLiteral("10");
        QTest::newRow("working day, shift 1") << ten << ten << false << 1 << "10"
                                              << "30"
                                              << "20.00";
        QTest::newRow("working day, shift 2") << ten << ten << false << 2 << "10"
                                              << "30"
                                              << "20.00";
        QTest::newRow("working day, shift 3") << ten << ten << false << 3 << "12"
                                              << "36"
                                              << "24.00";
        QTest::newRow("working day, overtime") << ten << ten << false << 4 << "15"
                                               << "45"
                                               << "30.00";
        QTest::newRow("day off, shift 1") << ten << ten << true << 1 << "20"
                                          << "60"
                                          << "40.00";
        QTest::newRow("day off, shift 2") << ten << ten << true << 2 << "20"
                                          << "60"
                                          << "40.00";
        QTest::newRow("day off, shift 3") << ten << ten << true << 3 << "24"
                                          << "72"
                                          << "48.00";
        QTest::newRow("day off, overtime") << ten << ten << true << 4 << "30"
                                           << "90"
                                           << "60.00";
        // Exact halves at the fifth place go to the even neighbour.
        QTest::newRow("half to even, down") << "1.03125"
                                            << "1.0312" << false << 1 << "1.0312"
                                            << "3.0938"
                                            << "2.06";
        QTest::newRow("half to even, up") << "1.09375"
                                          << "1.0938" << false << 1 << "1.0938"
                                          << "3.2812"
                                          << "2.19";
        // The shift factor applies to the unrounded base. 0.859375 is shown as 0.8594, but
        // 0.859375 × 1.2 = 1.03125 then rounds to 1.0312.
        QTest::newRow("half after the shift factor") << "0.859375"
                                                     << "0.8594" << false << 3 << "1.0312"
                                                     << "3.0938"
                                                     << "2.06";
    }
    void priceFollowsDayOffAndShift()
    {
        QFETCH(QString, base);
        QFETCH(QString, shownBase);
        QFETCH(bool, dayOff);
        QFETCH(int, shift);
        QFETCH(QString, price);
        QFETCH(QString, sum);
        QFETCH(QString, pay);
        TestProgram t;
        const Plant p(t.db, base);
        openSheet(t, kMonday, shift, dayOff);
        // One reject of 3 pieces and 8 hours. The editor's sum does not deduct the reject; the
        // sheet's pay does.
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("3"), QStringLiteral("8"),
                 QStringLiteral("1"));
            // Shown in the Russian number format, written with a point.
            const auto shown = [](QString number) { return number.replace(u'.', u','); };
            QCOMPARE(RecordEditorPage(e).basePrice()->text(), shown(shownBase));
            QCOMPARE(RecordEditorPage(e).finalPrice()->text(), shown(price));
            QCOMPARE(RecordEditorPage(e).sum()->text(), shown(sum));
            RecordEditorPage(e).write()->click();
        });
        QVERIFY(t.messages.boxes.isEmpty());
        // The only record with the cut operation is the one just written.
        const int id = onlyId(t.db, QStringLiteral("o_id=?"), {p.cut});
        QCOMPARE(recordRow(t.db, id),
                 expectedRow(p.ivanov, p.product, p.cut, price, 3, 1, kMonday, shift, 0, 8));
        // The sheet of that shift shows it at once, with its pay.
        db::Dataset *ds = SheetPage().records();
        // Written records appear on the sheet without reopening it, with pay = price × (3 − 1).
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(SheetPage().grid()->cellText(0, QStringLiteral("summa")), pay);
    }

    // Empty strings mark the missing field. Only "plain needs no colour" and "painting with
    // colour" should be written; every other row must be refused with kIncomplete.
    void incompleteEntryIsRefused_data()
    {
        QTest::addColumn<bool>("worker");
        QTest::addColumn<int>("operation"); // 0 none, 1 plain, 2 painting
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rejects");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("written");
        QTest::newRow("no worker") << false << 1 << "5"
                                   << "0"
                                   << ""
                                   << "8" << false;
        QTest::newRow("no operation") << true << 0 << "5"
                                      << "0"
                                      << ""
                                      << "8" << false;
        QTest::newRow("no quantity") << true << 1 << ""
                                     << "0"
                                     << ""
                                     << "8" << false;
        QTest::newRow("no rejects") << true << 1 << "5"
                                    << ""
                                    << ""
                                    << "8" << false;
        QTest::newRow("painting, no colour") << true << 2 << "5"
                                             << "0"
                                             << ""
                                             << "8" << false;
        QTest::newRow("no time") << true << 1 << "5"
                                 << "0"
                                 << ""
                                 << "" << false;
        QTest::newRow("plain needs no colour") << true << 1 << "5"
                                               << "0"
                                               << ""
                                               << "8" << true;
        QTest::newRow("painting with colour") << true << 2 << "5"
                                              << "0"
                                              << "4"
                                              << "8" << true;
    }
    void incompleteEntryIsRefused()
    {
        QFETCH(bool, worker);
        QFETCH(int, operation);
        QFETCH(QString, quantity);
        QFETCH(QString, rejects);
        QFETCH(QString, colour);
        QFETCH(QString, time);
        QFETCH(bool, written);
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            if (worker)
                pickWorker(e, QStringLiteral("Петров П.П."));
            if (operation)
                pickOperation(e, operation == 1 ? p.cut : p.paint);
            // Typed without leaving the boxes, so that nothing fills them in.
            RecordEditorPage(e).quantity()->setText(quantity);
            RecordEditorPage(e).rejects()->setText(rejects);
            RecordEditorPage(e).colour()->setText(colour);
            RecordEditorPage(e).hours()->setText(time);
            RecordEditorPage(e).write()->click();
            // A refused entry leaves the controls enabled, and a written one locks them.
            QCOMPARE(entryLocked(e), written);
            if (!written) {
                // The entry stays as typed for another try.
                QCOMPARE(RecordEditorPage(e).quantity()->text(), quantity);
                QCOMPARE(RecordEditorPage(e).hours()->text(), time);
                QCOMPARE(RecordEditorPage(e).worker()->text().isEmpty(), !worker);
            }
        });
        QCOMPARE(t.messages.lines(), written ? QStringList() : QStringList{kIncomplete});
        QCOMPARE(records(t.db), written ? 1 : 0);
        // An empty colour is written as 0, since QString::toInt gives 0 for "".
        if (written)
            QCOMPARE(t.db.scalar("select color from accounts_dep.smena").toInt(), colour.toInt());
    }

    // Painting is recognised from the kind's name, in any case and even inside a word; a kind
    // without that word is plain.
    void colourFollowsThePaintingOperations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("painting");
        QTest::newRow("lower case") << "Грунт краска" << true;
        QTest::newRow("upper case, inside a word") << "ПОКРАСКА" << true;
        QTest::newRow("mixed case") << "КрАсКа синяя" << true;
        QTest::newRow("plain") << "Резка" << false;
    }
    void colourFollowsThePaintingOperations()
    {
        QFETCH(QString, kind);
        QFETCH(bool, painting);
        TestProgram t;
        const Plant p(t.db);
        // A new operation of the row's kind, priced 5.
        const int op = t.db.addOperation(p.product, t.db.addKind(kind), 0, QStringLiteral("5"));
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            // Coming from the other kind of operation, with a colour typed.
            fill(e, QStringLiteral("Петров П.П."), painting ? p.cut : p.paint, QStringLiteral("2"),
                 QStringLiteral("8"));
            QCOMPARE(RecordEditorPage(e).colour()->isEnabled(), !painting);
            if (!painting)
                typeText(RecordEditorPage(e).colour(), QStringLiteral("5"));
            pickOperation(e, op);
            QCOMPARE(RecordEditorPage(e).colour()->isEnabled(), painting);
            QCOMPARE(RecordEditorPage(e).colourLabel()->isEnabled(), painting);
            // Switching operation empties the colour in both directions, so a colour typed for
            // painting is not written on a plain record.
            QVERIFY(RecordEditorPage(e).colour()->text().isEmpty());
            RecordEditorPage(e).write()->click();
            // A painting operation with no colour is refused; the colour typed next lets the write
            // go through.
            if (painting) {
                QCOMPARE(t.messages.lines(), QStringList{kIncomplete});
                typeText(RecordEditorPage(e).colour(), QStringLiteral("7"));
                RecordEditorPage(e).write()->click();
            }
            QVERIFY(entryLocked(e));
        });
        // Painting rows store the colour 7; plain rows store 0.
        QCOMPARE(t.db.scalar("select color from accounts_dep.smena where o_id=?", {op}).toInt(),
                 painting ? 7 : 0);
    }

    void duplicateIsRefused()
    {
        TestProgram t;
        const Plant p(t.db);
        // Existing records of shift 1: cut, and paint in colour 6.
        t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.cut, QStringLiteral("2"), 5});
        t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.paint, QStringLiteral("3"), 5, 0, 6});
        // The same identity in another shift is another record.
        t.db.addRecord({kMonday, 2, p.ivanov, p.product, p.cut, QStringLiteral("2"), 5});
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            // Same worker, cut, day and shift 1 as an existing record: refused, even though
            // quantity and time differ.
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("9"), QStringLiteral("4"));
            RecordEditorPage(e).write()->click();
            QCOMPARE(t.messages.lines(), QStringList{kDuplicate});
            QVERIFY(!entryLocked(e));
            QCOMPARE(RecordEditorPage(e).quantity()->text(), QStringLiteral("9"));
            // A refused write leaves no written id.
            QCOMPARE(e->writtenRecordId(), 0);

            // Painting in colour 6 is there; colour 5 is a new record.
            pickOperation(e, p.paint);
            typeText(RecordEditorPage(e).colour(), QStringLiteral("6"));
            RecordEditorPage(e).write()->click();
            QCOMPARE(t.messages.boxes.size(), 2);
            QCOMPARE(t.messages.lines().last(), kDuplicate);
            RecordEditorPage(e).colour()->setText(QStringLiteral("5"));
            RecordEditorPage(e).write()->click();
            QCOMPARE(t.messages.boxes.size(), 2);
            QVERIFY(entryLocked(e));
        });
        // The three fixtures plus the colour 5 record.
        QCOMPARE(records(t.db), 4);
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.smena where color=5"), 1);
    }

    void changedRecordIsNotItsOwnDuplicate()
    {
        TestProgram t;
        const Plant p(t.db);
        const int ivanov = t.db.addRecord(
            {kMonday, 1, p.ivanov, p.product, p.cut, QStringLiteral("2"), 5, 0, 0, 8, "да"});
        const int petrov =
            t.db.addRecord({kMonday, 1, p.petrov, p.product, p.cut, QStringLiteral("2"), 3});
        openSheet(t, kMonday);
        // The same worker, operation and day with another quantity: an update.
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            // "Изменить" opens the editor in ChangeRecord mode, and the duplicate check then skips
            // the record being changed.
            QCOMPARE(int(e->mode()), int(RecordEditorDialog::Mode::ChangeRecord));
            enter(RecordEditorPage(e).quantity(), QStringLiteral("7"));
            RecordEditorPage(e).write()->click();
            QVERIFY(entryLocked(e));
        });
        QVERIFY(t.messages.boxes.isEmpty());
        // The mark stays as confirmed; the day of the change is the entry's.
        QCOMPARE(recordRow(t.db, ivanov),
                 expectedRow(p.ivanov, p.product, p.cut, "2", 7, 0, kMonday, 1, 0, 8, "да"));
        // vvod, the entry timestamp, is set to today's date on the change.
        QCOMPARE(
            t.db.scalar("select vvod::date from accounts_dep.smena where id=?", {ivanov}).toDate(),
            QDate::currentDate());
        // Petrov's record turned into Ivanov's would be a second one of his.
        changeRecord(t, QStringLiteral("Петров П.П."), [&](RecordEditorDialog *e) {
            pickWorker(e, QStringLiteral("Иванов И.И."));
            RecordEditorPage(e).write()->click();
            QVERIFY(!entryLocked(e));
        });
        QCOMPARE(t.messages.lines(), QStringList{kDuplicate});
        QCOMPARE(recordRow(t.db, petrov),
                 expectedRow(p.petrov, p.product, p.cut, "2", 3, 0, kMonday, 1, 0, 8));
        QCOMPARE(records(t.db), 2);
    }

    void changeOfARecordDeletedMeanwhileWritesNothing()
    {
        TestProgram t;
        const Plant p(t.db);
        const int id = t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.cut});
        openSheet(t, kMonday);
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            // Another workstation deletes it while the editor is open.
            t.db.exec("delete from accounts_dep.smena where id=?", {id});
            pickWorker(e, QStringLiteral("Петров П.П."));
            RecordEditorPage(e).write()->click();
            QVERIFY(!entryLocked(e));
        });
        // The change is refused with this line, and nothing is recreated: no record and no
        // timesheet row.
        QCOMPARE(t.messages.lines(),
                 QStringList{QStringLiteral(
                     "Ошибка: Позиция не найдена: её удалили на другом рабочем месте.")});
        QCOMPARE(records(t.db), 0);
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.h_tabel"), 0);
    }

    void changeMadeMeanwhileAtAnotherWorkstationIsNotOverwritten_data()
    {
        QTest::addColumn<bool>("beforeOpening"); // the sheet still shows the old figures
        QTest::newRow("while the editor is open") << false;
        QTest::newRow("after the sheet was read") << true;
    }
    void changeMadeMeanwhileAtAnotherWorkstationIsNotOverwritten()
    {
        QFETCH(bool, beforeOpening);
        TestProgram t;
        const Plant p(t.db);
        const int id =
            t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.cut, QStringLiteral("2"), 5});
        const QString otherChange =
            QStringLiteral("update accounts_dep.smena set kol_vo=9, time=6 where id=?");
        openSheet(t, kMonday);
        if (beforeOpening)
            t.db.exec(otherChange, {id});
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            QCOMPARE(RecordEditorPage(e).quantity()->text(), QStringLiteral("5"));
            if (!beforeOpening)
                t.db.exec(otherChange, {id}); // the test's own second connection
            enter(RecordEditorPage(e).quantity(), QStringLiteral("7"));
            RecordEditorPage(e).write()->click();
            QVERIFY(!entryLocked(e));
        });
        // The change is refused. The other connection's figures (9 pieces, 6 hours) stay, and no
        // timesheet row is made.
        QCOMPARE(t.messages.lines(),
                 QStringList{QStringLiteral("Ошибка: Позиция изменена на другом рабочем месте. "
                                            "Откройте её заново.")});
        QCOMPARE(recordRow(t.db, id),
                 expectedRow(p.ivanov, p.product, p.cut, "2", 9, 0, kMonday, 1, 0, 6));
        QCOMPARE(timesheetRow(t.db, p.ivanov), QString());

        // Opened again, it shows the other workstation's figures and takes the change.
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            QCOMPARE(RecordEditorPage(e).quantity()->text(), QStringLiteral("9"));
            QCOMPARE(RecordEditorPage(e).hours()->text(), QStringLiteral("6"));
            enter(RecordEditorPage(e).quantity(), QStringLiteral("7"));
            RecordEditorPage(e).write()->click();
            QVERIFY(entryLocked(e));
        });
        QCOMPARE(t.messages.boxes.size(), 1);
        QCOMPARE(recordRow(t.db, id),
                 expectedRow(p.ivanov, p.product, p.cut, "2", 7, 0, kMonday, 1, 0, 6));
        QCOMPARE(timesheetRow(t.db, p.ivanov), QStringLiteral("d7=6"));
    }

    void colourIsOpenWhenTheEntryIs()
    {
        TestProgram t;
        const Plant p(t.db);
        const int id = t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.cut});
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            // A new entry starts with the colour open, before any operation is picked.
            QVERIFY(RecordEditorPage(e).colour()->isEnabled() &&
                    RecordEditorPage(e).colourLabel()->isEnabled());
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("2"), QStringLiteral("8"));
            // The operation picker's colour rule closes it for other operations.
            QVERIFY(!RecordEditorPage(e).colour()->isEnabled());
            RecordEditorPage(e).write()->click();
            QVERIFY(entryLocked(e));
            // "Новый" reopens the colour for the next record.
            RecordEditorPage(e).newRecord()->click();
            QVERIFY(RecordEditorPage(e).colour()->isEnabled() &&
                    RecordEditorPage(e).colourLabel()->isEnabled());
        });
        // A plain record being changed: open and empty; a colour typed is written.
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            // A record being changed opens with the colour available, and a colour typed there is
            // written.
            QVERIFY(RecordEditorPage(e).colour()->isEnabled() &&
                    RecordEditorPage(e).colourLabel()->isEnabled());
            QVERIFY(RecordEditorPage(e).colour()->text().isEmpty());
            typeText(RecordEditorPage(e).colour(), QStringLiteral("4"));
            RecordEditorPage(e).write()->click();
            QVERIFY(entryLocked(e));
        });
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(t.db.scalar("select color from accounts_dep.smena where id=?", {id}).toInt(), 4);
    }

    // The quantity is 5. Any number of rejects above it is refused; exactly 5 is allowed.
    void rejectsAboveTheQuantityAreRefused_data()
    {
        QTest::addColumn<QString>("rejects"); // of 5 pieces
        QTest::addColumn<bool>("written");
        QTest::newRow("50 rejects") << "50" << false;
        QTest::newRow("6 rejects") << "6" << false;
        QTest::newRow("as many rejects as pieces") << "5" << true;
    }
    void rejectsAboveTheQuantityAreRefused()
    {
        QFETCH(QString, rejects);
        QFETCH(bool, written);
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("5"), QStringLiteral("8"),
                 rejects);
            RecordEditorPage(e).write()->click();
            QCOMPARE(entryLocked(e), written);
            if (!written) {
                // On refusal, focus goes back to the rejects box with the wrong value still in it,
                // so the user can correct it.
                QCOMPARE(e->focusWidget(), RecordEditorPage(e).rejects());
                QCOMPARE(RecordEditorPage(e).rejects()->text(), rejects);
            }
        });
        if (written) {
            QVERIFY(t.messages.boxes.isEmpty());
            // Rejects equal to the quantity leave a value of (5 − 5) × price = 0.
            QCOMPARE(t.db.scalar("select (kol_vo-brak)*cena from accounts_dep.smena").toDouble(),
                     0.0);
        } else {
            QCOMPARE(t.messages.lines(),
                     QStringList{QStringLiteral("Ошибка: Брак больше количества!")});
            // The box carries the error icon.
            QCOMPARE(t.messages.boxes.first().icon, widgets::Messages::Icon::Error);
        }
        QCOMPARE(records(t.db), written ? 1 : 0);
        // A refused write leaves no timesheet day; a written one fills d7 with 8 hours.
        QCOMPARE(timesheetRow(t.db, p.ivanov), written ? QStringLiteral("d7=8") : QString());
    }

    void copyWritesANewRecord()
    {
        TestProgram t;
        const Plant p(t.db);
        // The original is a paint record: price 3, 5 pieces, 1 reject, colour 4, 6 hours, mark
        // "ok".
        const int original = t.db.addRecord(
            {kMonday, 1, p.ivanov, p.product, p.paint, QStringLiteral("3"), 5, 1, 4, 6, "ok"});
        openSheet(t, kMonday);
        changeRecord(
            t, QStringLiteral("Иванов И.И."),
            [&](RecordEditorDialog *e) {
                // "Копия" opens in CopyRecord mode. Unlike a change, the copy is checked against
                // the original itself.
                QCOMPARE(int(e->mode()), int(RecordEditorDialog::Mode::CopyRecord));
                // A copy of the same identity is refused until something differs.
                RecordEditorPage(e).write()->click();
                QCOMPARE(t.messages.lines(), QStringList{kDuplicate});
                pickWorker(e, QStringLiteral("Петров П.П."));
                RecordEditorPage(e).write()->click();
                QVERIFY(entryLocked(e));
                // The copy is a new row with a higher id; the original is not updated.
                QVERIFY(e->writtenRecordId() > original);
            },
            true);
        QCOMPARE(recordRow(t.db, original),
                 expectedRow(p.ivanov, p.product, p.paint, "3", 5, 1, kMonday, 1, 4, 6, "ok"));
        const int copy = onlyId(t.db, QStringLiteral("w_id=?"), {p.petrov});
        QCOMPARE(copy, RecordEditorPage().window->writtenRecordId());
        // The copy takes every figure except the mark, which falls back to "no".
        QCOMPARE(recordRow(t.db, copy),
                 expectedRow(p.petrov, p.product, p.paint, "3", 5, 1, kMonday, 1, 4, 6));
        // RecordEditorPage() with no argument reaches the same editor after it has closed. By then
        // its mode is None.
        QCOMPARE(int(RecordEditorPage().window->mode()), int(RecordEditorDialog::Mode::None));
    }

    void timesheetDayFollowsTheRecord()
    {
        TestProgram t;
        const Plant p(t.db);
        const QDate tuesday = kMonday.addDays(1);
        // Ivanov has hours on the 1st already.
        t.db.addRecord({QDate(2026, 12, 1), 1, p.ivanov, p.product, p.cut});
        t.db.exec(
            "insert into accounts_dep.h_tabel(smena, w_id, month, year, d1) "
            "values(1, ?, 12, 2026, 8)",
            {p.ivanov});
        openSheet(t, kMonday);
        auto add = [&](const QString &fio, const QString &time) {
            newRecord(t, [&](RecordEditorDialog *e) {
                fill(e, fio, p.cut, QStringLiteral("1"), time);
                RecordEditorPage(e).write()->click();
                QVERIFY(entryLocked(e));
            });
        };
        // A missing row is inserted with that day alone; a present one updated.
        add(QStringLiteral("Петров П.П."), QStringLiteral("6"));
        // Petrov had no row, so a row with d7 alone is inserted. Ivanov's row is updated, keeping
        // d1=8.
        QCOMPARE(timesheetRow(t.db, p.petrov), QStringLiteral("d7=6"));
        add(QStringLiteral("Иванов И.И."), QStringLiteral("5"));
        QCOMPARE(timesheetRow(t.db, p.ivanov), QStringLiteral("d1=8 d7=5"));
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Петров П.П."), p.paint, QStringLiteral("1"),
                 QStringLiteral("2"));
            typeText(RecordEditorPage(e).colour(), QStringLiteral("1"));
            RecordEditorPage(e).write()->click();
        });
        // A day's cell holds the sum of that worker's records for the day: 6 + 2 = 8.
        QCOMPARE(timesheetRow(t.db, p.petrov), QStringLiteral("d7=8"));

        // Moved to another worker and day: both days are right at once.
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            pickWorker(e, QStringLiteral("Сидоров С.С."));
            RecordEditorPage(e).date()->setDate(tuesday);
            RecordEditorPage(e).write()->click();
            QVERIFY(entryLocked(e));
        });
        // Moving Ivanov's record to Sidorov on Tuesday removes d7 from Ivanov's row and gives
        // Sidorov d8=5.
        QCOMPARE(timesheetRow(t.db, p.ivanov), QStringLiteral("d1=8"));
        QCOMPARE(timesheetRow(t.db, p.sidorov), QStringLiteral("d8=5"));
        // The day left keeps the hours of the records still there.
        QVERIFY(SheetPage().records()->locate(QStringLiteral("o_id"), p.paint));
        QVERIFY(whileModal<RecordEditorDialog>([&] { SheetPage().change(); },
                                               [&](RecordEditorDialog *e) {
                                                   RecordEditorPage(e).date()->setDate(tuesday);
                                                   RecordEditorPage(e).write()->click();
                                               }));
        // Moving one of Petrov's two Monday records leaves d7=6 from the other and adds d8=2.
        QCOMPARE(timesheetRow(t.db, p.petrov), QStringLiteral("d7=6 d8=2"));
        // A row with no day left goes.
        SheetPage().goTo(tuesday);
        changeRecord(t, QStringLiteral("Сидоров С.С."), [&](RecordEditorDialog *e) {
            pickWorker(e, QStringLiteral("Петров П.П."));
            RecordEditorPage(e).write()->click();
        });
        // Sidorov's only day moves to Petrov, so Sidorov's row is deleted and Petrov's d8 becomes
        // 2 + 5 = 7.
        QCOMPARE(timesheetRow(t.db, p.sidorov), QString());
        QCOMPARE(timesheetRow(t.db, p.petrov), QStringLiteral("d7=6 d8=7"));
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void failedWriteLeavesNothing()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        // Refusing every timesheet write makes the record write fail after its row has been
        // inserted.
        refuse(t.db, QStringLiteral("accounts_dep.h_tabel"), QStringLiteral("insert or update"));
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("4"), QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
            QCOMPARE(t.messages.boxes.size(), 1);
            QVERIFY(t.messages.boxes[0].text.contains(QStringLiteral("refused by test")));
            // The record is gone too, so the record and its timesheet day are written in one
            // transaction.
            QCOMPARE(records(t.db), 0);
            QVERIFY(!entryLocked(e));
            QCOMPARE(RecordEditorPage(e).quantity()->text(), QStringLiteral("4"));
            QCOMPARE(e->writtenRecordId(), 0);
            // The helper box stays closed while nothing has been written.
            QVERIFY(!RecordEditorPage(e).helpersBox()->isEnabled());
            // The user presses again once the server takes it.
            allow(t.db, QStringLiteral("accounts_dep.h_tabel"));
            RecordEditorPage(e).write()->click();
            QVERIFY(entryLocked(e));
        });
        // The retry succeeds without a second box.
        QCOMPARE(t.messages.boxes.size(), 1);
        QCOMPARE(records(t.db), 1);
        QCOMPARE(timesheetRow(t.db, p.petrov), QStringLiteral("d7=8"));
    }

    void failedChangeLeavesTheRecordAndBothDays()
    {
        TestProgram t;
        const Plant p(t.db);
        const int id = t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.cut});
        t.db.exec(
            "insert into accounts_dep.h_tabel(smena, w_id, month, year, d7) "
            "values(1, ?, 12, 2026, 8)",
            {p.ivanov});
        openSheet(t, kMonday);
        // The day left is written first, the day reached refuses.
        refuse(t.db, QStringLiteral("accounts_dep.h_tabel"), QStringLiteral("insert"));
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            pickWorker(e, QStringLiteral("Петров П.П."));
            RecordEditorPage(e).write()->click();
            QVERIFY(!entryLocked(e));
        });
        QCOMPARE(t.messages.boxes.size(), 1);
        // The whole change is undone: the record still belongs to Ivanov, his d7=8 stays and
        // Petrov gets no row.
        QCOMPARE(recordRow(t.db, id),
                 expectedRow(p.ivanov, p.product, p.cut, "10", 1, 0, kMonday, 1, 0, 8));
        QCOMPARE(timesheetRow(t.db, p.ivanov), QStringLiteral("d7=8"));
        QCOMPARE(timesheetRow(t.db, p.petrov), QString());
    }

    // The rows follow rate = 0.7 × price × (quantity − rejects) / time and amount = rate × hours.
    // For example, 0.7 × 2 × 90 / 8 = 15.75, and 15.75 × 4 = 63.
    void helperIsPaidAShareOfTheRecord_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rejects");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::newRow("0.7 x 2 x 90 / 8") << "2"
                                          << "100"
                                          << "10"
                                          << "8"
                                          << "4"
                                          << "15.75"
                                          << "63";
        // 0.125 and 0.375: exact halves at the third place.
        QTest::newRow("half to even, down") << "0.5"
                                            << "5"
                                            << "0"
                                            << "14"
                                            << "2"
                                            << "0.12"
                                            << "0.24";
        // 0.7 × 0.5 × 15 / 14 = 0.375 rounds to 0.38, and the amount is 0.38 × 3 = 1.14.
        QTest::newRow("half to even, up") << "0.5"
                                          << "15"
                                          << "0"
                                          << "14"
                                          << "3"
                                          << "0.38"
                                          << "1.14";
    }
    void helperIsPaidAShareOfTheRecord()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, rejects);
        QFETCH(QString, time);
        QFETCH(QString, hours);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        TestProgram t;
        const Plant p(t.db, price);
        openSheet(t, kMonday);
        int recordId = 0;
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, quantity, time, rejects);
            RecordEditorPage(e).write()->click();
            recordId = e->writtenRecordId();
            // After a write the grid and the box are enabled, but adding waits until the box is
            // checked.
            QVERIFY(RecordEditorPage(e).helpersGrid()->isEnabled() &&
                    RecordEditorPage(e).helpersBox()->isEnabled());
            QVERIFY(!RecordEditorPage(e).addHelper()->isEnabled());
            clickHelperBox(e);
            QVERIFY(RecordEditorPage(e).helpersBox()->isChecked());
            QVERIFY(RecordEditorPage(e).addHelper()->isEnabled() &&
                    RecordEditorPage(e).saveHelpers()->isEnabled() &&
                    RecordEditorPage(e).removeHelper()->isEnabled());
            addHelper(e, QStringLiteral("Сидоров С.С."), hours);
            QCOMPARE(e->helperRate(), rate.toDouble());
            QCOMPARE(RecordEditorPage(e).helpers()->recordCount(), 1);
            QCOMPARE(RecordEditorPage(e).helpersGrid()->cellText(0, QStringLiteral("fio")),
                     QStringLiteral("Сидоров С.С."));
            QCOMPARE(RecordEditorPage(e).helpersGrid()->cellText(0, QStringLiteral("f_time")),
                     hours);
            QCOMPARE(RecordEditorPage(e).helpersGrid()->cellText(0, QStringLiteral("f_count")),
                     amount);
            // The pending row is keyed by the written record's id. It stores the rate in f_count
            // and the hours in f_time, while the grid's f_count column shows the amount.
            const auto pending = t.db.rows(
                "select id_smena, id_person, f_count::float8::text, f_time::float8::text, type "
                "from accounts_dep.person_temp");
            QCOMPARE(pending.size(), 1);
            QCOMPARE(pending[0][0].toInt(), recordId);
            QCOMPARE(pending[0][1].toInt(), p.sidorov);
            QCOMPARE(pending[0][2].toString(), rate);
            QCOMPARE(pending[0][3].toString(), hours);
            QCOMPARE(pending[0][4].toInt(), 1);
            // Saving turns each pending row into a record and closes the editor.
            RecordEditorPage(e).saveHelpers()->click();
            QVERIFY(!e->isVisible());
        });
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 0);
        // The helper's record uses the reserved operation, with the amount as its price, quantity
        // 1 and his hours as time.
        const int helper = onlyId(t.db, QStringLiteral("o_id=?"), {kHelperShare});
        QCOMPARE(recordRow(t.db, helper), expectedRow(p.sidorov, p.product, kHelperShare, amount, 1,
                                                      0, kMonday, 1, 0, hours.toInt()));
        // The record keeps its own figures; the helper's pay is added to them.
        QCOMPARE(recordRow(t.db, recordId),
                 expectedRow(p.ivanov, p.product, p.cut, price, quantity.toInt(), rejects.toInt(),
                             kMonday, 1, 0, time.toInt()));
        // The sheet lists the helper as a record of its own; the hours count in his day.
        db::Dataset *ds = SheetPage().records();
        QCOMPARE(ds->recordCount(), 2);
        QVERIFY(ds->locate(QStringLiteral("w_id"), p.sidorov));
        QCOMPARE(ds->number(QStringLiteral("summa")), amount.toDouble());
        QCOMPARE(timesheetRow(t.db, p.sidorov), QStringLiteral("d7=%1").arg(hours));
    }

    void helperBoxNeedsTime()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            // Zero hours: the helper share divides by the record's time, and the box refuses to
            // open.
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("0"));
            RecordEditorPage(e).write()->click();
            QVERIFY(entryLocked(e));
            clickHelperBox(e);
            QCOMPARE(t.messages.lines(), QStringList{kNoTime});
            QVERIFY(!RecordEditorPage(e).helpersBox()->isChecked());
            QVERIFY(!RecordEditorPage(e).addHelper()->isEnabled());
            // The grid stays enabled after the refusal; only the box and the add button stay
            // closed.
            QVERIFY(RecordEditorPage(e).helpersGrid()->isEnabled());
            // The keyboard is refused as well.
            RecordEditorPage(e).helpersBox()->setFocus();
            QTest::keyClick(RecordEditorPage(e).helpersBox(), Qt::Key_Space);
            // Space on the focused box takes the same check, giving a second kNoTime.
            QCOMPARE(t.messages.lines(), (QStringList{kNoTime, kNoTime}));
            QVERIFY(!RecordEditorPage(e).helpersBox()->isChecked());
            QVERIFY(!RecordEditorPage(e).addHelper()->isEnabled());

            // The next record has hours: the panel opens, and unchecked it closes.
            RecordEditorPage(e).newRecord()->click();
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
            clickHelperBox(e);
            QVERIFY(RecordEditorPage(e).helpersBox()->isChecked() &&
                    RecordEditorPage(e).addHelper()->isEnabled());
            clickHelperBox(e);
            QVERIFY(!RecordEditorPage(e).helpersBox()->isChecked() &&
                    !RecordEditorPage(e).addHelper()->isEnabled());
            // Unchecking the box disables the grid as well.
            QVERIFY(!RecordEditorPage(e).helpersGrid()->isEnabled());
        });
        QCOMPARE(t.messages.boxes.size(), 2);
    }

    void removeAsksFirst()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        // Answers to the questions in order: the first removal is declined, the second confirmed.
        t.messages.answers << false << true;
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
            clickHelperBox(e);
            // Nothing to remove: nothing asked.
            RecordEditorPage(e).removeHelper()->click();
            QVERIFY(t.messages.boxes.isEmpty());
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            addHelper(e, QStringLiteral("Орлов О.О."), QStringLiteral("3"));
            QVERIFY(RecordEditorPage(e).helpers()->locate(QStringLiteral("fio"),
                                                          QStringLiteral("Орлов О.О.")));
            // The declined question keeps both helpers; the confirmed one removes only the current
            // row.
            RecordEditorPage(e).removeHelper()->click();
            QCOMPARE(RecordEditorPage(e).helpers()->recordCount(), 2);
            QVERIFY(RecordEditorPage(e).helpers()->locate(QStringLiteral("fio"),
                                                          QStringLiteral("Орлов О.О.")));
            RecordEditorPage(e).removeHelper()->click();
            QCOMPARE(RecordEditorPage(e).helpers()->recordCount(), 1);
            QCOMPARE(RecordEditorPage(e).helpers()->text(QStringLiteral("fio")),
                     QStringLiteral("Сидоров С.С."));
            RecordEditorPage(e).saveHelpers()->click();
        });
        QCOMPARE(t.messages.lines(), (QStringList{kAskRemove, kAskRemove}));
        // Only the remaining helper is saved as a share record.
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.smena where o_id=7779"), 1);
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.smena where w_id=?", {p.orlov}), 0);
    }

    void newAsksToSaveTheHelpers_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("yes: saved") << true;
        QTest::newRow("no: dropped") << false;
    }
    void newAsksToSaveTheHelpers()
    {
        QFETCH(bool, save);
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        // The single answer to kAskSave decides whether the two pending helpers become records or
        // are dropped.
        t.messages.answers << save;
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
            const QString price = RecordEditorPage(e).finalPrice()->text();
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            addHelper(e, QStringLiteral("Орлов О.О."), QStringLiteral("3"));
            RecordEditorPage(e).newRecord()->click();
            QCOMPARE(t.messages.boxes.size(), 1);
            QCOMPARE(t.messages.boxes[0].icon, widgets::Messages::Icon::Warning);
            // The window stays, empty for the next record, in the entry state.
            QVERIFY(e->isVisible());
            QCOMPARE(int(e->mode()), int(RecordEditorDialog::Mode::NewRecord));
            QCOMPARE(e->windowTitle(), QStringLiteral("Заведение новой позиции (11)"));
            QVERIFY(RecordEditorPage(e).worker()->text().isEmpty() &&
                    RecordEditorPage(e).operation()->text().isEmpty());
            QVERIFY(RecordEditorPage(e).quantity()->text().isEmpty());
            QCOMPARE(RecordEditorPage(e).rejects()->text(), QStringLiteral("0"));
            QCOMPARE(RecordEditorPage(e).hours()->text(), QStringLiteral("0"));
            QCOMPARE(RecordEditorPage(e).finalPrice()->text(), price);
            QCOMPARE(RecordEditorPage(e).date()->date(), kMonday);
            QCOMPARE(e->writtenRecordId(), 0);
            QCOMPARE(e->workerId(), 0);
            QVERIFY(!RecordEditorPage(e).helpers()->isOpen());
            QVERIFY(RecordEditorPage(e).write()->isEnabled() &&
                    RecordEditorPage(e).pickWorker()->isEnabled());
            QVERIFY(!RecordEditorPage(e).helpersBox()->isEnabled() &&
                    !RecordEditorPage(e).helpersBox()->isChecked());
            QVERIFY(!RecordEditorPage(e).addHelper()->isEnabled() &&
                    !RecordEditorPage(e).helpersGrid()->isEnabled());
            // Nothing pending now: "Новый" asks nothing.
            RecordEditorPage(e).newRecord()->click();
        });
        QCOMPARE(t.messages.lines(), QStringList{kAskSave});
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 0);
        // Saved: two share records, and the sheet shows them beside the record. Dropped: only the
        // record remains.
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.smena where o_id=7779"),
                 save ? 2 : 0);
        QCOMPARE(SheetPage().records()->recordCount(), save ? 3 : 1);
    }

    void closingDiscardsThePendingHelpers()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 1);
            // Exit discards the pending helpers, but the record written before them stays.
            RecordEditorPage(e).exit()->click();
        });
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 0);
        QCOMPARE(records(t.db), 1);
        // The record written stays; an empty list saves nothing and only closes.
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
            clickHelperBox(e);
            // Saving an empty list writes nothing and just closes the editor.
            RecordEditorPage(e).saveHelpers()->click();
            QVERIFY(!e->isVisible());
        });
        QCOMPARE(records(t.db), 2);
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void newRecordStartsWithoutTheLastWrittenId()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday, 1);
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("1"), QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
        });
        // After the editor closes, its written id is the record it inserted.
        QCOMPARE(RecordEditorPage().window->writtenRecordId(),
                 onlyId(t.db, QStringLiteral("w_id=?"), {p.petrov}));
        // A new editing starts from 0, not from the previous insert's id.
        newRecord(t, [](RecordEditorDialog *e) { QCOMPARE(e->writtenRecordId(), 0); });
    }

    void changedRecordKeysItsHelpersApart()
    {
        TestProgram t;
        const Plant p(t.db);
        const int record = t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.cut});
        // The editor's last insert: a record of shift 2.
        openSheet(t, kMonday, 2);
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("1"), QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
        });
        const int earlier = onlyId(t.db, QStringLiteral("w_id=?"), {p.petrov});
        QCOMPARE(RecordEditorPage().window->writtenRecordId(), earlier);
        // Pending rows of other editings, open at another workstation: one keyed
        // by this record's id, one by the id the editor's last insert left
        // behind, one by another change.
        OtherSession workstation(t.db);
        // Three keys held by the other session, with one Orlov row each: the changed record's id,
        // the last insert's id and -1.
        for (int key : {record, earlier, -1}) {
            db::holdPendingKey(workstation.db(), db::PendingRows::Helpers, key);
            t.db.exec(
                "insert into accounts_dep.person_temp(id_smena, id_person, f_count, "
                "f_time, type) values(?, ?, 1, 1, 1)",
                {key, p.orlov});
        }
        openSheet(t, kMonday);
        int firstKey = 0;
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            RecordEditorPage(e).write()->click();
            // A change takes a drawn negative key, not the record's id, so the other session's
            // rows under that id stay out of its list.
            firstKey = e->pendingKey();
            QVERIFY(firstKey < 0);
            QCOMPARE(RecordEditorPage(e).helpers()->recordCount(), 0);
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            QCOMPARE(RecordEditorPage(e).helpers()->recordCount(), 1);
            RecordEditorPage(e).exit()->click();
        });
        // Exit dropped this editing's row, leaving the other session's three.
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 3);
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            RecordEditorPage(e).write()->click();
            // Each change draws a new key, different from the one the previous editing used.
            QVERIFY(e->pendingKey() < 0 && e->pendingKey() != firstKey);
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("4"));
            RecordEditorPage(e).saveHelpers()->click();
        });
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp where id_person=?",
                       {p.orlov}),
                 3);
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 3);
        const int helper = onlyId(t.db, QStringLiteral("o_id=?"), {kHelperShare});
        // Ivanov's record has price 10, 1 piece and 8 hours, so the rate is 0.7 × 10 × 1 / 8 =
        // 0.875, rounding to 0.88. 0.88 × 4 hours = 3.52.
        QCOMPARE(recordRow(t.db, helper),
                 expectedRow(p.sidorov, p.product, kHelperShare, "3.52", 1, 0, kMonday, 1, 0, 4));
        // A change does not overwrite the last inserted id.
        QCOMPARE(RecordEditorPage().window->writtenRecordId(), earlier);
    }

    void failedSaveKeepsThePendingHelpers()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            addHelper(e, QStringLiteral("Орлов О.О."), QStringLiteral("3"));
            // Each helper's record goes in, then the removal of its pending row fails.
            refuse(t.db, QStringLiteral("accounts_dep.person_temp"), QStringLiteral("delete"));
            RecordEditorPage(e).saveHelpers()->click();
            QCOMPARE(t.messages.boxes.size(), 1);
            QVERIFY(t.messages.boxes[0].text.contains(QStringLiteral("refused by test")));
            QVERIFY(e->isVisible());
            // No share record is left, so each helper's insert and the removal of its pending row
            // are undone together. The pending rows and the list stay, ready for another save.
            QCOMPARE(count(t.db, "select count(*) from accounts_dep.smena where o_id=7779"), 0);
            QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 2);
            QCOMPARE(RecordEditorPage(e).helpers()->recordCount(), 2);
            QVERIFY(RecordEditorPage(e).saveHelpers()->isEnabled());
            allow(t.db, QStringLiteral("accounts_dep.person_temp"));
            RecordEditorPage(e).saveHelpers()->click();
            QVERIFY(!e->isVisible());
        });
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.smena where o_id=7779"), 2);
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 0);
    }

    void writeLocksTheEntryAndRefreshesTheSheet()
    {
        TestProgram t;
        const Plant p(t.db);
        for (int worker : {p.ivanov, p.petrov, p.sidorov})
            t.db.addRecord({kMonday, 1, worker, p.product, p.cut});
        openSheet(t, kMonday);
        db::Dataset *ds = SheetPage().records();
        // The sheet's current row is set before the write, to check that the refresh returns to
        // it.
        ds->setRecNo(2);
        db::Dataset *timesheet = t.program->database().H_Tabel_1;
        // An open timesheet dataset for December, which the write is expected to close.
        timesheet->setParam(QStringLiteral("mnth"), 12);
        timesheet->setParam(QStringLiteral("yea"), 2026);
        timesheet->setParam(QStringLiteral("date1"), QDate(2026, 12, 1));
        timesheet->setParam(QStringLiteral("date2"), QDate(2027, 1, 1));
        timesheet->open();
        newRecord(t, [&](RecordEditorDialog *e) {
            // A new editor starts with focus on the worker picker.
            QCOMPARE(e->focusWidget(), RecordEditorPage(e).pickWorker());
            // A click on the read-only boxes opens their pickers.
            QVERIFY(whileModal<WorkerListDialog>(
                [e] { QTest::mouseClick(RecordEditorPage(e).worker(), Qt::LeftButton); },
                [&](WorkerListDialog *list) {
                    // A click on the read-only worker or operation box opens the same picker as
                    // its button, with tag 1.
                    QCOMPARE(list->tag(), 1);
                    QVERIFY(list->listDataset()->locate(QStringLiteral("fio"),
                                                        QStringLiteral("Орлов О.О.")));
                    workerListPage(list).change()->click();
                }));
            QCOMPARE(RecordEditorPage(e).worker()->text(), QStringLiteral("Орлов О.О."));
            QCOMPARE(e->workerId(), p.orlov);
            QVERIFY(whileModal<OperationListDialog>(
                [e] { QTest::mouseClick(RecordEditorPage(e).operation(), Qt::LeftButton); },
                [&](OperationListDialog *list) {
                    QCOMPARE(list->tag(), 1);
                    QVERIFY(list->listDataset()->locate(QStringLiteral("id"), p.cut));
                    OperationListPage(list).change()->click();
                }));
            QCOMPARE(e->operationId(), p.cut);
            QCOMPARE(RecordEditorPage(e).operation()->text(),
                     QStringLiteral("КР-12; Резка; Готовая продукция"));
            // Leaving an emptied quantity or time fills in 0 and recomputes.
            RecordEditorPage(e).quantity()->setText(QStringLiteral("4"));
            RecordEditorPage(e).hours()->clear();
            leave(RecordEditorPage(e).hours());
            QCOMPARE(RecordEditorPage(e).hours()->text(), QStringLiteral("0"));
            // The emptied time becomes 0 while the sum stays 4 × 2 = 8, so time does not enter the
            // sum. An emptied quantity becomes 0 and the sum becomes 0.
            QCOMPARE(RecordEditorPage(e).sum()->text(), QStringLiteral("8"));
            RecordEditorPage(e).quantity()->clear();
            leave(RecordEditorPage(e).quantity());
            QCOMPARE(RecordEditorPage(e).quantity()->text(), QStringLiteral("0"));
            QCOMPARE(RecordEditorPage(e).sum()->text(), QStringLiteral("0"));
            enter(RecordEditorPage(e).quantity(), QStringLiteral("4"));
            enter(RecordEditorPage(e).hours(), QStringLiteral("8"));
            RecordEditorPage(e).write()->click();
            QVERIFY(entryLocked(e));
            // After writing, the helper box and grid are enabled, but adding and saving helpers
            // wait for the box.
            QVERIFY(RecordEditorPage(e).helpersGrid()->isEnabled() &&
                    RecordEditorPage(e).helpersBox()->isEnabled());
            QVERIFY(!RecordEditorPage(e).addHelper()->isEnabled() &&
                    !RecordEditorPage(e).saveHelpers()->isEnabled());
            // Back on the same record number, with the new record listed unconfirmed.
            QCOMPARE(ds->recordCount(), 4);
            QCOMPARE(ds->recNo(), 2);
            QVERIFY(!timesheet->isOpen());
        });
        int row = -1;
        for (int r = 0; r < ds->recordCount(); ++r) {
            if (ds->value(r, QStringLiteral("w_id")).toInt() == p.orlov)
                row = r;
        }
        QVERIFY(row >= 0);
        // The ok column must be the eleventh, because cellLook is addressed by column index. An
        // unconfirmed "no" is drawn in red.
        const int okColumn = 10;
        QCOMPARE(SheetPage().grid()->columns().at(okColumn).field, QStringLiteral("ok"));
        QCOMPARE(SheetPage().grid()->cellText(row, QStringLiteral("ok")), QStringLiteral("no"));
        QCOMPARE(SheetPage().grid()->cellLook(row, okColumn).text.value(), QColor(255, 0, 0));
        QCOMPARE(SheetPage().grid()->cellText(row, QStringLiteral("summa")),
                 QStringLiteral("8.00"));
    }

    void twoWorkstationsWriteTheSameRecordOnce()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        // Ivanov, cut, kMonday, shift 1, colour 0: the identity the editor's entry below also
        // produces.
        const db::RecordIdentity identity{p.ivanov, p.cut, p.product, kMonday, 1, 0};
        const QString connection = t.db.connectionString();
        // Set once the other thread holds the lock, or has failed. The main thread spins on it, so
        // the failure path must set it too.
        std::atomic<bool> holding{false};
        QString failure;
        // The other workstation checks and writes under the lock, and commits
        // only once this one is seen waiting for the same lock.
        std::thread other([&] {
            const QString name = QStringLiteral("other_workstation");
            {
                // A separate QODBC connection by name. It is closed in this inner scope before
                // removeDatabase, since Qt expects no QSqlDatabase handle to remain alive at
                // removal.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
                db.setDatabaseName(connection);
                try {
                    if (!db.open())
                        throw std::runtime_error("cannot connect");
                    db::Transaction transaction(db);
                    // The lock taken inside the transaction is the one the editor's write waits
                    // on, until commit.
                    db::lockRecordIdentity(db, identity);
                    if (db::countRecords(db, identity, 0) == 0) {
                        db::Command insert(
                            db,
                            QStringLiteral("insert into accounts_dep.smena(w_id, i_id, o_id, cena, "
                                           "kol_vo, data, smena, color, time) values(:w_id, :i_id, "
                                           ":o_id, :cena, :kol_vo, :data, :smena, :color, :time)"));
                        insert.setParam(QStringLiteral("w_id"), identity.workerId);
                        insert.setParam(QStringLiteral("i_id"), identity.productId);
                        insert.setParam(QStringLiteral("o_id"), identity.operationId);
                        insert.setDecimal(QStringLiteral("cena"), 2, 4);
                        insert.setParam(QStringLiteral("kol_vo"), 1);
                        insert.setParam(QStringLiteral("data"), identity.date);
                        insert.setParam(QStringLiteral("smena"), identity.shift);
                        insert.setParam(QStringLiteral("color"), identity.colour);
                        insert.setParam(QStringLiteral("time"), 8);
                        insert.exec();
                    }
                    // The record is in but not yet committed.
                    holding = true;
                    db::Dataset waiting;
                    waiting.setDatabase(db);
                    waiting.setSql(
                        QStringLiteral("select count(*) as cnt from pg_locks "
                                       "where locktype = 'advisory' and not granted "
                                       "and database = (select oid from pg_database "
                                       "where datname = current_database())"));
                    // Polls every 10 ms, up to 500 times or about 5 s, for an ungranted advisory
                    // lock in this database, which shows the editor is waiting. The commit then
                    // lets the editor's check see the record.
                    for (int i = 0; i < 500; ++i) {
                        waiting.close();
                        waiting.open();
                        if (waiting.integer(QStringLiteral("cnt")) > 0)
                            break;
                        QThread::msleep(10);
                    }
                    transaction.commit();
                } catch (const std::exception &e) {
                    failure = QString::fromUtf8(e.what());
                    holding = true;
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("3"), QStringLiteral("8"));
            // Writing only after the other thread holds the lock makes the editor wait on it,
            // instead of racing it.
            while (!holding)
                QThread::msleep(5);
            RecordEditorPage(e).write()->click();
            // The editor counted after the commit and found the record, so it refuses with
            // kDuplicate and stays unlocked.
            QVERIFY(!entryLocked(e));
        });
        other.join();
        // Any exception in the thread is reported here, after join, since a QVERIFY inside the
        // thread could not fail the test.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(t.messages.lines(), QStringList{kDuplicate});
        QCOMPARE(records(t.db), 1);
    }
};

TABEL_TEST(RecordEditorTest)
#include "test_record_editor.moc"
