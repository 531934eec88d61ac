// Pending rows of an editing that never ended (helpers of a record, painting and
// crew shares) are removed when the next editing starts; those of an editing
// still open, here or at another workstation, stay, also across a reconnect.
#include "db/database.h"
#include "db/dataset.h"
#include "db/pending_rows.h"
#include "db/sql_error.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/other_session.h"
#include "support/pages_reference.h"
#include "support/pages_shares.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/operation_chooser_dialog.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/reference/hours_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/sheet/daily_sheet_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

namespace {

using db::PendingRows;

// The day of the plant's single record; the sheet is moved to it so that the helper path can
// locate that record's row and open it.
const QDate kDay(2026, 3, 10);

// Fixture rows shared by both tests: two workers, one product with one operation, and one record
// of the first worker on kDay in shift 1. The helper's id also serves as the shares key that
// another session holds in the first test.
struct Plant
{
    // Each step needs an id from the one before it: the product needs the group, the operation
    // needs the product and a fresh kind, and the record needs worker, product and operation.
    explicit Plant(TestDatabase &db)
    {
        worker = db.addWorker(QStringLiteral("Иванов И.И."));
        helper = db.addWorker(QStringLiteral("Сидоров С.С."));
        const int group = db.addGroup(QStringLiteral("Каркасы"));
        product = db.addProduct(QStringLiteral("КР-12"), group);
        operation =
            db.addOperation(product, db.addKind(QStringLiteral("Резка")), 0, QStringLiteral("2"));
        // The row that inEditing locates on the sheet by the worker's name, and that
        // addThroughWindow locates by id in the operation chooser's painting dataset.
        record = db.addRecord({kDay, 1, worker, product, operation});
    }
    int worker, helper, product, operation, record;
};

// Maps a kind to the table holding its pending rows; Helpers maps to person_temp and every other
// kind, here Shares, to painting_temp.
QString table(PendingRows rows)
{
    return rows == PendingRows::Helpers ? QStringLiteral("accounts_dep.person_temp")
                                        : QStringLiteral("accounts_dep.painting_temp");
}

// The column that carries the editing's key: id_smena for helpers, id_p for shares. Together with
// table() it lets pendingOf and addPending serve both kinds with one code path.
QString keyColumn(PendingRows rows)
{
    return rows == PendingRows::Helpers ? QStringLiteral("id_smena") : QStringLiteral("id_p");
}

// Counts the pending rows under one key. For Helpers and key 41 it runs "select count(*) from
// accounts_dep.person_temp where id_smena = 41".
int pendingOf(TestDatabase &db, PendingRows rows, int key)
{
    return db
        .scalar(QStringLiteral("select count(*) from %1 where %2 = ?")
                    .arg(table(rows), keyColumn(rows)),
                {key})
        .toInt();
}

// A pending row of `key` written with no lock taken.
void addPending(TestDatabase &db, const Plant &p, PendingRows rows, int key)
{
    // Helpers rows name the plant's helper as the person and have type 1. Shares rows put the key
    // into id_p, next to the plant's product and operation, with colour 0. Two calls with the same
    // key give two rows, which lets the first test check that every row of a dead key is removed.
    if (rows == PendingRows::Helpers)
        db.exec(QStringLiteral("insert into accounts_dep.person_temp(id_smena, id_person, "
                               "f_count, f_time, type) values(?, ?, 1, 1, 1)"),
                {key, p.helper});
    else
        db.exec(QStringLiteral("insert into accounts_dep.painting_temp(id_i, id_p, id_o, "
                               "f_count, f_time, color) values(?, ?, ?, 1, 1, 0)"),
                {p.product, key, p.operation});
}

// Advisory locks anyone holds on the test's database.
int advisoryLocks(TestDatabase &db)
{
    // Counts advisory locks of every session, not only the program's, but only in the current
    // database, so other databases on the same server cannot change the result. The reconnect test
    // expects 0 once the editing has closed.
    return db
        .scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and "
                               "database = (select oid from pg_database "
                               "where datname = current_database())"))
        .toInt();
}

// The window whose showing starts an editing of `rows`: "Изменить" on the
// sheet's record (its helpers) or "Бригада" (shares).
void inEditing(TestProgram &t, PendingRows rows, const std::function<void(QDialog *)> &fn)
{
    // A page over the sheet that the caller has already activated and moved to kDay.
    SheetPage sheet;
    if (rows == PendingRows::Helpers) {
        // The change button acts on the current row, so the record's row has to be located first.
        // A failed QVERIFY returns from this helper, so fn never runs without that row.
        QVERIFY(sheet.records()->locate(QStringLiteral("fio"), QStringLiteral("Иванов И.И.")));
        // fn runs while the dialog is up. Its checks therefore see the state after the editing
        // started and before the window closes.
        QVERIFY(whileModal<QDialog>([&sheet] { sheet.change(); }, fn));
    } else {
        // Shares need no current row; the crew button opens its window directly.
        QVERIFY(whileModal<QDialog>([&sheet] { sheet.crewHelper(); }, fn));
    }
}

