// The windows the daily sheet opens to every role ("Покраска", "Бригада",
// "Ср.сд./хоз. работы"): the read-only role may look in them, and nothing it
// does there writes.
#include "db/database.h"
#include "db/dataset.h"
#include "db/pending_rows.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/other_session.h"
#include "support/pages_reference.h"
#include "support/pages_shares.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/hour_work_list_window.h"
#include "ui/entry/operation_chooser_dialog.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Seeds one product with a painting operation, two workers and one record, and keeps the ids the
// database returned so the tests can pass them to pickers and inserts.
struct Plant
{
    explicit Plant(TestDatabase &db)
    {
        // Kind 2, one the painting operator's chooser lists.
        db.addKind(QStringLiteral("Резка"));
        // This is the kind the operation uses. It is added second, after Резка, which is the order
        // the note above ties to its id.
        const int kind = db.addKind(QStringLiteral("Покраска"));
        group = db.addGroup(QStringLiteral("Каркасы"));
        product = db.addProduct(QStringLiteral("КР-100"), group);
        operation = db.addOperation(product, kind, 0, QStringLiteral("15"));
        painter = db.addWorker(QStringLiteral("Малярова А.А."));
        // The trailing underscore is there because `operator` is a C++ keyword.
        operator_ = db.addWorker(QStringLiteral("Операторов Б.Б."));
        // The read-only role sees today's first shift only.
        record = db.addRecord({QDate::currentDate(), 1, painter, product, operation});
    }
    int group, product, operation, painter, operator_, record;
};

// Everything the windows could write, as one text.
QString writable(TestDatabase &db)
{
    // One query gives one row of four cells: the smena row count, the painting_temp id_p:f_time
    // pairs, the fatigue id:price:cnt triples, and the h_tabel row count. Both aggregates are
    // ordered by id, so the same rows always give the same text.
    const auto rows = db.rows(
        QStringLiteral("select (select count(*) from accounts_dep.smena), "
                       "(select string_agg(id_p || ':' || f_time, ',' order by id) "
                       "from accounts_dep.painting_temp), "
                       "(select string_agg(id || ':' || price || ':' || cnt, ',' order by id) "
                       "from accounts_dep.fatigue), "
                       "(select count(*) from accounts_dep.h_tabel)"));
    // The cells are joined with '|', giving for example "1|5:3,6:3|1:120:8|0". An equal string
    // before and after means no count and no aggregated value changed.
    QStringList cells;
    for (const QVariant &v : rows.at(0))
        cells << v.toString();
    return cells.join(QLatin1Char('|'));
}

// Whether `action` shows a modal window (which is then closed).
bool showsAWindow(const std::function<void()> &action)
{
    bool shown = false;
    // The handler marks that a window appeared and rejects it at once, so the action returns
    // instead of blocking in the modal loop.
    onNextModal(
        [&](QDialog *d) {
            shown = true;
            d->reject();
        },
        300);
    action();
    // The result is false only when the pending modal clears within 2000 ms and the handler never
    // ran. A registration still waiting at the end also counts as a window shown.
    return !QTest::qWaitFor([] { return !modalPending(); }, 2000) || shown;
}

// Opens the worker list from the painting window, makes the named worker current in the program's
// Workers dataset, then clicks the list's change button. A failing QVERIFY here returns from this
// helper only, but the test is still marked failed.
void pickWorker(TestProgram &t, const PaintingPage &window, const QString &fio)
{
    QVERIFY(whileModal<WorkerListDialog>([window] { window.pickWorker()->click(); },
                                         [&](WorkerListDialog *list) {
                                             QVERIFY(t.program->database().Workers->locate(
                                                 QStringLiteral("fio"), fio));
                                             workerListPage(list).change()->click();
                                         }));
}

// Gives each widget's enabled state in the order listed, so one QCOMPARE checks a whole group of
// controls.
QList<bool> enabled(std::initializer_list<QWidget *> widgets)
{
    QList<bool> on;
    for (QWidget *w : widgets)
        on << w->isEnabled();
    return on;
}

} // namespace

class ReadOnlyRoleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // Each row pairs a login code with whether the writing controls should be enabled. Only the
    // read-only row expects them off.
    void writingButtonsFollowTheRole_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("writes");
        QTest::newRow("read-only") << QStringLiteral("vultra") << false;
        QTest::newRow("full") << QStringLiteral("61730482") << true;
        QTest::newRow("entry") << QStringLiteral("kelvinx") << true;
        QTest::newRow("acceptance") << QStringLiteral("pomur") << true;
    }
    void writingButtonsFollowTheRole()
    {
        QFETCH(QString, code);
        QFETCH(bool, writes);
        TestProgram t;
        const Plant p(t.db);
        QVERIFY(t.login(code, [&] {
            SheetPage sheet;
            // The sheet's openers stay enabled for every role.
            QCOMPARE(enabled({sheet.button("Button5"), sheet.button("Button6"),
                              sheet.button("Button7")}),
                     QList<bool>(3, true));
            // Button6 and Button7 both show the painting operator window, so every check runs once
            // for each.
            for (QPushButton *opener : {sheet.button("Button6"), sheet.button("Button7")}) {
                QVERIFY(whileModal<PaintingOperatorWindow>(
                    [opener] { opener->click(); },
                    [&](PaintingOperatorWindow *w) {
                        const PaintingPage page(w);
                        // Picking a worker and leaving the window stay possible for every role.
                        // Only save follows the role.
                        QCOMPARE(enabled({page.pickWorker(), page.save(), page.exit()}),
                                 (QList<bool>{true, writes, true}));
                        pickWorker(t, page, QStringLiteral("Операторов Б.Б."));
                        // These are checked again after a pick, so that loading a worker cannot
                        // re-enable the writing buttons.
                        QCOMPARE(enabled({page.add(), page.remove(), page.save()}),
                                 QList<bool>(3, writes));
                    }));
            }
            QVERIFY(whileModal<HourWorkListWindow>(
                [&sheet] { sheet.button("Button5")->click(); },
                [&](HourWorkListWindow *w) {
                    const HourWorkListPage page(w);
                    QCOMPARE(
                        enabled({page.add(), page.change(), page.remove(), page.averageRate()}),
                        QList<bool>(4, writes));
                    // The date, day-off and exit controls stay usable for every role, so browsing
                    // the list is still possible.
                    QCOMPARE(enabled({page.date(), page.dayOff(), page.exit()}),
                             QList<bool>(3, true));
                }));
        }));
        // No message box may appear for any role during any step above.
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // Seeds rows that a writing role would remove or change, records them, then drives every
    // writing path as the read-only role. It compares the database inside each window and again
    // after logout.
    void readOnlyRoleWritesNothing()
    {
        TestProgram t;
        const Plant p(t.db);
        const QDate today = QDate::currentDate();
        // The operator's share pending at another workstation, and rows that an
        // editing which never ended left: a writing role's showing would remove them.
        OtherSession workstation(t.db);
        // The hold is taken through the other session's own connection, so it belongs to a session
        // the program under test does not own.
        db::holdPendingKey(workstation.db(), db::PendingRows::Shares, p.operator_);
        // One painting_temp row is made per worker, each with f_time 3. That is why each pick
        // below shows exactly one row.
        for (int worker : {p.operator_, p.painter})
            t.db.exec(QStringLiteral("insert into accounts_dep.painting_temp(id_i, id_p, id_o, "
                                     "f_count, f_time, color) values(?, ?, ?, 18, 3, 0)"),
                      {p.product, worker, p.operation});
        // An average-piece-rate row whose price "Расчитать ср.сд." would change.
        t.db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, "
                                 "i_mnth, i_year, cnt, price, i_holiday, i_night) "
                                 "values(?, 7778, ?, ?, ?, ?, 8, 120, 0, 0)"),
                  {p.group, p.painter, today, today.month(), today.year()});
        // The baseline is taken before login, so anything the login or window showing writes also
        // shows up as a difference.
        const QString before = writable(t.db);

        QVERIFY(t.login(QStringLiteral("vultra"), [&] {
            SheetPage sheet;
            for (QPushButton *opener : {sheet.button("Button6"), sheet.button("Button7")}) {
                QVERIFY(whileModal<PaintingOperatorWindow>(
                    [opener] { opener->click(); },
                    [&](PaintingOperatorWindow *w) {
                        const PaintingPage page(w);
                        // Picking a worker shows the pending rows and removes none.
                        pickWorker(t, page, QStringLiteral("Операторов Б.Б."));
                        QCOMPARE(page.rows()->recordCount(), 1);
                        pickWorker(t, page, QStringLiteral("Малярова А.А."));
                        QCOMPARE(page.rows()->recordCount(), 1);
                        // The handlers refuse too, whatever reaches them.
                        QVERIFY(!showsAWindow([w] { runHandler(w, "addShare"); }));
                        runHandler(w, "deletePendingRow");
                        runHandler(w, "saveShare");
                        QVERIFY(w->isVisible());
                        // The chooser's painting dataset is reopened for the first shift and
                        // today, so it holds Plant's record and its Button1 has a row to act on.
                        auto *chooser = findWindow<OperationChooserDialog>("TForm134");
                        findControl<db::Dataset>(chooser, "painting")->close();
                        findControl<db::Dataset>(chooser, "painting")
                            ->setParam(QStringLiteral("i_smena"), 1);
                        findControl<db::Dataset>(chooser, "painting")
                            ->setParam(QStringLiteral("d_date"), today);
                        findControl<db::Dataset>(chooser, "painting")->open();
                        QVERIFY(!findControl<db::Dataset>(chooser, "painting")->isEmpty());
                        QVERIFY(!showsAWindow(
                            [chooser] { findControl<QPushButton>(chooser, "Button1")->click(); }));
                        // This is checked inside each window because closing it could also write.
                        // The final comparison covers the close.
                        QCOMPARE(writable(t.db), before);
                    }));
            }
            QVERIFY(whileModal<HourWorkListWindow>(
                [&sheet] { sheet.button("Button5")->click(); },
                [&](HourWorkListWindow *w) {
                    const HourWorkListPage page(w);
                    // The single fatigue row seeded above is the one listed.
                    QCOMPARE(page.rows()->recordCount(), 1);
                    QVERIFY(!showsAWindow([w] { runHandler(w, "addRow"); }));
                    QVERIFY(!showsAWindow([w] { runHandler(w, "changeRow"); }));
                    // Double-clicking row 0 is another way into editing, so it must open no window
                    // either.
                    QVERIFY(!showsAWindow([page] { doubleClickRow(page.grid(), 0); }));
                    runHandler(w, "deleteRow");
                    runHandler(w, "priceAverageRate");
                    // Only the row count is checked here. A changed price would show up in the
                    // snapshot compared after logout.
                    QCOMPARE(page.rows()->recordCount(), 1);
                }));
        }));
        // Nothing was asked, nothing was written, and the close removed nothing either.
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(writable(t.db), before);
    }
};

TABEL_TEST(ReadOnlyRoleTest)
#include "test_read_only_role.moc"
