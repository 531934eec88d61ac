// The production record editor: prices, the checks of "Запись", the timesheet
// day, the helper workers of a record and two workstations writing at once.
#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/pending_rows.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/other_session.h"
#include "support/pages_reference.h"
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

constexpr int kHelperShare = core::kHelperShareOperation;

const QDate kMonday(2026, 12, 7);
const QString kIncomplete = QStringLiteral("Ошибка: Все поля должны быть заполнены!");
const QString kDuplicate = QStringLiteral("Ошибка: Позиция с такими параметрами уже заведена!");
const QString kNoTime = QStringLiteral("Ошибка: Время должно быть больше 0");
const QString kAskRemove = QStringLiteral("Удаление: Удалить позицию из списка?");
const QString kAskSave =
    QStringLiteral("Удаление: Данные о подсобных рабочих не сохранены. Сохранить?");

// Workers, one product with a plain and a painting operation.
struct Plant
{
    explicit Plant(TestDatabase &db, const QString &cutPrice = QStringLiteral("2"))
    {
        ivanov = db.addWorker(QStringLiteral("Иванов И.И."));
        petrov = db.addWorker(QStringLiteral("Петров П.П."));
        sidorov = db.addWorker(QStringLiteral("Сидоров С.С."));
        orlov = db.addWorker(QStringLiteral("Орлов О.О."));
        const int group = db.addGroup(QStringLiteral("Каркасы"));
        product = db.addProduct(QStringLiteral("КР-12"), group);
        cut = db.addOperation(product, db.addKind(QStringLiteral("Резка")), 0, cutPrice);
        paint = db.addOperation(product, db.addKind(QStringLiteral("Грунт краска")), 1,
                                QStringLiteral("3"));
    }
    int ivanov, petrov, sidorov, orlov, product, cut, paint;
};

DailySheetWindow *sheetOf(TestProgram &t)
{
    return t.program->Form1;
}

// The sheet on `date`, shift `shift`, the day off box as given.
void openSheet(TestProgram &t, const QDate &date, int shift = 1, bool dayOff = false)
{
    t.activateSheet();
    DailySheetWindow *sheet = sheetOf(t);
    sheet->DateT->setDate(date);
    sheet->DateTChange();
    sheet->CBox1->setChecked(dayOff);
    QRadioButton *shifts[] = {sheet->RadioButton1, sheet->RadioButton2, sheet->RadioButton3,
                              sheet->RadioButton4};
    shifts[shift - 1]->setChecked(true);
}

// "Добавить" on the sheet; `inEditor` works in the editor while it is up.
void newRecord(TestProgram &t, const std::function<void(RecordEditorDialog *)> &inEditor)
{
    QVERIFY(whileModal<RecordEditorDialog>([&] { sheetOf(t)->Button1Click(); }, inEditor));
}

// "Изменить" (or "Копия") on the sheet's row of `fio`.
void changeRecord(TestProgram &t, const QString &fio,
                  const std::function<void(RecordEditorDialog *)> &inEditor, bool copy = false)
{
    db::Dataset *ds = sheetOf(t)->shiftDataset();
    QVERIFY(ds->locate(QStringLiteral("fio"), fio));
    QVERIFY(whileModal<RecordEditorDialog>(
        [&] { copy ? sheetOf(t)->Copy1Click() : sheetOf(t)->Button2Click(); }, inEditor));
}

void pickWorker(RecordEditorDialog *e, const QString &fio)
{
    QVERIFY(whileModal<WorkerListDialog>([e] { e->Button3->click(); },
                                         [&](WorkerListDialog *list) {
                                             QVERIFY(list->listDataset()->locate(
                                                 QStringLiteral("fio"), fio));
                                             workerListPage(list).change()->click();
                                         }));
}

void pickOperation(RecordEditorDialog *e, int operationId)
{
    QVERIFY(whileModal<OperationListDialog>([e] { e->Button4->click(); },
                                            [&](OperationListDialog *list) {
                                                QVERIFY(list->listDataset()->locate(
                                                    QStringLiteral("id"), operationId));
                                                list->Button2->click();
                                            }));
}

// Leaves a box for the next control, as Tab does.
void leave(QWidget *box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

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
    pickWorker(e, fio);
    pickOperation(e, operationId);
    enter(e->Edit3, quantity);
    enter(e->Edit6, time);
    e->Edit4->clear();
    typeText(e->Edit4, rejects);
}

