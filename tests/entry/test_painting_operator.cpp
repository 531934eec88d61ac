// Painting operator and crew helper: the worker pick, the chooser of the day's
// records, the share rate, the pending list and the one record "Сохранить" writes.
#include "db/database.h"
#include "db/dataset.h"
#include "entry/server_refusal.h"
#include "support/dataset_values.h"
#include "support/modal_driver.h"
#include "support/pages_reference.h"
#include "support/pages_shares.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/operation_chooser_dialog.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/reference/hours_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QDate kDay(2026, 3, 10);

// Kinds 2 and 3 are the painting kinds the painting operator's chooser keeps.
struct Plant
{
    // Kind ids, as returned by addKind; chooserListsTheShiftsRecordsWithTime checks that the three
    // kinds come out as 1, 2 and 3 so the chooser's filter meets the expected kinds.
    int cutting = 0;
    int painting = 0;
    int priming = 0;
    int product = 0;
    int cutOp = 0;
    int paintOp = 0;
    int primeOp = 0;
    int painter = 0;   // whose records are shared
    int operator_ = 0; // who gets the share
};

// Builds a fresh set of reference rows for each test: three kinds, one product in one group, one
// operation per kind for that product, and two workers. The first worker owns the day's records
// and the second receives the shares.
Plant makePlant(TestDatabase &db)
{
    Plant p;
    p.cutting = db.addKind(QStringLiteral("Резка"));
    p.painting = db.addKind(QStringLiteral("Покраска"));
    p.priming = db.addKind(QStringLiteral("Грунтовка"));
    const int group = db.addGroup(QStringLiteral("Каркасы"));
    p.product = db.addProduct(QStringLiteral("КР-100"), group);
    p.cutOp = db.addOperation(p.product, p.cutting, 0, QStringLiteral("2"));
    p.paintOp = db.addOperation(p.product, p.painting, 0, QStringLiteral("15"));
    p.primeOp = db.addOperation(p.product, p.priming, 1, QStringLiteral("3"));
    p.painter = db.addWorker(QStringLiteral("Малярова А.А."));
    p.operator_ = db.addWorker(QStringLiteral("Операторов Б.Б."));
    return p;
}

// The sheet on kDay, shift 1, with the painting window shown in `mode`.
void inShareWindow(TestProgram &t, PaintingOperatorWindow::Mode mode,
                   const std::function<void(PaintingPage &)> &fn)
{
    SheetPage sheet;
    sheet.goTo(kDay);
    QVERIFY(whileModal<PaintingOperatorWindow>(
        [&] {
            if (mode == PaintingOperatorWindow::Mode::Painting)
                sheet.painting();
            else
                sheet.crewHelper();
        },
        [&](PaintingOperatorWindow *w) {
            PaintingPage window(w);
            fn(window);
        }));
}

// Clicks the window's worker-pick button, moves the worker list's dataset to the row whose fio
// matches, and confirms with the list's change button. If the fio is missing, locate fails and so
// does the test.
void pickWorker(TestProgram &t, const PaintingPage &window, const QString &fio)
{
    QVERIFY(whileModal<WorkerListDialog>([&] { window.pickWorker()->click(); },
                                         [&](WorkerListDialog *list) {
                                             QVERIFY(t.program->database().Workers->locate(
                                                 QStringLiteral("fio"), fio));
                                             workerListPage(list).change()->click();
                                         }));
}

// "Добавить", the record of `recordId` in the chooser, and `hours` typed into
// the hours dialog.
void addShare(const PaintingPage &window, int recordId, const QString &hours)
{
    // Runs the whole add path: the chooser opens, its "painting" dataset is moved to the record by
    // id, Button1 opens the hours dialog, and the hours are typed and written. The chooser must be
    // hidden after a successful write.
    QVERIFY(whileModal<OperationChooserDialog>(
        [&] { window.add()->click(); },
        [&](OperationChooserDialog *c) {
            QVERIFY(
                findControl<db::Dataset>(c, "painting")->locate(QStringLiteral("id"), recordId));
            QVERIFY(
                whileModal<HoursDialog>([&] { findControl<QPushButton>(c, "Button1")->click(); },
                                        [&](HoursDialog *dialog) {
                                            hoursPage(dialog).hours()->setText(hours);
                                            hoursPage(dialog).write()->click();
                                        }));
            QVERIFY(!c->isVisible());
        }));
}

