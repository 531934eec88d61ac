// Recomputing one timesheet day after a record or an hour-work row changed:
// insert, update, clear, delete of the row, agreement with the month rebuild,
// and two workstations inserting the same row at once.
#include "db/timesheet_rows.h"

#include "db/dataset.h"
#include "support/test_database.h"
#include "support/test_main.h"
#include "timesheet_fixture.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <tuple>

namespace {

// "shift w101 s1 2024-03-04" or "hours w101 k7777 n0 g501 2024-03-04" (g-: no group),
// each in a transaction of its own as the windows run it.
void recompute(QSqlDatabase db, const QString &call)
{
    // Splits the call into words. Every word after the first carries a one-letter prefix that
    // `number` drops: "w101" gives 101, "s1" gives 1, "k7778" gives 7778. The date is the last
    // word, at index 3 for a shift call and at index 5 for an hour-work call.
    const QStringList w = call.split(QLatin1Char(' '));
    const auto number = [](const QString &word) { return word.mid(1).toInt(); };
    // The recompute runs inside this transaction and is committed only after it returns. If the
    // recompute throws, `commit` is never reached.
    db::Transaction transaction(db);
    if (w.at(0) == QLatin1String("shift")) {
        db::recomputeShiftDay(db, number(w.at(1)), number(w.at(2)),
                              QDate::fromString(w.at(3), Qt::ISODate));
    } else {
        // "g-" becomes std::nullopt, meaning no group. Any other group word becomes its number, so
        // "g501" gives 501.
        const std::optional<qint64> group =
            w.at(4) == QLatin1String("g-") ? std::nullopt : std::optional<qint64>(number(w.at(4)));
        // The arguments go in the order of the call string: worker, kind, night flag, group, date.
        // For example, "hours w101 k7778 n1 g501 2024-03-04" passes 101, 7778, 1, 501 and 4 March
        // 2024.
        db::recomputeHourWorkDay(db, number(w.at(1)), number(w.at(2)), number(w.at(3)), group,
                                 QDate::fromString(w.at(5), Qt::ISODate));
    }
    transaction.commit();
}

// Inserts one record of worker 101, shift 1, on 4 March 2024 with the given hours. It runs on the
// connection it is given, so it joins whatever transaction that connection has open. It does not
// recompute the day.
void addRecordOfMarch4(QSqlDatabase db, int hours)
{
    db::Command insert(
        db, QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, time) "
                           "values(:data, 1, 101, 1, 1, :time)"));
    insert.setParam(QStringLiteral("data"), QDate(2024, 3, 4));
    insert.setParam(QStringLiteral("time"), hours);
    insert.exec();
}

// Two workstations: `first` runs in a transaction that stays open while
// `second` runs on a connection of its own in another thread; then the first
// commits. True when the second had to wait for an advisory lock meanwhile.
// An exception of the second ends up in `error`.
// `second` runs on another connection inside a transaction of its own, unless it
// opens one itself (a month rebuild does; transactions do not nest).
enum class SecondAction { InTransaction, OwnTransaction };