// Opens the worker list with opener, locates fio in the program's Workers dataset and presses
// change. When hours are given, change opens an hours dialog instead, where the hours are typed
// and written. With the default empty hours, only the worker is picked.
void pickInWorkerList(TestProgram &t, QPushButton *opener, const QString &fio,
                      const QString &hours = {})
{
    QVERIFY(whileModal<WorkerListDialog>(
        [opener] { opener->click(); },
        [&](WorkerListDialog *list) {
            QVERIFY(t.program->database().Workers->locate(QStringLiteral("fio"), fio));
            if (hours.isEmpty()) {
                workerListPage(list).change()->click();
                return;
            }
            // The hours dialog is modal inside the modal worker list, so it is driven from within
            // the list's callback.
            QVERIFY(whileModal<HoursDialog>([list] { workerListPage(list).change()->click(); },
                                            [&](HoursDialog *d) {
                                                typeText(hoursPage(d).hours(), hours);
                                                hoursPage(d).write()->click();
                                            }));
        }));
}

// The editing's key after it has written its first pending row.
int startPending(TestProgram &t, PendingRows rows, QDialog *window)
{
    // For helpers the record is written first and the helper box is then clicked. The key is read
    // from the editor and must be nonzero, as the reconnect test checks.
    if (rows == PendingRows::Helpers) {
        auto *editor = static_cast<RecordEditorDialog *>(window);
        // Write comes before the box: in the record editor tests the helper box is enabled only
        // once a record has been written.
        RecordEditorPage(editor).write()->click();
        // The click lands on the indicator's centre, taken from the widget's style, so the box
        // reacts as it does to a user's click rather than to setChecked.
        QStyleOptionButton option;
        option.initFrom(RecordEditorPage(editor).helpersBox());
        const QRect box = RecordEditorPage(editor).helpersBox()->style()->subElementRect(
            QStyle::SE_CheckBoxIndicator, &option, RecordEditorPage(editor).helpersBox());
        QTest::mouseClick(RecordEditorPage(editor).helpersBox(), Qt::LeftButton, Qt::NoModifier,
                          box.center());
        return editor->pendingKey();
    }
    // For shares, picking the worker without hours starts the editing; the key is then looked up
    // by that worker's name.
    pickInWorkerList(t, PaintingPage(window).pickWorker(), QStringLiteral("Сидоров С.С."));
    // The shares' key is the worker picked.
    return t.db
        .scalar(QStringLiteral("select id from accounts_dep.person where fio = ?"),
                {QStringLiteral("Сидоров С.С.")})
        .toInt();
}

// One more pending row of the open editing, as the user adds it.
void addThroughWindow(TestProgram &t, const Plant &p, PendingRows rows, QDialog *window)
{
    // Each call adds the same helper with 2 hours. The reconnect test makes three such calls under
    // one key and counts 3 rows, so a repeated helper is not merged into an existing row.
    if (rows == PendingRows::Helpers) {
        pickInWorkerList(t, RecordEditorPage(static_cast<RecordEditorDialog *>(window)).addHelper(),
                         QStringLiteral("Сидоров С.С."), QStringLiteral("2"));
        return;
    }
    // Shares are added through the operation chooser: its painting dataset is moved to the plant's
    // record, Button1 opens the hours dialog, and there 2 hours are typed and written.
    QVERIFY(whileModal<OperationChooserDialog>(
        [window] { PaintingPage(window).add()->click(); },
        [&](OperationChooserDialog *chooser) {
            QVERIFY(findControl<db::Dataset>(chooser, "painting")
                        ->locate(QStringLiteral("id"), p.record));
            QVERIFY(whileModal<HoursDialog>(
                [chooser] { findControl<QPushButton>(chooser, "Button1")->click(); },
                [](HoursDialog *d) {
                    typeText(hoursPage(d).hours(), QStringLiteral("2"));
                    hoursPage(d).write()->click();
                }));
        }));
}

// Data rows shared by both tests. The kind travels as an int column and is cast back with
// PendingRows(rows).
void addRowKinds()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("helpers of a record") << int(PendingRows::Helpers);
    QTest::newRow("crew shares") << int(PendingRows::Shares);
}

} // namespace

class PendingRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void abandonedRowsGoWhenAnEditingStarts_data() { addRowKinds(); }
    void abandonedRowsGoWhenAnEditingStarts()
    {
        QFETCH(int, rows);
        // The int column holds the enum's underlying value; the cast restores the kind for every
        // helper below.
        const auto kind = PendingRows(rows);
        TestProgram t;
        const Plant p(t.db);
        // The sheet must be active and on kDay before inEditing looks for the record's row.
        t.activateSheet();
        SheetPage().goTo(kDay);
        // Helpers are keyed by a record (or a drawn negative key), shares by the worker.
        const bool helpers = kind == PendingRows::Helpers;
        // Only live is held, by the other session below. The rows of dead therefore count as
        // abandoned, and those of live as belonging to an editing still open elsewhere.
        const int dead = helpers ? 41 : p.worker;
        const int live = helpers ? -7 : p.helper;
        // A second connection stands in for another workstation. It holds live's key before any
        // rows exist, so the first sweep already sees it as taken.
        OtherSession workstation(t.db);
        db::holdPendingKey(workstation.db(), kind, live);
        // Two rows under dead and one under live. Inside the editing these must become 0 and 1.
        addPending(t.db, p, kind, dead);
        addPending(t.db, p, kind, dead);
        addPending(t.db, p, kind, live);
        // The checks run while the window is up, because the sweep happens when the editing
        // starts.
        inEditing(t, kind, [&](QDialog *) {
            QCOMPARE(pendingOf(t.db, kind, dead), 0);
            QCOMPARE(pendingOf(t.db, kind, live), 1);
        });
        // After this window closes, the other session's row is still there: ending an editing here
        // leaves another session's rows alone.
        QCOMPARE(pendingOf(t.db, kind, live), 1);
        // The other workstation's client is killed: its rows are abandoned now.
        workstation.kill();
        // With the holder gone, the next editing also sweeps live's row.
        inEditing(t, kind, [&](QDialog *) { QCOMPARE(pendingOf(t.db, kind, live), 0); });
        // Neither sweep may raise a message box.
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void anOpenEditingKeepsItsRowsAcrossAReconnect_data() { addRowKinds(); }
    void anOpenEditingKeepsItsRowsAcrossAReconnect()
    {
        QFETCH(int, rows);
        const auto kind = PendingRows(rows);
        TestProgram t;
        const Plant p(t.db);
        t.activateSheet();
        SheetPage().goTo(kDay);
        // A second connection, used only to run the sweep from outside the program's session.
        OtherSession workstation(t.db);
        // While this editing holds its key, a sweep from elsewhere must find nothing to remove;
        // the count afterwards confirms the rows stayed.
        const auto sweepElsewhere = [&] {
            return db::removeAbandonedPending(workstation.db(), kind);
        };
        inEditing(t, kind, [&](QDialog *window) {
            // The key must be real before rows are added under it.
            const int key = startPending(t, kind, window);
            QVERIFY(key != 0);
            addThroughWindow(t, p, kind, window);
            addThroughWindow(t, p, kind, window);
            // Two adds give exactly 2 rows, so startPending leaves no row counted under the key.
            QCOMPARE(pendingOf(t.db, kind, key), 2);
            QCOMPARE(sweepElsewhere(), 0);
            QCOMPARE(pendingOf(t.db, kind, key), 2);

            // The server ends the client's session, and its locks with it; the
            // next action reports it and the one after reconnects.
            db::Dataset backend;
            // The query runs on the program's own connection, so pg_backend_pid names the session
            // that holds the key.
            backend.setDatabase(t.program->database().ADO_DB);
            backend.setSql(QStringLiteral("select pg_backend_pid() as pid"));
            backend.open();
            // The test's connection ends that session and waits up to 5000 ms for it to go. Its
            // advisory locks go with it.
            t.db.exec(QStringLiteral("select pg_terminate_backend(?, 5000)"),
                      {backend.integer(QStringLiteral("pid"))});
            SheetPage().refresh(); // its guard shows the lost connection
            // This add reconnects. The row lands under the same key, and the sweep still removes
            // nothing, so the new session holds the key again.
            addThroughWindow(t, p, kind, window);
            QCOMPARE(pendingOf(t.db, kind, key), 3);
            QCOMPARE(sweepElsewhere(), 0);
            QCOMPARE(pendingOf(t.db, kind, key), 3);
            // Closing the window discards the editing's rows and gives its key back.
            window->reject();
        });
        // Discarded on the close, and the key given back: held once, released once.
        QCOMPARE(t.db.scalar(QStringLiteral("select count(*) from ") + table(kind)).toInt(), 0);
        QCOMPARE(advisoryLocks(t.db), 0);
        // The lost connection is the only message box of the test.
        QCOMPARE(t.messages.boxes.size(), 1);
        QVERIFY(t.messages.boxes[0].text.startsWith(
            QStringLiteral("Соединение с сервером базы данных потеряно.")));
    }
};

TABEL_TEST(PendingRowsTest)
#include "test_pending_rows.moc"