// Counts every pending share row, whatever worker it belongs to.
int pendingCount(TestProgram &t)
{
    return t.db.scalar(QStringLiteral("select count(*) from accounts_dep.painting_temp")).toInt();
}

// The worker of the one pending row: the one the window has picked.
int pendingWorker(TestProgram &t)
{
    return t.db.scalar(QStringLiteral("select id_p from accounts_dep.painting_temp")).toInt();
}

// Counts share records by o_id. The rows this file writes use 7780 or 7781 as o_id, both above
// 7778. The painter's own records use the paint, cut and prime operation ids, which are expected
// to stay below that bound.
int shareRecordCount(TestProgram &t)
{
    return t.db.scalar(QStringLiteral("select count(*) from accounts_dep.smena where o_id > 7778"))
        .toInt();
}

} // namespace

class PaintingOperatorTest : public QObject
{
    Q_OBJECT

private slots:
    // Every test needs a reachable test database; without one the macro stops the case before any
    // window is opened.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // mode is stored as an int because the data column needs a plain type; the test casts it back.
    // rate and amount are the expected two-decimal texts, and operation is the o_id, i_id and
    // color the saved record must carry.
    void shareRateAndTheSavedRecord_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("cena");
        QTest::addColumn<int>("kolVo");
        QTest::addColumn<int>("time");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("operation");
        // Pay 120 over 8 hours.
        QTest::newRow("painting") << int(PaintingOperatorWindow::Mode::Painting) << "15" << 8 << 8
                                  << "3"
                                  << "18.00"
                                  << "54.00" << 7780;
        // Crew rate is cena × kolVo × 0.7 / time: 15 × 8 × 0.7 / 8 = 10.50, and 10.50 × 3 hours =
        // 31.50. The painting row uses 1.2 in place of 0.7: 15 × 8 × 1.2 / 8 = 18.00, then × 3 =
        // 54.00.
        QTest::newRow("crew helper")
            << int(PaintingOperatorWindow::Mode::CrewHelper) << "15" << 8 << 8 << "3"
            << "10.50"
            << "31.50" << 7781;
        // 1.75 x 1.2 / 4 = 0.525 and 0.15 x 0.7 = 0.105: halves go to the even cent.
        QTest::newRow("painting, half to even")
            << int(PaintingOperatorWindow::Mode::Painting) << "1.75" << 1 << 4 << "2"
            << "0.52"
            << "1.04" << 7780;
        // The rate is rounded before it is multiplied. 0.105 becomes 0.10, and 0.10 × 10 = 1.00,
        // not 1.05. Likewise 0.525 becomes 0.52, and 0.52 × 2 = 1.04.
        QTest::newRow("crew, half to even")
            << int(PaintingOperatorWindow::Mode::CrewHelper) << "0.15" << 1 << 1 << "10"
            << "0.10"
            << "1.00" << 7781;
    }
    void shareRateAndTheSavedRecord()
    {
        QFETCH(int, mode);
        QFETCH(QString, cena);
        QFETCH(int, kolVo);
        QFETCH(int, time);
        QFETCH(QString, hours);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(int, operation);
        TestProgram t;
        const Plant p = makePlant(t.db);
        // The painter's record is the one shared. Color 12 is checked later to show that the
        // pending row copies the record's color.
        TestDatabase::Record r{kDay, 1, p.painter, p.product, p.paintOp};
        r.cena = cena;
        r.kolVo = kolVo;
        r.time = time;
        r.color = 12;
        const int record = t.db.addRecord(r);
        t.activateSheet();
        inShareWindow(t, PaintingOperatorWindow::Mode(mode), [&](PaintingPage &window) {
            pickWorker(t, window, QStringLiteral("Операторов Б.Б."));
            QCOMPARE(window.worker()->text(), QStringLiteral("Операторов Б.Б."));
            addShare(window, record, hours);
            // The chooser is read after it has been hidden; its rate holds the per-hour value that
            // was computed for the chosen record.
            QCOMPARE(findWindow<OperationChooserDialog>("TForm134")->rate(), rate.toDouble());
            // The pending row keeps the source record's product, operation and color, with the
            // picked worker as id_p. f_count holds the rate, not the amount; the amount appears
            // only in the grid and total.
            const auto pending = t.db.rows(
                QStringLiteral("select id_i, id_p, id_o, f_count::text, f_time::int, color "
                               "from accounts_dep.painting_temp"));
            QCOMPARE(pending.size(), 1);
            QCOMPARE(pending[0][0].toInt(), p.product);
            QCOMPARE(pending[0][1].toInt(), p.operator_);
            QCOMPARE(pending[0][2].toInt(), p.paintOp);
            QCOMPARE(pending[0][3].toDouble(), rate.toDouble());
            QCOMPARE(pending[0][4].toString(), hours);
            QCOMPARE(pending[0][5].toInt(), 12);
            QCOMPARE(window.grid()->cellText(0, QStringLiteral("f_count")), amount);
            QCOMPARE(window.amount()->text(), amount);
            QCOMPARE(window.hours()->text().toDouble(), hours.toDouble());
            window.save()->click();
            QVERIFY(!window.window->isVisible());
        });
        const auto saved = t.db.rows(
            QStringLiteral("select w_id, i_id, o_id, color, cena::numeric::text, kol_vo, brak, "
                           "time, data, smena, ok, vvod::date from accounts_dep.smena "
                           "where o_id > 7778"));
        // Exactly one record must be written for the one pending row. It carries the mode's
        // operation id in i_id, o_id and color, the amount as cena, a quantity of 1, no defects,
        // and the typed hours as time.
        QCOMPARE(saved.size(), 1);
        const QVariantList &s = saved[0];
        QCOMPARE(s[0].toInt(), p.operator_);
        QCOMPARE(s[1].toInt(), operation);
        QCOMPARE(s[2].toInt(), operation);
        QCOMPARE(s[3].toInt(), operation);
        QCOMPARE(s[4].toDouble(), amount.toDouble());
        QCOMPARE(s[5].toInt(), 1);
        QCOMPARE(s[6].toInt(), 0);
        QCOMPARE(s[7].toString(), hours);
        QCOMPARE(s[8].toDate(), kDay);
        QCOMPARE(s[9].toInt(), 1);
        // ok is trimmed before comparing, so padding on the stored text does not affect the
        // result.
        QCOMPARE(s[10].toString().trimmed(), QStringLiteral("no"));
        QCOMPARE(s[11].toDate(), QDate::currentDate());
        QCOMPARE(pendingCount(t), 0);
        // The share's hours are in the worker's shift timesheet day at once.
        QCOMPARE(t.db.scalar(QStringLiteral("select d%1 from accounts_dep.h_tabel where w_id = ? "
                                            "and smena = 1 and month = ? and year = ?")
                                 .arg(kDay.day()),
                             {p.operator_, kDay.month(), kDay.year()})
                     .toString(),
                 hours);
        // The sheet, read again, shows the share as a row of its own.
        db::Dataset *shift = SheetPage().records();
        // The sheet is read again and holds the painter's original record plus the new share, so
        // there are two rows.
        QVERIFY(shift->locate(QStringLiteral("o_id"), operation));
        QCOMPARE(shift->integer(QStringLiteral("w_id")), p.operator_);
        QCOMPARE(shift->recordCount(), 2);
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void chooserListsTheShiftsRecordsWithTime_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("kinds");
        // Painting mode keeps only kinds 2 and 3; crew mode keeps all three. The lists are
        // compared in order, sorted by kind name.
        QTest::newRow("painting: painting kinds only")
            << int(PaintingOperatorWindow::Mode::Painting) << QStringList{"Грунтовка", "Покраска"};
        QTest::newRow("crew helper: every record") << int(PaintingOperatorWindow::Mode::CrewHelper)
                                                   << QStringList{"Грунтовка", "Покраска", "Резка"};
    }
    void chooserListsTheShiftsRecordsWithTime()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, kinds);
        TestProgram t;
        const Plant p = makePlant(t.db);
        // Pins the kind ids, because the painting filter depends on which ids count as painting
        // kinds.
        QCOMPARE((QList<int>{p.cutting, p.painting, p.priming}), (QList<int>{1, 2, 3}));
        t.db.addRecord({kDay, 1, p.painter, p.product, p.cutOp});
        t.db.addRecord({kDay, 1, p.painter, p.product, p.paintOp});
        t.db.addRecord({kDay, 1, p.painter, p.product, p.primeOp});
        // A record with zero time, a record on shift 2 and a record on the next day must all stay
        // out of the list. Only the three timed records of kDay, shift 1 may appear, filtered
        // further by mode.
        TestDatabase::Record noTime{kDay, 1, p.painter, p.product, p.paintOp};
        noTime.time = 0;
        noTime.color = 5;
        t.db.addRecord(noTime);
        t.db.addRecord({kDay, 2, p.painter, p.product, p.paintOp});
        t.db.addRecord({kDay.addDays(1), 1, p.painter, p.product, p.paintOp});
        t.activateSheet();
        inShareWindow(t, PaintingOperatorWindow::Mode(mode), [&](PaintingPage &window) {
            pickWorker(t, window, QStringLiteral("Операторов Б.Б."));
            // The chooser is only inspected and no record is chosen, so nothing may become pending
            // or saved.
            QVERIFY(whileModal<OperationChooserDialog>(
                [&] { window.add()->click(); },
                [&](OperationChooserDialog *chooser) {
                    QCOMPARE(fieldValues(findControl<db::Dataset>(chooser, "painting"),
                                         QStringLiteral("vid")),
                             kinds);
                    QCOMPARE(
                        findControl<widgets::DataGrid>(chooser, "DBGrid2")->model()->rowCount(),
                        kinds.size());
                }));
        });
        // Nothing was chosen, so no pending row and no share record may exist after the window
        // closes.
        QCOMPARE(pendingCount(t), 0);
        QCOMPARE(shareRecordCount(t), 0);
    }

    void withoutWorkerNothingIsAddedAndAnEmptyListOnlyCloses()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.db.addRecord({kDay, 1, p.painter, p.product, p.paintOp});
        t.activateSheet();
        inShareWindow(t, PaintingOperatorWindow::Mode::Painting, [&](PaintingPage &window) {
            // Before a worker is picked, both list buttons are disabled.
            QVERIFY(!window.add()->isEnabled());
            QVERIFY(!window.remove()->isEnabled());
            bool chooserShown = false;
            // Watches for any dialog for 300 ms. The handler is then called directly, going around
            // the disabled button, to show that the handler itself refuses to open the chooser
            // without a worker.
            onNextModal(
                [&](QDialog *d) {
                    chooserShown = true;
                    d->reject();
                },
                300);
            runHandler(window.window, "addShare");
            QTRY_VERIFY(!modalPending());
            QVERIFY(!chooserShown);
            // Deleting from the empty pending list must do nothing, and must not ask for
            // confirmation either; the test ends by checking that no message box was shown.
            runHandler(window.window, "deletePendingRow");
            window.save()->click();
            QVERIFY(!window.window->isVisible());
        });
        // A worker picked, nothing added: "Сохранить" writes nothing either.
        inShareWindow(t, PaintingOperatorWindow::Mode::CrewHelper, [&](PaintingPage &window) {
            pickWorker(t, window, QStringLiteral("Операторов Б.Б."));
            QVERIFY(window.add()->isEnabled());
            window.save()->click();
            QVERIFY(!window.window->isVisible());
        });
        QCOMPARE(shareRecordCount(t), 0);
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void deleteAsksAndTheTotalsFollow()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        // Both records are copies of one record and differ only in color, so the color is enough
        // to find the second one in the pending list.
        TestDatabase::Record r{kDay, 1, p.painter, p.product, p.paintOp};
        r.cena = QStringLiteral("15");
        r.kolVo = 8; // pay 120 over 8 hours: 18 per hour
        const int first = t.db.addRecord(r);
        r.color = 7;
        const int second = t.db.addRecord(r);
        t.activateSheet();
        // The first delete confirmation is answered no and the second yes, so the first click
        // keeps both rows and the second removes one.
        t.messages.answers << false << true;
        inShareWindow(t, PaintingOperatorWindow::Mode::Painting, [&](PaintingPage &window) {
            pickWorker(t, window, QStringLiteral("Операторов Б.Б."));
            addShare(window, first, QStringLiteral("3"));
            addShare(window, second, QStringLiteral("2"));
            // Both rows share the 18.00 rate: 18 × 3 = 54 and 18 × 2 = 36, total 90.00 over 5
            // hours. Once the color-7 row is removed, 54.00 remains.
            QCOMPARE(window.amount()->text(), QStringLiteral("90.00"));
            QCOMPARE(window.hours()->text().toDouble(), 5.0);
            QVERIFY(window.rows()->locate(QStringLiteral("color"), 7));
            window.remove()->click();
            QCOMPARE(pendingCount(t), 2);
            // The declined delete must leave the cursor on the same row, so the second click
            // targets the row with color 7 again.
            QVERIFY(window.rows()->locate(QStringLiteral("color"), 7));
            window.remove()->click();
            QCOMPARE(pendingCount(t), 1);
            QCOMPARE(window.rows()->recordCount(), 1);
            QCOMPARE(window.amount()->text(), QStringLiteral("54.00"));
            window.save()->click();
        });
        QCOMPARE(t.messages.lines(), (QStringList{"Удаление: Удалить позицию из списка?",
                                                  "Удаление: Удалить позицию из списка?"}));
        // Only the first share, with 3 hours, is saved; the deleted 2-hour share leaves no trace.
        QCOMPARE(t.db.scalar(QStringLiteral("select time from accounts_dep.smena "
                                            "where o_id = 7780"))
                     .toInt(),
                 3);
    }

    void pendingRowsLiveUntilTheNextPickOrTheClose()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        const int other = t.db.addWorker(QStringLiteral("Второй В.В."));
        const int record = t.db.addRecord({kDay, 1, p.painter, p.product, p.paintOp});
        // Left pending by an earlier session that ended without closing the window.
        t.db.exec(QStringLiteral("insert into accounts_dep.painting_temp(id_i, id_p, id_o, "
                                 "f_count, f_time, color) values(?, ?, ?, 18, 3, 0)"),
                  {p.product, p.operator_, p.paintOp});
        t.activateSheet();
        inShareWindow(t, PaintingOperatorWindow::Mode::Painting, [&](PaintingPage &window) {
            pickWorker(t, window, QStringLiteral("Операторов Б.Б."));
            // The old rows are gone before the lists are read: both agree.
            QCOMPARE(window.rows()->recordCount(), 0);
            QVERIFY(window.amount()->text().isEmpty());
            QCOMPARE(pendingCount(t), 0);
            addShare(window, record, QStringLiteral("4"));
            QCOMPARE(pendingCount(t), 1);
            // A cancelled pick keeps the worker; its pending rows go, from the
            // table and the lists alike.
            QVERIFY(whileModal<WorkerListDialog>(
                [&] { window.pickWorker()->click(); },
                [](WorkerListDialog *list) { workerListPage(list).exit()->click(); }));
            QCOMPARE(window.worker()->text(), QStringLiteral("Операторов Б.Б."));
            QCOMPARE(pendingCount(t), 0);
            QCOMPARE(window.rows()->recordCount(), 0);
            QCOMPARE(window.grid()->model()->rowCount(), 0);
            QVERIFY(window.amount()->text().isEmpty());
            addShare(window, record, QStringLiteral("4"));
            QCOMPARE(pendingCount(t), 1);
            QCOMPARE(pendingWorker(t), p.operator_);
            // Another worker: the first one's rows are discarded as a close would.
            pickWorker(t, window, QStringLiteral("Второй В.В."));
            QCOMPARE(pendingCount(t), 0);
            addShare(window, record, QStringLiteral("2"));
            QCOMPARE(pendingCount(t), 1);
            QCOMPARE(pendingWorker(t), other);
            // Closing with exit discards pending rows and saves nothing.
            window.exit()->click();
        });
        QCOMPARE(pendingCount(t), 0);
        QCOMPARE(shareRecordCount(t), 0);
    }

    void zeroHoursAndAFailedPendingInsert()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        const int record = t.db.addRecord({kDay, 1, p.painter, p.product, p.paintOp});
        t.activateSheet();
        inShareWindow(t, PaintingOperatorWindow::Mode::Painting, [&](PaintingPage &window) {
            pickWorker(t, window, QStringLiteral("Операторов Б.Б."));
            QVERIFY(whileModal<OperationChooserDialog>(
                [&] { window.add()->click(); },
                [&](OperationChooserDialog *chooser) {
                    // Zero hours is refused inside the hours dialog. The chooser stays visible so
                    // that another record or value can be chosen.
                    QVERIFY(whileModal<HoursDialog>(
                        [&] { findControl<QPushButton>(chooser, "Button1")->click(); },
                        [](HoursDialog *dialog) {
                            hoursPage(dialog).hours()->setText(QStringLiteral("0"));
                            hoursPage(dialog).write()->click();
                        }));
                    // Refused by the hours dialog: the chooser stays for
                    // another choice.
                    QVERIFY(chooser->isVisible());
                }));
            QCOMPARE(pendingCount(t), 0);
            // From here on the server rejects inserts into the pending table, so the next add
            // fails after the hours are accepted.
            refuseOnServer(t.db, QStringLiteral("insert"),
                           QStringLiteral("accounts_dep.painting_temp"));
            addShare(window, record, QStringLiteral("3"));
            // After the failed insert, the pending dataset must stay open and empty rather than be
            // left closed.
            QVERIFY(window.rows()->isOpen());
            QCOMPARE(window.rows()->recordCount(), 0);
        });
        // Three boxes are expected: the zero-hours error, the save error, and a third that carries
        // the server's refusal text.
        QCOMPARE(t.messages.boxes.size(), 3);
        QCOMPARE(t.messages.lines().mid(0, 2),
                 (QStringList{"Ошибка: Значение должно быть больше 0!",
                              "Ошибка: Невозможно сохранить данные в БД!"}));
        QVERIFY(t.messages.boxes[2].text.contains(QStringLiteral("refused by test")));
        QCOMPARE(pendingCount(t), 0);
    }

    void aFailedSaveWritesNothingAndKeepsThePendingRows()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        const int record = t.db.addRecord({kDay, 1, p.painter, p.product, p.paintOp});
        t.activateSheet();
        inShareWindow(t, PaintingOperatorWindow::Mode::CrewHelper, [&](PaintingPage &window) {
            pickWorker(t, window, QStringLiteral("Операторов Б.Б."));
            addShare(window, record, QStringLiteral("3"));
            // The record goes in, then removing the pending rows fails.
            refuseOnServer(t.db, QStringLiteral("delete"),
                           QStringLiteral("accounts_dep.painting_temp"));
            window.save()->click();
            // A failed save keeps the window open. It leaves no share record behind, and the
            // pending row stays in both the table and the list.
            QVERIFY(window.window->isVisible());
            QCOMPARE(shareRecordCount(t), 0);
            QCOMPARE(pendingCount(t), 1);
            QCOMPARE(window.rows()->recordCount(), 1);
            // The refusal is a trigger named after the refused operation. Dropping it lets the
            // second save go through.
            t.db.exec(QStringLiteral("drop trigger refuse_delete on accounts_dep.painting_temp"));
            window.save()->click();
            QVERIFY(!window.window->isVisible());
        });
        // The retried save succeeds: it writes one record and empties the pending table, and only
        // the first failure produced a message box.
        QCOMPARE(t.messages.boxes.size(), 1);
        QVERIFY(t.messages.boxes[0].text.contains(QStringLiteral("refused by test")));
        QCOMPARE(shareRecordCount(t), 1);
        QCOMPARE(pendingCount(t), 0);
    }
};

TABEL_TEST(PaintingOperatorTest)
#include "test_painting_operator.moc"
