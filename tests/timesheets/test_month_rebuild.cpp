// Month rebuilds of the timesheet: the rows they make, what they leave alone,
// a failure halfway, and cell-for-cell agreement with the per-day algorithm.
#include "db/timesheet_rows.h"

#include "db/sql_error.h"
#include "support/per_day_rebuild.h"
#include "support/test_database.h"
#include "support/test_main.h"
#include "timesheet_fixture.h"

#include <QTest>

#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::pair<int, int>>;

// The progress callback stores each (step, steps) pair when `calls` is given. "shift" picks the
// shift rebuild and any other kind picks the hour-work rebuild.
void rebuild(const QString &kind, QSqlDatabase db, int year, int month, Calls *calls = nullptr)
{
    const db::RebuildProgress progress = [calls](int step, int steps) {
        if (calls)
            calls->emplace_back(step, steps);
    };
    if (kind == QLatin1String("shift"))
        db::rebuildShiftMonth(db, year, month, progress);
    else
        db::rebuildHourWorkMonth(db, year, month, progress);
}

QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

} // namespace

class MonthRebuildTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void rebuildsTheMonth_data()
    {
        // Each row gives a kind, a month, the fixture and the lines expected after rebuilding that
        // month.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QStringList>("expected");

        // Records of the same worker, shift and day are summed: 8 + 2 = 10 on the 4th. Shift 2
        // gets one row holding both of its days.
        QTest::newRow("two shifts on one day, records summed")
            << "shift" << 2024 << 3
            << QStringList{"record 2024-03-04 s1 w101 8", "record 2024-03-04 s1 w101 2",
                           "record 2024-03-04 s2 w101 4", "record 2024-03-06 s2 w101 3"}
            << QStringList{"w101 s1 t0 n0 g- 3.2024: 4=10", "w101 s2 t0 n0 g- 3.2024: 4=4 6=3"};
        // Each shift number gets a row of its own.
        QTest::newRow("day 5 only, overtime shift")
            << "shift" << 2024 << 3
            << QStringList{"record 2024-03-05 s3 w102 8", "record 2024-03-05 s4 w102 2"}
            << QStringList{"w102 s3 t0 n0 g- 3.2024: 5=8", "w102 s4 t0 n0 g- 3.2024: 5=2"};
        // Two 0-hour records give 0, not an empty day. A worker with only 0-hour records still
        // gets a row.
        QTest::newRow("records of 0 hours give 0")
            << "shift" << 2024 << 3
            << QStringList{"record 2024-03-07 s1 w103 0", "record 2024-03-07 s1 w103 0",
                           "record 2024-03-08 s1 w103 6", "record 2024-03-09 s2 w104 0"}
            << QStringList{"w103 s1 t0 n0 g- 3.2024: 7=0 8=6", "w104 s2 t0 n0 g- 3.2024: 9=0"};
        // The 30 November and 1 January records are outside December and are left out.
        QTest::newRow("December up to the new year")
            << "shift" << 2024 << 12
            << QStringList{"record 2024-11-30 s1 w101 5", "record 2024-12-01 s1 w101 6",
                           "record 2024-12-31 s1 w101 8", "record 2025-01-01 s1 w101 7"}
            << QStringList{"w101 s1 t0 n0 g- 12.2024: 1=6 31=8"};
        // February 2024 has a 29th. The 1 March record belongs to the next month.
        QTest::newRow("leap February")
            << "shift" << 2024 << 2
            << QStringList{"record 2024-02-29 s1 w101 9", "record 2024-03-01 s1 w101 3"}
            << QStringList{"w101 s1 t0 n0 g- 2.2024: 29=9"};
        QTest::newRow("February of a common year")
            << "shift" << 2023 << 2
            << QStringList{"record 2023-02-28 s2 w101 9", "record 2023-03-01 s2 w101 3"}
            << QStringList{"w101 s2 t0 n0 g- 2.2023: 28=9"};
        // The shift rows of w101 and w105 that have no March records are replaced by day 3=6 or
        // dropped. Hour-work rows (s0), other months and the hour-work entry all stay as they
        // were.
        QTest::newRow("shift: stale rows go, other kinds and months stay")
            << "shift" << 2024 << 3 << QStringList{"row w101 s1 t0 n0 g- 3.2024: 1=5 3=5",
                                                   "row w105 s4 t0 n0 g- 3.2024: 2=8",
                                                   "row w101 s0 t7777 n1 g501 3.2024: 2=4",
                                                   "row w101 s0 t7778 n0 g- 3.2024: 3=1",
                                                   "row w101 s1 t0 n0 g- 2.2024: 28=8",
                                                   "row w101 s1 t0 n0 g- 3.2023: 3=2",
                                                   "record 2024-03-03 s1 w101 6",
                                                   "hours 2024-03-02 w101 k7777 n0 g501 3"}
            << QStringList{"w101 s1 t0 n0 g- 3.2024: 3=6", "w101 s0 t7777 n1 g501 3.2024: 2=4",
                           "w101 s0 t7778 n0 g- 3.2024: 3=1", "w101 s1 t0 n0 g- 2.2024: 28=8",
                           "w101 s1 t0 n0 g- 3.2023: 3=2"};
        // A record with shift 0 makes no row, and it leaves the s0 hour-work row alone.
        QTest::newRow("a record without a shift number leaves the hour work alone")
            << "shift" << 2024 << 3
            << QStringList{"record 2024-03-04 s0 w101 8", "row w101 s0 t7777 n0 g501 3.2024: 4=2"}
            << QStringList{"w101 s0 t7777 n0 g501 3.2024: 4=2"};

        // Rows split by kind, night flag and group. On the 5th, 8 + 1 = 9 in group 502, and the
        // 0-hour entry of the 6th gives 0.
        QTest::newRow("day and night hour work in two groups")
            << "hours" << 2024 << 3 << QStringList{"hours 2024-03-04 w101 k7777 n0 g501 4",
                                                   "hours 2024-03-04 w101 k7777 n1 g501 3",
                                                   "hours 2024-03-05 w101 k7777 n0 g502 8",
                                                   "hours 2024-03-05 w101 k7777 n0 g502 1",
                                                   "hours 2024-03-05 w101 k7778 n0 g502 2",
                                                   "hours 2024-03-06 w101 k7777 n0 g501 0"}
            << QStringList{"w101 s0 t7777 n0 g501 3.2024: 4=4 6=0",
                           "w101 s0 t7777 n1 g501 3.2024: 4=3", "w101 s0 t7777 n0 g502 3.2024: 5=9",
                           "w101 s0 t7778 n0 g502 3.2024: 5=2"};
        // Entries without a group form their own row, apart from the g501 row of the same worker
        // and kind.
        QTest::newRow("hour work without a group")
            << "hours" << 2024 << 3
            << QStringList{"hours 2024-03-04 w102 k7777 n0 g- 5",
                           "hours 2024-03-06 w102 k7777 n0 g- 3",
                           "hours 2024-03-06 w102 k7777 n0 g501 1"}
            << QStringList{"w102 s0 t7777 n0 g- 3.2024: 4=5 6=3",
                           "w102 s0 t7777 n0 g501 3.2024: 6=1"};
        QTest::newRow("hour work in December")
            << "hours" << 2023 << 12
            << QStringList{"hours 2023-11-30 w101 k7778 n1 g501 5",
                           "hours 2023-12-31 w101 k7778 n1 g501 8",
                           "hours 2024-01-01 w101 k7778 n1 g501 7"}
            << QStringList{"w101 s0 t7778 n1 g501 12.2023: 31=8"};
        // The stale March hour-work rows are replaced by the single entry of the 9th. The shift
        // row and the April row stay, and the shift record makes no row.
        QTest::newRow("hours: stale rows go, shift rows and other months stay")
            << "hours" << 2024 << 3 << QStringList{"row w101 s0 t7777 n0 g501 3.2024: 1=5",
                                                   "row w101 s0 t7778 n1 g- 3.2024: 2=5",
                                                   "row w101 s1 t0 n0 g- 3.2024: 2=8",
                                                   "row w101 s0 t7777 n0 g501 4.2024: 1=3",
                                                   "hours 2024-03-09 w101 k7777 n0 g501 2",
                                                   "record 2024-03-02 s2 w101 6"}
            << QStringList{"w101 s0 t7777 n0 g501 3.2024: 9=2", "w101 s1 t0 n0 g- 3.2024: 2=8",
                           "w101 s0 t7777 n0 g501 4.2024: 1=3"};
    }
    void rebuildsTheMonth()
    {
        QFETCH(QString, kind);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QStringList, fixture);
        QFETCH(QStringList, expected);
        TestDatabase t;
        addFixture(t, fixture);
        ClientConnection client(t);
        Calls calls;
        // Progress pairs are collected only on this first rebuild.
        rebuild(kind, client.db(), year, month, &calls);
        QCOMPARE(timesheetLines(t), sorted(expected));

        // The progress runs from 0 to its end, one step at a time.
        QVERIFY(calls.size() >= 2);
        // Each call must be (i, total), so a total of 3 gives (0,3), (1,3), (2,3), (3,3). The
        // final call reports the step equal to the total.
        for (std::size_t i = 0; i < calls.size(); ++i)
            QCOMPARE(calls[i], std::make_pair(int(i), calls.back().second));
        QCOMPARE(calls.back().first, calls.back().second);

        // Rebuilding again changes nothing.
        rebuild(kind, client.db(), year, month);
        QCOMPARE(timesheetLines(t), sorted(expected));
    }

    void failureLeavesTheMonthAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("shift") << "shift";
        QTest::newRow("hour work") << "hours";
    }
    // A trigger that raises on every insert into h_tabel makes the rebuild fail partway. The month
    // must still read as it did before the rebuild.
    void failureLeavesTheMonthAsItWas()
    {
        QFETCH(QString, kind);
        TestDatabase t;
        addFixture(t, {"row w101 s1 t0 n0 g- 3.2024: 1=5", "row w101 s0 t7777 n0 g501 3.2024: 1=4",
                       "record 2024-03-04 s1 w101 8", "hours 2024-03-04 w101 k7777 n0 g501 2"});
        t.exec(
            QStringLiteral("create function accounts_dep.refuse_row() returns trigger "
                           "language plpgsql as $$ begin raise exception 'timesheet refused'; "
                           "end $$"));
        t.exec(
            QStringLiteral("create trigger refuse_row before insert on accounts_dep.h_tabel "
                           "for each row execute function accounts_dep.refuse_row()"));
        // The snapshot is taken after the fixture and trigger are in place but before the rebuild.
        const QStringList before = timesheetLines(t);
        ClientConnection client(t);
        QString error;
        try {
            rebuild(kind, client.db(), 2024, 3);
        } catch (const db::SqlError &e) {
            error = e.text();
        }
        // The SqlError must carry the trigger's message. An empty `error` means nothing was
        // thrown.
        QVERIFY2(error.contains(QStringLiteral("timesheet refused")), qPrintable(error));
        // The stale rows the rebuild would have removed are still there.
        QCOMPARE(timesheetLines(t), before);

        // The connection is left usable: the next rebuild goes through.
        t.exec(QStringLiteral("drop trigger refuse_row on accounts_dep.h_tabel"));
        // The same client connection must still work after the failure. Without the trigger, the
        // rebuild replaces the stale rows, so the lines change.
        rebuild(kind, client.db(), 2024, 3);
        QVERIFY(timesheetLines(t) != before);
    }

    void matchesThePerDayAlgorithm_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("shift, December") << "shift" << 2023 << 12;
        QTest::newRow("shift, leap February") << "shift" << 2024 << 2;
        QTest::newRow("hour work, December") << "hours" << 2023 << 12;
        QTest::newRow("hour work, leap February") << "hours" << 2024 << 2;
    }
    void matchesThePerDayAlgorithm()
    {
        QFETCH(QString, kind);
        QFETCH(int, year);
        QFETCH(int, month);
        TestDatabase t;
        addGeneratedPlant(t);
        // h_before snapshots the timesheet rows so both algorithms start from the same table.
        t.exec(QStringLiteral("create table h_before as select * from accounts_dep.h_tabel"));
        const QStringList before = timesheetLines(t);

        if (kind == QLatin1String("shift"))
            perDayShiftRebuild(t, year, month);
        else
            perDayHourWorkRebuild(t, year, month);
        const QStringList perDay = timesheetLines(t);

        // Restores h_tabel from the snapshot before the rebuild under test runs.
        t.exec(QStringLiteral("delete from accounts_dep.h_tabel"));
        t.exec(QStringLiteral("insert into accounts_dep.h_tabel select * from h_before"));
        ClientConnection client(t);
        rebuild(kind, client.db(), year, month);
        const QStringList ours = timesheetLines(t);

        // These checks guard against a trivial comparison: the per-day algorithm must have changed
        // something and produced more than 20 lines.
        QVERIFY(perDay != before);
        QVERIFY(perDay.size() > 20);
        QCOMPARE(ours, perDay);
    }
};

TABEL_TEST(MonthRebuildTest)
#include "test_month_rebuild.moc"
