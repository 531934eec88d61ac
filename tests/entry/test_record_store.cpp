// The record store's one insert of accounts_dep.smena, shared by records and
// shares: what it writes as the entry time.
#include "db/database.h"
#include "db/record_store.h"
#include "support/test_main.h"
#include "support/test_program.h"

#include <QTest>

class RecordStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // TABEL_REQUIRE_DATABASE runs once before both data rows, so each row works against the same
    // database setup.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // Both rows make the same insert and differ only in whether the row carries an entry day.
    void insertWritesTheDayOrTheServersTime_data()
    {
        QTest::addColumn<bool>("withDay");
        QTest::newRow("a record: the day entered") << true;
        QTest::newRow("a share: the server's time") << false;
    }
    void insertWritesTheDayOrTheServersTime()
    {
        QFETCH(bool, withDay);
        TestProgram t;
        const int worker = t.db.addWorker(QStringLiteral("Иванов И.И."));
        const QDate entered(2026, 12, 7);
        // The values come back, in order, as w_id, i_id, o_id, cena, kol_vo, brak, data, smena,
        // color and time. The store itself fills ok, which is read back as "no". The trailing
        // std::nullopt is left empty for a share and replaced by the entered day for a record.
        db::NewRecordRow row{
            worker, 1, 7779,        QStringLiteral("3.52"), 1, 0, QDate(2026, 12, 8), 2,
            4,      6, std::nullopt};
        if (withDay)
            row.enteredOn = entered;
        db::RecordStore records(t.program->database());
        const int id = records.insertRecord(row);
        // The last three columns give vvod's date, whether vvod falls exactly at midnight, and
        // whether vvod lies within 600 seconds of the server's now(). The share case is therefore
        // judged by the server's clock, not the test machine's.
        const auto rows = t.db.rows(
            QStringLiteral("select w_id, i_id, o_id, cena::text, kol_vo::text, brak, data, smena, "
                           "color, time, trim(ok), vvod::date, vvod = date_trunc('day', vvod), "
                           "abs(extract(epoch from (now()::timestamp - vvod))) < 600 "
                           "from accounts_dep.smena where id=?"),
            {id});
        QCOMPARE(rows.size(), 1);
        const QVariantList r = rows.at(0);
        QCOMPARE(r.at(0).toInt(), worker);
        QCOMPARE(r.at(1).toInt(), 1);
        QCOMPARE(r.at(2).toInt(), 7779);
        // cena and kol_vo are cast to text in the query, so they are compared as exact strings
        // rather than as floating values.
        QCOMPARE(r.at(3).toString(), QStringLiteral("3.52"));
        QCOMPARE(r.at(4).toString(), QStringLiteral("1"));
        QCOMPARE(r.at(5).toInt(), 0);
        QCOMPARE(r.at(6).toDate(), QDate(2026, 12, 8));
        QCOMPARE(r.at(7).toInt(), 2);
        QCOMPARE(r.at(8).toInt(), 4);
        QCOMPARE(r.at(9).toInt(), 6);
        QCOMPARE(r.at(10).toString(), QStringLiteral("no"));
        if (withDay) {
            QCOMPARE(r.at(11).toDate(), entered);
            QVERIFY(r.at(12).toBool()); // midnight of that day
        } else {
            QVERIFY(r.at(13).toBool()); // now, as the server has it
        }
    }
};

TABEL_TEST(RecordStoreTest)
#include "test_record_store.moc"