// A mouse click on the helper box's indicator.
void clickHelperBox(RecordEditorDialog *e)
{
    QStyleOptionButton option;
    option.initFrom(e->CheckBox1);
    const QRect indicator =
        e->CheckBox1->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, e->CheckBox1);
    QTest::mouseClick(e->CheckBox1, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// "Добавить" of the helper panel: the worker list in its helper mode, then the hours.
void addHelper(RecordEditorDialog *e, const QString &fio, const QString &hours)
{
    QVERIFY(whileModal<WorkerListDialog>(
        [e] { e->Button5->click(); },
        [&](WorkerListDialog *list) {
            QCOMPARE(list->Tag, 11);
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
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("d%1").arg(d);
    const auto rows = db.rows(QStringLiteral("select %1 from accounts_dep.h_tabel where w_id=? "
                                             "and smena=? and month=12 and year=2026")
                                  .arg(days.join(QLatin1Char(','))),
                              {worker, shift});
    if (rows.size() > 1)
        return QStringLiteral("%1 rows").arg(rows.size());
    QStringList cells;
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

int records(TestDatabase &db)
{
    return count(db, QStringLiteral("select count(*) from accounts_dep.smena"));
}

// One production record as "worker/product/operation/price/qty/rejects/date/shift/colour/time/ok".
QString recordRow(TestDatabase &db, int id)
{
    const auto rows =
        db.rows(QStringLiteral("select w_id, i_id, o_id, cena::text, kol_vo::text, brak, "
                               "to_char(data, 'DD.MM.YYYY'), smena, color, time, trim(ok) "
                               "from accounts_dep.smena where id=?"),
                {id});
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

int onlyId(TestDatabase &db, const QString &where, const QVariantList &params)
{
    const auto rows =
        db.rows(QStringLiteral("select id from accounts_dep.smena where ") + where, params);
    return rows.size() == 1 ? rows[0][0].toInt() : -rows.size();
}

bool entryLocked(RecordEditorDialog *e)
{
    for (QWidget *w : {static_cast<QWidget *>(e->Edit1), static_cast<QWidget *>(e->Edit2),
                       static_cast<QWidget *>(e->Edit3), static_cast<QWidget *>(e->Edit4),
                       static_cast<QWidget *>(e->Edit5), static_cast<QWidget *>(e->Edit6),
                       static_cast<QWidget *>(e->Edit7), static_cast<QWidget *>(e->Edit8),
                       static_cast<QWidget *>(e->Edit9), static_cast<QWidget *>(e->DTimeP),
                       static_cast<QWidget *>(e->Button1), static_cast<QWidget *>(e->Button3),
                       static_cast<QWidget *>(e->Button4)}) {
        if (w->isEnabled())
            return false;
    }
    return true;
}

// A statement the server refuses while the trigger is there.
void refuse(TestDatabase &db, const QString &table, const QString &events)
{
    db.exec(
        QStringLiteral("create or replace function pg_temp_refuse() returns trigger "
                       "language plpgsql as $$ begin raise exception 'refused by test'; "
                       "end $$"));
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
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("3"), QStringLiteral("8"),
                 QStringLiteral("1"));
            // Shown in the Russian number format, written with a point.
            const auto shown = [](QString number) { return number.replace(u'.', u','); };
            QCOMPARE(e->Edit8->text(), shown(shownBase));
            QCOMPARE(e->Edit7->text(), shown(price));
            QCOMPARE(e->Edit9->text(), shown(sum));
            e->Button1->click();
        });
        QVERIFY(t.messages.boxes.isEmpty());
        const int id = onlyId(t.db, QStringLiteral("o_id=?"), {p.cut});
        QCOMPARE(recordRow(t.db, id),
                 expectedRow(p.ivanov, p.product, p.cut, price, 3, 1, kMonday, shift, 0, 8));
        // The sheet of that shift shows it at once, with its pay.
        db::Dataset *ds = sheetOf(t)->shiftDataset();
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(sheetOf(t)->DBGrid2->cellText(0, QStringLiteral("summa")), pay);
    }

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
            e->Edit3->setText(quantity);
            e->Edit4->setText(rejects);
            e->Edit5->setText(colour);
            e->Edit6->setText(time);
            e->Button1->click();
            QCOMPARE(entryLocked(e), written);
            if (!written) {
                // The entry stays as typed for another try.
                QCOMPARE(e->Edit3->text(), quantity);
                QCOMPARE(e->Edit6->text(), time);
                QCOMPARE(e->Edit1->text().isEmpty(), !worker);
            }
        });
        QCOMPARE(t.messages.lines(), written ? QStringList() : QStringList{kIncomplete});
        QCOMPARE(records(t.db), written ? 1 : 0);
        if (written)
            QCOMPARE(t.db.scalar("select color from accounts_dep.smena").toInt(), colour.toInt());
    }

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
        const int op = t.db.addOperation(p.product, t.db.addKind(kind), 0, QStringLiteral("5"));
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            // Coming from the other kind of operation, with a colour typed.
            fill(e, QStringLiteral("Петров П.П."), painting ? p.cut : p.paint, QStringLiteral("2"),
                 QStringLiteral("8"));
            QCOMPARE(e->Edit5->isEnabled(), !painting);
            if (!painting)
                typeText(e->Edit5, QStringLiteral("5"));
            pickOperation(e, op);
            QCOMPARE(e->Edit5->isEnabled(), painting);
            QCOMPARE(e->Label6->isEnabled(), painting);
            QVERIFY(e->Edit5->text().isEmpty());
            e->Button1->click();
            if (painting) {
                QCOMPARE(t.messages.lines(), QStringList{kIncomplete});
                typeText(e->Edit5, QStringLiteral("7"));
                e->Button1->click();
            }
            QVERIFY(entryLocked(e));
        });
        QCOMPARE(t.db.scalar("select color from accounts_dep.smena where o_id=?", {op}).toInt(),
                 painting ? 7 : 0);
    }

    void duplicateIsRefused()
    {
        TestProgram t;
        const Plant p(t.db);
        t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.cut, QStringLiteral("2"), 5});
        t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.paint, QStringLiteral("3"), 5, 0, 6});
        // The same identity in another shift is another record.
        t.db.addRecord({kMonday, 2, p.ivanov, p.product, p.cut, QStringLiteral("2"), 5});
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("9"), QStringLiteral("4"));
            e->Button1->click();
            QCOMPARE(t.messages.lines(), QStringList{kDuplicate});
            QVERIFY(!entryLocked(e));
            QCOMPARE(e->Edit3->text(), QStringLiteral("9"));
            QCOMPARE(e->RecordId, 0);

            // Painting in colour 6 is there; colour 5 is a new record.
            pickOperation(e, p.paint);
            typeText(e->Edit5, QStringLiteral("6"));
            e->Button1->click();
            QCOMPARE(t.messages.boxes.size(), 2);
            QCOMPARE(t.messages.lines().last(), kDuplicate);
            e->Edit5->setText(QStringLiteral("5"));
            e->Button1->click();
            QCOMPARE(t.messages.boxes.size(), 2);
            QVERIFY(entryLocked(e));
        });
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
            QCOMPARE(e->Tag, int(RecordEditorDialog::ChangeRecord));
            enter(e->Edit3, QStringLiteral("7"));
            e->Button1->click();
            QVERIFY(entryLocked(e));
        });
        QVERIFY(t.messages.boxes.isEmpty());
        // The mark stays as confirmed; the day of the change is the entry's.
        QCOMPARE(recordRow(t.db, ivanov),
                 expectedRow(p.ivanov, p.product, p.cut, "2", 7, 0, kMonday, 1, 0, 8, "да"));
        QCOMPARE(
            t.db.scalar("select vvod::date from accounts_dep.smena where id=?", {ivanov}).toDate(),
            QDate::currentDate());
        // Petrov's record turned into Ivanov's would be a second one of his.
        changeRecord(t, QStringLiteral("Петров П.П."), [&](RecordEditorDialog *e) {
            pickWorker(e, QStringLiteral("Иванов И.И."));
            e->Button1->click();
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
            e->Button1->click();
            QVERIFY(!entryLocked(e));
        });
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
            QCOMPARE(e->Edit3->text(), QStringLiteral("5"));
            if (!beforeOpening)
                t.db.exec(otherChange, {id}); // the test's own second connection
            enter(e->Edit3, QStringLiteral("7"));
            e->Button1->click();
            QVERIFY(!entryLocked(e));
        });
        QCOMPARE(t.messages.lines(),
                 QStringList{QStringLiteral("Ошибка: Позиция изменена на другом рабочем месте. "
                                            "Откройте её заново.")});
        QCOMPARE(recordRow(t.db, id),
                 expectedRow(p.ivanov, p.product, p.cut, "2", 9, 0, kMonday, 1, 0, 6));
        QCOMPARE(timesheetRow(t.db, p.ivanov), QString());

        // Opened again, it shows the other workstation's figures and takes the change.
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            QCOMPARE(e->Edit3->text(), QStringLiteral("9"));
            QCOMPARE(e->Edit6->text(), QStringLiteral("6"));
            enter(e->Edit3, QStringLiteral("7"));
            e->Button1->click();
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
            QVERIFY(e->Edit5->isEnabled() && e->Label6->isEnabled());
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("2"), QStringLiteral("8"));
            // The operation picker's colour rule closes it for other operations.
            QVERIFY(!e->Edit5->isEnabled());
            e->Button1->click();
            QVERIFY(entryLocked(e));
            e->Button8->click();
            QVERIFY(e->Edit5->isEnabled() && e->Label6->isEnabled());
        });
        // A plain record being changed: open and empty; a colour typed is written.
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            QVERIFY(e->Edit5->isEnabled() && e->Label6->isEnabled());
            QVERIFY(e->Edit5->text().isEmpty());
            typeText(e->Edit5, QStringLiteral("4"));
            e->Button1->click();
            QVERIFY(entryLocked(e));
        });
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(t.db.scalar("select color from accounts_dep.smena where id=?", {id}).toInt(), 4);
    }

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
            e->Button1->click();
            QCOMPARE(entryLocked(e), written);
            if (!written) {
                QCOMPARE(e->focusWidget(), e->Edit4);
                QCOMPARE(e->Edit4->text(), rejects);
            }
        });
        if (written) {
            QVERIFY(t.messages.boxes.isEmpty());
            QCOMPARE(t.db.scalar("select (kol_vo-brak)*cena from accounts_dep.smena").toDouble(),
                     0.0);
        } else {
            QCOMPARE(t.messages.lines(),
                     QStringList{QStringLiteral("Ошибка: Брак больше количества!")});
            QCOMPARE(t.messages.boxes.first().icon, widgets::Messages::Icon::Error);
        }
        QCOMPARE(records(t.db), written ? 1 : 0);
        QCOMPARE(timesheetRow(t.db, p.ivanov), written ? QStringLiteral("d7=8") : QString());
    }

    void copyWritesANewRecord()
    {
        TestProgram t;
        const Plant p(t.db);
        const int original = t.db.addRecord(
            {kMonday, 1, p.ivanov, p.product, p.paint, QStringLiteral("3"), 5, 1, 4, 6, "ok"});
        openSheet(t, kMonday);
        changeRecord(
            t, QStringLiteral("Иванов И.И."),
            [&](RecordEditorDialog *e) {
                QCOMPARE(e->Tag, int(RecordEditorDialog::CopyRecord));
                // A copy of the same identity is refused until something differs.
                e->Button1->click();
                QCOMPARE(t.messages.lines(), QStringList{kDuplicate});
                pickWorker(e, QStringLiteral("Петров П.П."));
                e->Button1->click();
                QVERIFY(entryLocked(e));
                QVERIFY(e->RecordId > original);
            },
            true);
        QCOMPARE(recordRow(t.db, original),
                 expectedRow(p.ivanov, p.product, p.paint, "3", 5, 1, kMonday, 1, 4, 6, "ok"));
        const int copy = onlyId(t.db, QStringLiteral("w_id=?"), {p.petrov});
        QCOMPARE(copy, t.program->Form11->RecordId);
        QCOMPARE(recordRow(t.db, copy),
                 expectedRow(p.petrov, p.product, p.paint, "3", 5, 1, kMonday, 1, 4, 6));
        QCOMPARE(t.program->Form11->Tag, int(RecordEditorDialog::NoMode));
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
                e->Button1->click();
                QVERIFY(entryLocked(e));
            });
        };
        // A missing row is inserted with that day alone; a present one updated.
        add(QStringLiteral("Петров П.П."), QStringLiteral("6"));
        QCOMPARE(timesheetRow(t.db, p.petrov), QStringLiteral("d7=6"));
        add(QStringLiteral("Иванов И.И."), QStringLiteral("5"));
        QCOMPARE(timesheetRow(t.db, p.ivanov), QStringLiteral("d1=8 d7=5"));
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Петров П.П."), p.paint, QStringLiteral("1"),
                 QStringLiteral("2"));
            typeText(e->Edit5, QStringLiteral("1"));
            e->Button1->click();
        });
        QCOMPARE(timesheetRow(t.db, p.petrov), QStringLiteral("d7=8"));

        // Moved to another worker and day: both days are right at once.
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            pickWorker(e, QStringLiteral("Сидоров С.С."));
            e->DTimeP->setDate(tuesday);
            e->Button1->click();
            QVERIFY(entryLocked(e));
        });
        QCOMPARE(timesheetRow(t.db, p.ivanov), QStringLiteral("d1=8"));
        QCOMPARE(timesheetRow(t.db, p.sidorov), QStringLiteral("d8=5"));
        // The day left keeps the hours of the records still there.
        QVERIFY(sheetOf(t)->shiftDataset()->locate(QStringLiteral("o_id"), p.paint));
        QVERIFY(whileModal<RecordEditorDialog>([&] { sheetOf(t)->Button2Click(); },
                                               [&](RecordEditorDialog *e) {
                                                   e->DTimeP->setDate(tuesday);
                                                   e->Button1->click();
                                               }));
        QCOMPARE(timesheetRow(t.db, p.petrov), QStringLiteral("d7=6 d8=2"));
        // A row with no day left goes.
        sheetOf(t)->DateT->setDate(tuesday);
        sheetOf(t)->DateTChange();
        changeRecord(t, QStringLiteral("Сидоров С.С."), [&](RecordEditorDialog *e) {
            pickWorker(e, QStringLiteral("Петров П.П."));
            e->Button1->click();
        });
        QCOMPARE(timesheetRow(t.db, p.sidorov), QString());
        QCOMPARE(timesheetRow(t.db, p.petrov), QStringLiteral("d7=6 d8=7"));
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void failedWriteLeavesNothing()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        refuse(t.db, QStringLiteral("accounts_dep.h_tabel"), QStringLiteral("insert or update"));
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("4"), QStringLiteral("8"));
            e->Button1->click();
            QCOMPARE(t.messages.boxes.size(), 1);
            QVERIFY(t.messages.boxes[0].text.contains(QStringLiteral("refused by test")));
            QCOMPARE(records(t.db), 0);
            QVERIFY(!entryLocked(e));
            QCOMPARE(e->Edit3->text(), QStringLiteral("4"));
            QCOMPARE(e->RecordId, 0);
            QVERIFY(!e->CheckBox1->isEnabled());
            // The user presses again once the server takes it.
            allow(t.db, QStringLiteral("accounts_dep.h_tabel"));
            e->Button1->click();
            QVERIFY(entryLocked(e));
        });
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
            e->Button1->click();
            QVERIFY(!entryLocked(e));
        });
        QCOMPARE(t.messages.boxes.size(), 1);
        QCOMPARE(recordRow(t.db, id),
                 expectedRow(p.ivanov, p.product, p.cut, "10", 1, 0, kMonday, 1, 0, 8));
        QCOMPARE(timesheetRow(t.db, p.ivanov), QStringLiteral("d7=8"));
        QCOMPARE(timesheetRow(t.db, p.petrov), QString());
    }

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
            e->Button1->click();
            recordId = e->RecordId;
            QVERIFY(e->DBGrid1->isEnabled() && e->CheckBox1->isEnabled());
            QVERIFY(!e->Button5->isEnabled());
            clickHelperBox(e);
            QVERIFY(e->CheckBox1->isChecked());
            QVERIFY(e->Button5->isEnabled() && e->Button6->isEnabled() && e->Button7->isEnabled());
            addHelper(e, QStringLiteral("Сидоров С.С."), hours);
            QCOMPARE(e->HelperRate, rate.toDouble());
            QCOMPARE(e->person->recordCount(), 1);
            QCOMPARE(e->DBGrid1->cellText(0, QStringLiteral("fio")),
                     QStringLiteral("Сидоров С.С."));
            QCOMPARE(e->DBGrid1->cellText(0, QStringLiteral("f_time")), hours);
            QCOMPARE(e->DBGrid1->cellText(0, QStringLiteral("f_count")), amount);
            const auto pending = t.db.rows(
                "select id_smena, id_person, f_count::float8::text, f_time::float8::text, type "
                "from accounts_dep.person_temp");
            QCOMPARE(pending.size(), 1);
            QCOMPARE(pending[0][0].toInt(), recordId);
            QCOMPARE(pending[0][1].toInt(), p.sidorov);
            QCOMPARE(pending[0][2].toString(), rate);
            QCOMPARE(pending[0][3].toString(), hours);
            QCOMPARE(pending[0][4].toInt(), 1);
            e->Button6->click();
            QVERIFY(!e->isVisible());
        });
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 0);
        const int helper = onlyId(t.db, QStringLiteral("o_id=?"), {kHelperShare});
        QCOMPARE(recordRow(t.db, helper), expectedRow(p.sidorov, p.product, kHelperShare, amount, 1,
                                                      0, kMonday, 1, 0, hours.toInt()));
        // The record keeps its own figures; the helper's pay is added to them.
        QCOMPARE(recordRow(t.db, recordId),
                 expectedRow(p.ivanov, p.product, p.cut, price, quantity.toInt(), rejects.toInt(),
                             kMonday, 1, 0, time.toInt()));
        // The sheet lists the helper as a record of its own; the hours count in his day.
        db::Dataset *ds = sheetOf(t)->shiftDataset();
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
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("0"));
            e->Button1->click();
            QVERIFY(entryLocked(e));
            clickHelperBox(e);
            QCOMPARE(t.messages.lines(), QStringList{kNoTime});
            QVERIFY(!e->CheckBox1->isChecked());
            QVERIFY(!e->Button5->isEnabled());
            QVERIFY(e->DBGrid1->isEnabled());
            // The keyboard is refused as well.
            e->CheckBox1->setFocus();
            QTest::keyClick(e->CheckBox1, Qt::Key_Space);
            QCOMPARE(t.messages.lines(), (QStringList{kNoTime, kNoTime}));
            QVERIFY(!e->CheckBox1->isChecked());
            QVERIFY(!e->Button5->isEnabled());

            // The next record has hours: the panel opens, and unchecked it closes.
            e->Button8->click();
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            e->Button1->click();
            clickHelperBox(e);
            QVERIFY(e->CheckBox1->isChecked() && e->Button5->isEnabled());
            clickHelperBox(e);
            QVERIFY(!e->CheckBox1->isChecked() && !e->Button5->isEnabled());
            QVERIFY(!e->DBGrid1->isEnabled());
        });
        QCOMPARE(t.messages.boxes.size(), 2);
    }

    void removeAsksFirst()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        t.messages.answers << false << true;
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            e->Button1->click();
            clickHelperBox(e);
            // Nothing to remove: nothing asked.
            e->Button7->click();
            QVERIFY(t.messages.boxes.isEmpty());
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            addHelper(e, QStringLiteral("Орлов О.О."), QStringLiteral("3"));
            QVERIFY(e->person->locate(QStringLiteral("fio"), QStringLiteral("Орлов О.О.")));
            e->Button7->click();
            QCOMPARE(e->person->recordCount(), 2);
            QVERIFY(e->person->locate(QStringLiteral("fio"), QStringLiteral("Орлов О.О.")));
            e->Button7->click();
            QCOMPARE(e->person->recordCount(), 1);
            QCOMPARE(e->person->text(QStringLiteral("fio")), QStringLiteral("Сидоров С.С."));
            e->Button6->click();
        });
        QCOMPARE(t.messages.lines(), (QStringList{kAskRemove, kAskRemove}));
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
        t.messages.answers << save;
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            e->Button1->click();
            const QString price = e->Edit7->text();
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            addHelper(e, QStringLiteral("Орлов О.О."), QStringLiteral("3"));
            e->Button8->click();
            QCOMPARE(t.messages.boxes.size(), 1);
            QCOMPARE(t.messages.boxes[0].icon, widgets::Messages::Icon::Warning);
            // The window stays, empty for the next record, in the entry state.
            QVERIFY(e->isVisible());
            QCOMPARE(e->Tag, int(RecordEditorDialog::NewRecord));
            QCOMPARE(e->windowTitle(), QStringLiteral("Заведение новой позиции (11)"));
            QVERIFY(e->Edit1->text().isEmpty() && e->Edit2->text().isEmpty());
            QVERIFY(e->Edit3->text().isEmpty());
            QCOMPARE(e->Edit4->text(), QStringLiteral("0"));
            QCOMPARE(e->Edit6->text(), QStringLiteral("0"));
            QCOMPARE(e->Edit7->text(), price);
            QCOMPARE(e->DTimeP->date(), kMonday);
            QCOMPARE(e->RecordId, 0);
            QCOMPARE(e->WorkerId, 0);
            QVERIFY(!e->person->isOpen());
            QVERIFY(e->Button1->isEnabled() && e->Button3->isEnabled());
            QVERIFY(!e->CheckBox1->isEnabled() && !e->CheckBox1->isChecked());
            QVERIFY(!e->Button5->isEnabled() && !e->DBGrid1->isEnabled());
            // Nothing pending now: "Новый" asks nothing.
            e->Button8->click();
        });
        QCOMPARE(t.messages.lines(), QStringList{kAskSave});
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 0);
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.smena where o_id=7779"),
                 save ? 2 : 0);
        QCOMPARE(sheetOf(t)->shiftDataset()->recordCount(), save ? 3 : 1);
    }

    void closingDiscardsThePendingHelpers()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            e->Button1->click();
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 1);
            e->Button2->click();
        });
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 0);
        QCOMPARE(records(t.db), 1);
        // The record written stays; an empty list saves nothing and only closes.
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Петров П.П."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            e->Button1->click();
            clickHelperBox(e);
            e->Button6->click();
            QVERIFY(!e->isVisible());
        });
        QCOMPARE(records(t.db), 2);
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void changedRecordKeysItsHelpersApart()
    {
        TestProgram t;
        const Plant p(t.db);
        const int record = t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.cut});
        // Pending rows of other editings, open at another workstation: one keyed
        // by this record's id, one by the id the editor's last insert left
        // behind, one by another change.
        const int earlier = t.db.addRecord({kMonday, 2, p.petrov, p.product, p.cut});
        OtherSession workstation(t.db);
        for (int key : {record, earlier, -1}) {
            entry::holdPendingKey(workstation.db(), entry::PendingRows::Helpers, key);
            t.db.exec(
                "insert into accounts_dep.person_temp(id_smena, id_person, f_count, "
                "f_time, type) values(?, ?, 1, 1, 1)",
                {key, p.orlov});
        }
        t.program->Form11->RecordId = earlier;
        openSheet(t, kMonday);
        int firstKey = 0;
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            e->Button1->click();
            firstKey = e->PendingKey;
            QVERIFY(firstKey < 0);
            QCOMPARE(e->person->recordCount(), 0);
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            QCOMPARE(e->person->recordCount(), 1);
            e->Button2->click();
        });
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 3);
        changeRecord(t, QStringLiteral("Иванов И.И."), [&](RecordEditorDialog *e) {
            e->Button1->click();
            QVERIFY(e->PendingKey < 0 && e->PendingKey != firstKey);
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("4"));
            e->Button6->click();
        });
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp where id_person=?",
                       {p.orlov}),
                 3);
        QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 3);
        const int helper = onlyId(t.db, QStringLiteral("o_id=?"), {kHelperShare});
        QCOMPARE(recordRow(t.db, helper),
                 expectedRow(p.sidorov, p.product, kHelperShare, "3.52", 1, 0, kMonday, 1, 0, 4));
        QCOMPARE(t.program->Form11->RecordId, earlier);
    }

    void failedSaveKeepsThePendingHelpers()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        newRecord(t, [&](RecordEditorDialog *e) {
            fill(e, QStringLiteral("Иванов И.И."), p.cut, QStringLiteral("10"),
                 QStringLiteral("8"));
            e->Button1->click();
            clickHelperBox(e);
            addHelper(e, QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
            addHelper(e, QStringLiteral("Орлов О.О."), QStringLiteral("3"));
            // Each helper's record goes in, then the removal of its pending row fails.
            refuse(t.db, QStringLiteral("accounts_dep.person_temp"), QStringLiteral("delete"));
            e->Button6->click();
            QCOMPARE(t.messages.boxes.size(), 1);
            QVERIFY(t.messages.boxes[0].text.contains(QStringLiteral("refused by test")));
            QVERIFY(e->isVisible());
            QCOMPARE(count(t.db, "select count(*) from accounts_dep.smena where o_id=7779"), 0);
            QCOMPARE(count(t.db, "select count(*) from accounts_dep.person_temp"), 2);
            QCOMPARE(e->person->recordCount(), 2);
            QVERIFY(e->Button6->isEnabled());
            allow(t.db, QStringLiteral("accounts_dep.person_temp"));
            e->Button6->click();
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
        db::Dataset *ds = sheetOf(t)->shiftDataset();
        ds->setRecNo(2);
        db::Dataset *timesheet = t.program->DataModule6->H_Tabel_1;
        timesheet->setParam(QStringLiteral("mnth"), 12);
        timesheet->setParam(QStringLiteral("yea"), 2026);
        timesheet->setParam(QStringLiteral("date1"), QDate(2026, 12, 1));
        timesheet->setParam(QStringLiteral("date2"), QDate(2027, 1, 1));
        timesheet->open();
        newRecord(t, [&](RecordEditorDialog *e) {
            QCOMPARE(e->focusWidget(), e->Button3);
            // A click on the read-only boxes opens their pickers.
            QVERIFY(whileModal<WorkerListDialog>(
                [e] { QTest::mouseClick(e->Edit1, Qt::LeftButton); },
                [&](WorkerListDialog *list) {
                    QCOMPARE(list->Tag, 1);
                    QVERIFY(list->listDataset()->locate(QStringLiteral("fio"),
                                                        QStringLiteral("Орлов О.О.")));
                    workerListPage(list).change()->click();
                }));
            QCOMPARE(e->Edit1->text(), QStringLiteral("Орлов О.О."));
            QCOMPARE(e->WorkerId, p.orlov);
            QVERIFY(whileModal<OperationListDialog>(
                [e] { QTest::mouseClick(e->Edit2, Qt::LeftButton); },
                [&](OperationListDialog *list) {
                    QCOMPARE(list->Tag, 1);
                    QVERIFY(list->listDataset()->locate(QStringLiteral("id"), p.cut));
                    list->Button2->click();
                }));
            QCOMPARE(e->OperationId, p.cut);
            QCOMPARE(e->Edit2->text(), QStringLiteral("КР-12; Резка; Готовая продукция"));
            // Leaving an emptied quantity or time fills in 0 and recomputes.
            e->Edit3->setText(QStringLiteral("4"));
            e->Edit6->clear();
            leave(e->Edit6);
            QCOMPARE(e->Edit6->text(), QStringLiteral("0"));
            QCOMPARE(e->Edit9->text(), QStringLiteral("8"));
            e->Edit3->clear();
            leave(e->Edit3);
            QCOMPARE(e->Edit3->text(), QStringLiteral("0"));
            QCOMPARE(e->Edit9->text(), QStringLiteral("0"));
            enter(e->Edit3, QStringLiteral("4"));
            enter(e->Edit6, QStringLiteral("8"));
            e->Button1->click();
            QVERIFY(entryLocked(e));
            QVERIFY(e->DBGrid1->isEnabled() && e->CheckBox1->isEnabled());
            QVERIFY(!e->Button5->isEnabled() && !e->Button6->isEnabled());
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
        const int okColumn = 10;
        QCOMPARE(sheetOf(t)->DBGrid2->columns().at(okColumn).field, QStringLiteral("ok"));
        QCOMPARE(sheetOf(t)->DBGrid2->cellText(row, QStringLiteral("ok")), QStringLiteral("no"));
        QCOMPARE(sheetOf(t)->DBGrid2->cellLook(row, okColumn).text.value(), QColor(255, 0, 0));
        QCOMPARE(sheetOf(t)->DBGrid2->cellText(row, QStringLiteral("summa")),
                 QStringLiteral("8.00"));
    }

    void twoWorkstationsWriteTheSameRecordOnce()
    {
        TestProgram t;
        const Plant p(t.db);
        openSheet(t, kMonday);
        const entry::RecordIdentity identity{p.ivanov, p.cut, p.product, kMonday, 1, 0};
        const QString connection = t.db.connectionString();
        std::atomic<bool> holding{false};
        QString failure;
        // The other workstation checks and writes under the lock, and commits
        // only once this one is seen waiting for the same lock.
        std::thread other([&] {
            const QString name = QStringLiteral("other_workstation");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
                db.setDatabaseName(connection);
                try {
                    if (!db.open())
                        throw std::runtime_error("cannot connect");
                    db::Transaction transaction(db);
                    entry::lockRecordIdentity(db, identity);
                    if (entry::countRecords(db, identity, 0) == 0) {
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
                    holding = true;
                    db::Dataset waiting;
                    waiting.setDatabase(db);
                    waiting.setSql(
                        QStringLiteral("select count(*) as cnt from pg_locks "
                                       "where locktype = 'advisory' and not granted "
                                       "and database = (select oid from pg_database "
                                       "where datname = current_database())"));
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
            while (!holding)
                QThread::msleep(5);
            e->Button1->click();
            QVERIFY(!entryLocked(e));
        });
        other.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(t.messages.lines(), QStringList{kDuplicate});
        QCOMPARE(records(t.db), 1);
    }
};

TABEL_TEST(RecordEditorTest)
#include "test_record_editor.moc"