// Returns false if no ungranted advisory lock shows up within 10 seconds. The first transaction
// still commits in that case, so the thread can always finish and be joined.
bool secondWaitsForFirst(TestDatabase &t, const std::function<void(QSqlDatabase)> &first,
                         const std::function<void(QSqlDatabase)> &second, QString *error,
                         SecondAction how = SecondAction::InTransaction)
{
    ClientConnection firstConnection(t);
    // The transaction is held in a unique_ptr so it can be committed and destroyed on this thread
    // at a chosen moment. Whatever locks `first` takes stay held until then.
    auto firstAction = std::make_unique<db::Transaction>(firstConnection.db());
    first(firstConnection.db());

    // The thread captures `t`, `second` and `error` by reference or pointer. This is sound only
    // because `join` runs before this function returns.
    std::thread other([&t, &second, error, how] {
        try {
            // The connection is created inside the thread, so `second` never shares a connection
            // with `first`.
            ClientConnection own(t);
            // A month rebuild opens its own transaction and transactions do not nest, so no outer
            // transaction is opened here.
            if (how == SecondAction::OwnTransaction) {
                second(own.db());
                return;
            }
            db::Transaction transaction(own.db());
            second(own.db());
            transaction.commit();
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
        }
    });
    // Polls for up to 10 seconds. Success needs the second connection to be blocked on an advisory
    // lock while `first` still holds its transaction.
    QElapsedTimer waited;
    waited.start();
    bool blocked = false;
    while (!blocked && waited.elapsed() < 10000) {
        // The query runs on the test database's own connection, not on either client connection.
        // It counts ungranted advisory lock requests anywhere in the current database.
        blocked = t.scalar(QStringLiteral("select count(*) from pg_locks "
                                          "where locktype = 'advisory' and not granted and "
                                          "database = (select oid from pg_database "
                                          "where datname = current_database())"))
                      .toInt() > 0;
        // `qWait` sleeps 20 ms between polls and keeps the event loop running meanwhile.
        if (!blocked)
            QTest::qWait(20);
    }
    // Committing releases the first connection's locks, which lets the blocked second connection
    // go on. Without this step the join below would wait forever.
    firstAction->commit();
    firstAction.reset();
    // Joining makes sure `error` and the database hold the second action's final result before the
    // caller checks them.
    other.join();
    return blocked;
}

// Takes the list by value and returns it sorted, so expected lines written in reading order
// compare with `timesheetLines`.
QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

} // namespace

class DayRecomputeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // Each row gives the fixture lines, one recompute call and the timesheet lines expected
    // afterwards. A line reads as worker, shift, kind after "t", night flag, group after "g",
    // month.year, then day=hours.
    void recomputesTheDay_data()
    {
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("expected");

        const QString shiftDay = QStringLiteral("shift w101 s1 2024-03-04");
        // Only w101's shift 1 records on 4 March count, giving 8 + 2 = 10. The shift 2 record, the
        // record of the 5th and w102's record are all left out.
        QTest::newRow("shift: missing row inserted with the day's sum")
            << QStringList{"record 2024-03-04 s1 w101 8", "record 2024-03-04 s1 w101 2",
                           "record 2024-03-04 s2 w101 3", "record 2024-03-05 s1 w101 4",
                           "record 2024-03-04 s1 w102 5"}
            << shiftDay << QStringList{"w101 s1 t0 n0 g- 3.2024: 4=10"};
        // Day 4 of the existing row goes from 1 to the record's 6. Day 3 keeps its 8 because only
        // the 4th is recomputed.
        QTest::newRow("shift: the day of an existing row updated")
            << QStringList{"row w101 s1 t0 n0 g- 3.2024: 3=8 4=1", "record 2024-03-04 s1 w101 6"}
            << shiftDay << QStringList{"w101 s1 t0 n0 g- 3.2024: 3=8 4=6"};
        QTest::newRow("shift: a day without records cleared, the other days kept")
            << QStringList{"row w101 s1 t0 n0 g- 3.2024: 3=8 4=6"} << shiftDay
            << QStringList{"w101 s1 t0 n0 g- 3.2024: 3=8"};
        // Day 4 was the row's only day, so clearing it deletes the row. The record of the 5th does
        // not create a row because that day is not recomputed.
        QTest::newRow("shift: the row goes with its last day")
            << QStringList{"row w101 s1 t0 n0 g- 3.2024: 4=6", "record 2024-03-05 s1 w101 4"}
            << shiftDay << QStringList{};
        // A record of 0 hours writes 0, which differs from an empty day.
        QTest::newRow("shift: 0 hours kept as 0")
            << QStringList{"row w101 s1 t0 n0 g- 3.2024: 3=8 4=6", "record 2024-03-04 s1 w101 0"}
            << shiftDay << QStringList{"w101 s1 t0 n0 g- 3.2024: 3=8 4=0"};
        QTest::newRow("shift: a row of 0 hours inserted")
            << QStringList{"record 2024-03-04 s1 w101 0"} << shiftDay
            << QStringList{"w101 s1 t0 n0 g- 3.2024: 4=0"};
        QTest::newRow("shift: nothing to write")
            << QStringList{"record 2024-03-05 s1 w101 4"} << shiftDay << QStringList{};
        // Rows of shift 2, worker 102, February, and the t7777 row sharing worker and day are all
        // left as they were.
        QTest::newRow("shift: other shifts, workers, months and hour work untouched")
            << QStringList{"row w101 s2 t0 n0 g- 3.2024: 4=5", "row w102 s1 t0 n0 g- 3.2024: 4=5",
                           "row w101 s1 t0 n0 g- 2.2024: 4=5",
                           "row w101 s0 t7777 n0 g- 3.2024: 4=5", "record 2024-03-04 s1 w101 8"}
            << shiftDay
            << QStringList{"w101 s1 t0 n0 g- 3.2024: 4=8", "w101 s2 t0 n0 g- 3.2024: 4=5",
                           "w102 s1 t0 n0 g- 3.2024: 4=5", "w101 s1 t0 n0 g- 2.2024: 4=5",
                           "w101 s0 t7777 n0 g- 3.2024: 4=5"};
        // The record of 31 January 2025 is in another month and is not counted. The row is filed
        // under 12.2024.
        QTest::newRow("shift: the last day of December")
            << QStringList{"record 2024-12-31 s4 w101 3", "record 2025-01-31 s4 w101 2"}
            << "shift w101 s4 2024-12-31" << QStringList{"w101 s4 t0 n0 g- 12.2024: 31=3"};

        const QString hourDay = QStringLiteral("hours w101 k7778 n1 g501 2024-03-04");
        // Only entries matching worker 101, kind 7778, night 1, group 501 and 4 March count,
        // giving 4 + 3 = 7. The other night flag, other group, other kind and other day are all
        // left out.
        QTest::newRow("hours: inserted with kind, night flag and group")
            << QStringList{"hours 2024-03-04 w101 k7778 n1 g501 4",
                           "hours 2024-03-04 w101 k7778 n1 g501 3",
                           "hours 2024-03-04 w101 k7778 n0 g501 5",
                           "hours 2024-03-04 w101 k7778 n1 g502 2",
                           "hours 2024-03-04 w101 k7777 n1 g501 1",
                           "hours 2024-03-05 w101 k7778 n1 g501 6"}
            << hourDay << QStringList{"w101 s0 t7778 n1 g501 3.2024: 4=7"};
        // There is no matching work on the 4th, so that day is cleared from the n1 g501 row while
        // its day 6 stays. The n0 row and the g502 row keep their day 4.
        QTest::newRow("hours: updated, then cleared, the other rows kept")
            << QStringList{"row w101 s0 t7778 n1 g501 3.2024: 4=2 6=1",
                           "row w101 s0 t7778 n0 g501 3.2024: 4=2",
                           "row w101 s0 t7778 n1 g502 3.2024: 4=2"}
            << hourDay
            << QStringList{"w101 s0 t7778 n1 g501 3.2024: 6=1", "w101 s0 t7778 n0 g501 3.2024: 4=2",
                           "w101 s0 t7778 n1 g502 3.2024: 4=2"};
        QTest::newRow("hours: the row goes with its last day")
            << QStringList{"row w101 s0 t7778 n1 g501 3.2024: 4=2"} << hourDay << QStringList{};
        // Only entries without a group count: 5 replaces 9 on the 4th and day 3 stays. The g501
        // entry of 2 hours belongs to its own row.
        QTest::newRow("hours: without a group")
            << QStringList{"hours 2024-03-04 w101 k7777 n0 g- 5",
                           "hours 2024-03-04 w101 k7777 n0 g501 2",
                           "row w101 s0 t7777 n0 g- 3.2024: 3=1 4=9",
                           "row w101 s0 t7777 n0 g501 3.2024: 4=2"}
            << "hours w101 k7777 n0 g- 2024-03-04"
            << QStringList{"w101 s0 t7777 n0 g- 3.2024: 3=1 4=5",
                           "w101 s0 t7777 n0 g501 3.2024: 4=2"};
        // A hour-work call of kind 0 without a group must not touch the t0 g- row of shift 1.
        QTest::newRow("hours: a kind-0 row without a group never takes a shift row")
            << QStringList{"row w101 s1 t0 n0 g- 3.2024: 4=8"} << "hours w101 k0 n0 g- 2024-03-04"
            << QStringList{"w101 s1 t0 n0 g- 3.2024: 4=8"};
    }
    // Every data row gets a fresh database. The fixture goes in through the test connection, and
    // the recompute runs through a client connection.
    void recomputesTheDay()
    {
        QFETCH(QStringList, fixture);
        QFETCH(QString, call);
        QFETCH(QStringList, expected);
        TestDatabase t;
        addFixture(t, fixture);
        ClientConnection client(t);
        recompute(client.db(), call);
        QCOMPARE(timesheetLines(t), sorted(expected));
    }

    // Records and hour work of December change after a rebuild; recomputing
    // every day they left or reached gives what a new rebuild gives.
    void daysAgreeWithTheMonthRebuild()
    {
        TestDatabase t;
        addGeneratedPlant(t);
        ClientConnection client(t);
        // Rebuilding December first means the recomputes below change existing rows rather than
        // start from an empty table.
        db::rebuildShiftMonth(client.db(), 2023, 12);
        db::rebuildHourWorkMonth(client.db(), 2023, 12);

        // The set drops repeated calls for the same day and orders the calls by date, then by
        // text.
        std::set<std::tuple<QDate, QString>> touched; // in date order
        // Shift rows arrive as (w_id, smena, data), which is the column order of the `returning`
        // clauses below.
        const auto shiftCalls = [&touched](const QList<QVariantList> &rows) {
            for (const QVariantList &r : rows)
                touched.emplace(r.at(2).toDate(), QStringLiteral("shift w%1 s%2 %3")
                                                      .arg(r.at(0).toInt())
                                                      .arg(r.at(1).toInt())
                                                      .arg(r.at(2).toDate().toString(Qt::ISODate)));
        };
        const QString dec = QStringLiteral("data >= '2023-12-01' and data < '2024-01-01'");
        // Deletes every third record by id plus all of worker 201's December records. The returned
        // days are the ones that lost hours.
        shiftCalls(t.rows(QStringLiteral("delete from accounts_dep.smena where %1 and "
                                         "(id % 3 = 0 or w_id = 201) returning w_id, smena, data")
                              .arg(dec)));
        // Adds one hour to records whose id is divisible by 5. Records deleted above are no longer
        // there to match.
        shiftCalls(t.rows(QStringLiteral("update accounts_dep.smena set time = time + 1 where %1 "
                                         "and id % 5 = 0 returning w_id, smena, data")
                              .arg(dec)));
        // New records, including a 0-hour one, are added. Their days are passed to `shiftCalls` by
        // hand in the same column order.
        addFixture(t, {"record 2023-12-02 s2 w212 3", "record 2023-12-03 s2 w212 0",
                       "record 2023-12-31 s3 w212 7"});
        shiftCalls({{212, 2, QDate(2023, 12, 2)},
                    {212, 2, QDate(2023, 12, 3)},
                    {212, 3, QDate(2023, 12, 31)}});

        // Hour-work rows arrive as (id_p, id_o, i_night, id_nom, d_date) and become worker, kind,
        // night, group and date. A null id_nom becomes "g-".
        const auto hourCalls = [&touched](const QList<QVariantList> &rows) {
            for (const QVariantList &r : rows)
                touched.emplace(r.at(4).toDate(),
                                QStringLiteral("hours w%1 k%2 n%3 g%4 %5")
                                    .arg(r.at(0).toInt())
                                    .arg(r.at(1).toInt())
                                    .arg(r.at(2).toInt())
                                    .arg(r.at(3).isNull() ? QStringLiteral("-")
                                                          : QString::number(r.at(3).toInt()))
                                    .arg(r.at(4).toDate().toString(Qt::ISODate)));
        };
        hourCalls(
            t.rows(QStringLiteral("delete from accounts_dep.fatigue where d_date >= "
                                  "'2023-12-01' and d_date < '2024-01-01' and id % 3 = 0 "
                                  "returning id_p, id_o, i_night, id_nom, d_date")));
        addFixture(
            t, {"hours 2023-12-05 w203 k7777 n1 g- 4", "hours 2023-12-06 w203 k7778 n0 g504 2"});
        hourCalls({{203, 7777, 1, QVariant(), QDate(2023, 12, 5)},
                   {203, 7778, 0, 504, QDate(2023, 12, 6)}});

        // Each touched day is recomputed in its own transaction, in date order.
        for (const auto &[date, call] : touched)
            recompute(client.db(), call);
        const QStringList byDay = timesheetLines(t);
        // Worker 201 lost every December record, so none of his shift lines (any s other than s0)
        // may remain for 12.2023.
        for (const QString &line : byDay) // worker 201 lost all his December records
            QVERIFY2(!line.startsWith(QStringLiteral("w201 s")) ||
                         line.startsWith(QStringLiteral("w201 s0")) ||
                         !line.contains(QStringLiteral(" 12.2023:")),
                     qPrintable(line));

        // A fresh rebuild of both kinds must give exactly the lines the day-by-day recomputes
        // gave.
        db::rebuildShiftMonth(client.db(), 2023, 12);
        db::rebuildHourWorkMonth(client.db(), 2023, 12);
        QCOMPARE(byDay, timesheetLines(t));
    }

    // Two workstations add records of the same worker, shift and day, neither
    // row there yet: the second waits for the first and updates its row.
    void racingInsertsMakeOneRow()
    {
        TestDatabase t;
        // Makes one workstation's action: insert a record, then recompute the day. Both
        // workstations target the same worker, shift and day.
        const auto addRecord = [](int hours) {
            return [hours](QSqlDatabase db) {
                addRecordOfMarch4(db, hours);
                db::recomputeShiftDay(db, 101, 1, QDate(2024, 3, 4));
            };
        };
        QString error;
        // The first adds 8 hours and recomputes inside its open transaction. The second must wait
        // on the advisory lock, then see 8 + 3 and update that same row.
        QVERIFY2(secondWaitsForFirst(t, addRecord(8), addRecord(3), &error),
                 "the second workstation never waited for the first");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A single row with 11 on the 4th shows that neither insert was lost and no duplicate row
        // was made.
        QCOMPARE(timesheetLines(t), QStringList{"w101 s1 t0 n0 g- 3.2024: 4=11"});
    }

    // A month rebuild started while a day recompute of that month is still
    // open waits for it, and so counts the record that recompute came with.
    void rebuildWaitsForAnOpenDayRecompute()
    {
        TestDatabase t;
        // This record is committed before either workstation starts.
        addFixture(t, {"record 2024-03-05 s1 w101 2"});
        QString error;
        // The rebuild runs with OwnTransaction because it opens its own transaction.
        QVERIFY2(secondWaitsForFirst(
                     t,
                     [](QSqlDatabase db) {
                         addRecordOfMarch4(db, 8);
                         db::recomputeShiftDay(db, 101, 1, QDate(2024, 3, 4));
                     },
                     [](QSqlDatabase db) { db::rebuildShiftMonth(db, 2024, 3); }, &error,
                     SecondAction::OwnTransaction),
                 "the rebuild never waited for the open recompute");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The rebuild waited for the commit, so it counts the 4 March record (8) as well as the 5
        // March one (2).
        QCOMPARE(timesheetLines(t), QStringList{"w101 s1 t0 n0 g- 3.2024: 4=8 5=2"});
    }
};

TABEL_TEST(DayRecomputeTest)
#include "test_day_recompute.moc"
