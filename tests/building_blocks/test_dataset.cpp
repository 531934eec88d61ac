// Dataset, its grid model and the rounding rules, against the real driver.
#include "core/decimal.h"
#include "core/number_format.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/sql_error.h"
#include "models/dataset_model.h"
#include "support/message_recorder.h"
#include "support/test_database.h"
#include "support/test_main.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"

#include <QAbstractItemModelTester>
#include <QSqlDatabase>
#include <QTest>

// Tests of db::Dataset and db::Command against the real ODBC driver and a test database. They
// cover binding, Russian ordering, client-side filters, error reporting, transactions,
// reconnection and the grid model, plus the number helpers: half-even rounding, Decimal and
// formatting masks.
class DatasetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // One named connection, opened in initTestCase, serves every test. Tests that count rows
    // assume exactly the five workers added there.
    QSqlDatabase m_conn;

private slots:
    void initTestCase()
    {
        TABEL_REQUIRE_DATABASE();
        m_db = std::make_unique<TestDatabase>();
        // The names cover three cases: an apostrophe to test quoting, and Ё next to lowercase е
        // for collation and filters. Their count, five, is relied on by several tests below.
        for (const char *fio :
             {"Яковлев Я.Я.", "Абрамов А.А.", "О'Брайен О.О.", "Ёлкин Е.Е.", "ершов Е.Е."})
            m_db->addWorker(QString::fromUtf8(fio));
        m_conn = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("dataset_test"));
        m_conn.setDatabaseName(m_db->connectionString());
        QVERIFY(m_conn.open());
    }
    void cleanupTestCase()
    {
        // The handle is released before removeDatabase, as Qt warns when a connection still in use
        // is removed. The test database goes last.
        m_conn.close();
        m_conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("dataset_test"));
        m_db.reset();
    }

    // Parameter names match regardless of case: :fio and :FIO are one parameter, listed once by
    // paramNames and both filled by a single setParam. Field names match the same way, so "FIO"
    // reads fio.
    void boundParametersKeepQuotes()
    {
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(
            QStringLiteral("select id, fio from accounts_dep.person where fio=:fio or fio=:FIO"));
        // The apostrophe must reach the server intact as a bound value, and exactly one row must
        // match.
        ds.setParam(QStringLiteral("fio"), QStringLiteral("О'Брайен О.О."));
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.text(QStringLiteral("FIO")), QStringLiteral("О'Брайен О.О."));
        QCOMPARE(ds.paramNames(), QStringList{QStringLiteral("fio")});
    }

    void russianOrderAndNavigation()
    {
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(
            QStringLiteral("select fio, upper(fio) as up from accounts_dep.person order by fio"));
        ds.open();
        QStringList names;
        // Under the server's collation Абрамов comes first and Яковлев last, and Ёлкин sorts
        // before the lowercase ершов.
        for (ds.first(); !ds.eof(); ds.next())
            names << ds.text(QStringLiteral("fio"));
        QCOMPARE(names.first(), QStringLiteral("Абрамов А.А."));
        QCOMPARE(names.last(), QStringLiteral("Яковлев Я.Я."));
        QVERIFY(names.indexOf(QStringLiteral("Ёлкин Е.Е.")) <
                names.indexOf(QStringLiteral("ершов Е.Е.")));
        // locate moves the current record to the match. The upper-cased column then confirms the
        // server folds Cyrillic case.
        QVERIFY(ds.locate(QStringLiteral("fio"), QStringLiteral("ершов Е.Е.")));
        QCOMPARE(ds.text(QStringLiteral("up")), QStringLiteral("ЕРШОВ Е.Е."));
        const int at = ds.recNo();
        // refresh re-reads the rows but keeps the current position.
        ds.refresh();
        QCOMPARE(ds.recNo(), at);
        QVERIFY(!ds.locate(QStringLiteral("fio"), QStringLiteral("Нет Такого")));
        // A record number beyond the end clamps to the last record, so 99 becomes 5.
        ds.setRecNo(99);
        QCOMPARE(ds.recNo(), ds.recordCount());
    }

    void filterNeverQueriesAndKeepsRows()
    {
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(QStringLiteral("select fio from accounts_dep.person order by fio"));
        ds.open();
        // The filter is held without effect until setFiltered(true). While filtered, a changed
        // filter is applied at once.
        ds.setFilter(QStringLiteral("fio like 'е%'"));
        QCOMPARE(ds.recordCount(), 5); // not filtered yet
        ds.setFiltered(true);
        // Only ершов matches 'е%', because Ё is not treated as е.
        QCOMPARE(ds.recordCount(), 1); // 'Ё' is a letter of its own
        QCOMPARE(ds.text(QStringLiteral("fio")), QStringLiteral("ершов Е.Е."));
        ds.setFilter(QStringLiteral("fio like '%А.А.' or fio like 'Я%'"));
        // The new filter matches Абрамов А.А. by its ending and Яковлев by its first letter.
        QCOMPARE(ds.recordCount(), 2);
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 5);
        // fetchedCount stays 5 through every filter change, showing the rows are filtered on the
        // client without a new query.
        QCOMPARE(ds.fetchedCount(), 5);
    }

    void rejectedStatementThrowsWithServerText()
    {
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(QStringLiteral("select nothing from accounts_dep.person"));
        try {
            ds.open();
            QFAIL("no error");
        } catch (const db::SqlError &e) {
            QVERIFY(e.text().contains(QStringLiteral("nothing")));
        }
        QVERIFY(!ds.isOpen());
        MessageRecorder messages;
        db::Command cmd(m_conn, QStringLiteral("insert into accounts_dep.nowhere values(1)"));
        // Inside widgets::guarded a failure becomes exactly one message box, and guarded returns
        // false instead of letting the error out.
        QVERIFY(!widgets::guarded([&] { cmd.exec(); }));
        QCOMPARE(messages.boxes.size(), 1);
        QVERIFY(messages.boxes.at(0).text.contains(QStringLiteral("nowhere")));
    }

    void transactionRollsBackUnlessCommitted()
    {
        db::Command insert(m_conn,
                           QStringLiteral("insert into accounts_dep.vid_oper(vid) values(:vid)"));
        db::Command broken(m_conn,
                           QStringLiteral("insert into accounts_dep.vid_oper(nothing) values(1)"));
        auto count = [this] {
            // Counts are read through m_db rather than m_conn.
            return m_db
                ->scalar(QStringLiteral(
                    "select count(*) from accounts_dep.vid_oper where vid like 'T%'"))
                .toInt();
        };
        // A failure between two statements keeps neither.
        MessageRecorder messages;
        QVERIFY(!widgets::guarded([&] {
            db::Transaction tr(m_conn);
            insert.setParam(QStringLiteral("vid"), QStringLiteral("T1"));
            insert.exec();
            broken.exec();
            insert.setParam(QStringLiteral("vid"), QStringLiteral("T2"));
            insert.exec();
            // Never reached: the broken insert throws, tr leaves scope uncommitted, and T1 is
            // rolled back with it.
            tr.commit();
        }));
        QCOMPARE(count(), 0);
        {
            db::Transaction tr(m_conn);
            insert.setParam(QStringLiteral("vid"), QStringLiteral("T3"));
            insert.exec();
            tr.commit();
        }
        // Only the committed block keeps its row, so T3 alone is counted.
        QCOMPARE(count(), 1);
    }

    // A value without its placeholder, or a placeholder without a value, would
    // bind NULL without a word; a double would reach the server in binary.
    void bindingRules_data()
    {
        // Each row is run through both Dataset and Command, so the two must refuse with identical
        // text. A non-empty error means the statement never ran.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("error"); // empty: the statement runs
        const QString byFio = QStringLiteral("select id from accounts_dep.person where fio=:fio");
        QTest::newRow("misspelt name") << byFio << "fioo" << QVariant(QStringLiteral("x"))
                                       << "Параметр :fioo в запросе не используется.";
        QTest::newRow("no value") << byFio << QString() << QVariant() << "Параметр :fio не задан.";
        QTest::newRow("double refused")
            << QStringLiteral("select :p::numeric as v") << "p" << QVariant(1.0312)
            << "Параметр :p передан как число с плавающей точкой; денежные и дробные значения "
               "передаются через setDecimal.";
        QTest::newRow("empty statement")
            << QString() << QString() << QVariant() << "Пустой текст запроса.";
        QTest::newRow("text value") << byFio << "fio" << QVariant(QStringLiteral("x")) << QString();
    }
    void bindingRules()
    {
        QFETCH(QString, sql);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, error);
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(sql);
        QString seen;
        try {
            // Either setParam or open may refuse, for example a name absent from the statement.
            // Both land in the same catch.
            if (!name.isEmpty())
                ds.setParam(name, value);
            ds.open();
        } catch (const db::SqlError &e) {
            seen = e.text();
        }
        QCOMPARE(seen, error);
        // The same statement and value through Command, whose error text must match the Dataset's
        // exactly.
        db::Command command(m_conn, sql);
        seen.clear();
        try {
            if (!name.isEmpty())
                command.setParam(name, value);
            command.exec();
        } catch (const db::SqlError &e) {
            seen = e.text();
        }
        QCOMPARE(seen, error);
    }

    void decimalsAreBoundAsRoundedText()
    {
        db::Dataset ds;
        ds.setDatabase(m_conn);
        // The second parameter checks that the text bound for rate equals 15.75 once the server
        // casts it to float8.
        ds.setSql(QStringLiteral("select :price::numeric as price, :rate::float8 = 15.75 as same"));
        // The value is rounded half-even to the given decimals and bound as text: 1.03125 at 4
        // places gives 1.0312, because 2 is the even neighbour.
        ds.setDecimal(QStringLiteral("price"), 1.03125, 4);
        // 15.754999999 at 2 places gives 15.75, so the comparison is true.
        ds.setDecimal(QStringLiteral("rate"), 15.754999999, 2);
        ds.open();
        QCOMPARE(ds.text(QStringLiteral("price")), QStringLiteral("1.0312"));
        QCOMPARE(ds.text(QStringLiteral("same")), QStringLiteral("1"));
        // A new statement starts without the old one's values.
        ds.close();
        ds.setSql(QStringLiteral("select :price::numeric as price"));
        // After a new setSql, :price has no value, which is the "not set" rule, so open throws.
        QVERIFY_THROWS_EXCEPTION(db::SqlError, ds.open());
    }

    void unreadableFilterIsReported()
    {
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(QStringLiteral("select fio from accounts_dep.person"));
        ds.open();
        // A filter that cannot be read throws at setFilter and leaves the data unfiltered, all
        // five rows.
        QVERIFY_THROWS_EXCEPTION(db::SqlError, ds.setFilter(QStringLiteral("fio like")));
        QCOMPARE(ds.recordCount(), 5); // the rows are still all there
    }

    void transactionsDoNotNestAndGiveAutocommitBack()
    {
        db::Command insert(m_conn,
                           QStringLiteral("insert into accounts_dep.vid_oper(vid) values(:vid)"));
        const auto visibleElsewhere = [this](const QString &vid) {
            return m_db
                ->scalar(QStringLiteral("select count(*) from accounts_dep.vid_oper "
                                        "where vid = ?"),
                         {vid})
                .toInt();
        };
        MessageRecorder messages;
        // A second Transaction on a connection that already has one throws with the Russian
        // message. Unwinding both leaves no transaction active.
        QVERIFY(!widgets::guarded([&] {
            db::Transaction outer(m_conn);
            db::Transaction inner(m_conn);
        }));
        QCOMPARE(messages.boxes.size(), 1);
        QCOMPARE(messages.boxes.at(0).text,
                 QStringLiteral("Вложенная транзакция на одном соединении не допускается."));
        QVERIFY(!db::Transaction::active(m_conn));
        // After a failed action the next single statement commits by itself.
        QVERIFY(!widgets::guarded([&] {
            // Any exception, not only SqlError, rolls the transaction back. guarded then shows the
            // exception's own what() text.
            db::Transaction tr(m_conn);
            insert.setParam(QStringLiteral("vid"), QStringLiteral("A1"));
            insert.exec();
            throw std::runtime_error("cut short");
        }));
        insert.setParam(QStringLiteral("vid"), QStringLiteral("A2"));
        insert.exec();
        // A1 is gone with the rollback, while A2, run with no transaction, is committed at once
        // and seen by the test database.
        QCOMPARE(visibleElsewhere(QStringLiteral("A1")), 0);
        QCOMPARE(visibleElsewhere(QStringLiteral("A2")), 1);
        QCOMPARE(messages.boxes.last().text, QStringLiteral("cut short"));
    }

    // The server ends the session (a restart looks the same): the statement
    // fails once with the lost-connection message, the next one reconnects.
    void lostConnectionIsReopenedForTheNextStatement()
    {
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(QStringLiteral("select count(*) as cnt from accounts_dep.person"));
        ds.open();
        ds.close();
        // Every backend of this database except the one running the query is terminated, which
        // ends m_conn's session as a server restart would.
        const auto dropOtherSessions = [this] {
            m_db->exec(
                QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                               "where datname = current_database() "
                               "and pid <> pg_backend_pid()"));
        };
        MessageRecorder messages;
        dropOtherSessions();
        // The first statement after the drop fails once with the lost-connection message. The next
        // one reconnects on its own and reads 5.
        QVERIFY(!widgets::guarded([&] { ds.open(); }));
        QCOMPARE(messages.boxes.size(), 1);
        QVERIFY(messages.boxes.at(0).text.startsWith(
            QStringLiteral("Соединение с сервером базы данных потеряно.")));
        QVERIFY(widgets::guarded([&] { ds.open(); }));
        QCOMPARE(ds.integer(QStringLiteral("cnt")), 5);
        ds.close();

        // Lost inside a transaction: nothing of it stays, and autocommit is back.
        db::Command insert(m_conn,
                           QStringLiteral("insert into accounts_dep.vid_oper(vid) values(:vid)"));
        // L1 dies with the dropped session. L2 then fails and the commit is never reached. L3, run
        // afterwards without a transaction, commits on its own, so string_agg finds only L3.
        QVERIFY(!widgets::guarded([&] {
            db::Transaction tr(m_conn);
            insert.setParam(QStringLiteral("vid"), QStringLiteral("L1"));
            insert.exec();
            dropOtherSessions();
            insert.setParam(QStringLiteral("vid"), QStringLiteral("L2"));
            insert.exec();
            tr.commit();
        }));
        insert.setParam(QStringLiteral("vid"), QStringLiteral("L3"));
        insert.exec();
        QCOMPARE(m_db->scalar(QStringLiteral("select string_agg(vid, ',') from "
                                             "accounts_dep.vid_oper where vid like 'L%'"))
                     .toString(),
                 QStringLiteral("L3"));
    }

    void gridModelFollowsDataset()
    {
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(QStringLiteral("select fio, id from accounts_dep.person order by fio"));
        widgets::DataGrid grid;
        // A third field of false hides the column, so the id column, number 1, is hidden in the
        // grid.
        grid.setColumns({{QStringLiteral("fio"), QStringLiteral("ФИО")},
                         {QStringLiteral("id"), QStringLiteral("Код"), false}});
        grid.setDataset(&ds);
        // The tester watches every model signal while the dataset opens, moves, filters and
        // closes.
        QAbstractItemModelTester tester(grid.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ds.open();
        QCOMPARE(grid.model()->rowCount(), 5);
        QVERIFY(grid.isColumnHidden(1));
        ds.setRecNo(3);
        // Record numbers count from 1 and model rows from 0, so record 3 is row 2 and row 4 is
        // record 5.
        QCOMPARE(grid.currentIndex().row(), 2);
        grid.setCurrentIndex(grid.model()->index(4, 0));
        QCOMPARE(ds.recNo(), 5);
        ds.setFilter(QStringLiteral("fio like 'Я%'"));
        ds.setFiltered(true);
        // Filtering and closing the dataset reach the grid's row count without any call on the
        // grid.
        QCOMPARE(grid.model()->rowCount(), 1);
        ds.close();
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // An exact half goes to the even neighbour, judged on the decimal digits as written. So
        // 3.33325 gives 3.3332, 3.33335 gives 3.3334, 1.00005 gives 1.0, and 2.345 and 2.355 give
        // 2.34 and 2.36. Negative values mirror positive ones.
        QTest::newRow("half down to even") << 3.33325 << 4 << 3.3332;
        QTest::newRow("half up to even") << 3.33335 << 4 << 3.3334;
        QTest::newRow("above half") << 1.000051 << 4 << 1.0001;
        QTest::newRow("written half") << 1.00005 << 4 << 1.0;
        QTest::newRow("money half even") << 2.345 << 2 << 2.34;
        QTest::newRow("money half odd") << 2.355 << 2 << 2.36;
        QTest::newRow("negative") << -2.355 << 2 << -2.36;
        QTest::newRow("whole") << 12.0 << 4 << 12.0;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(core::roundHalfEven(value, decimals), expected);
    }

    // Exact products of the texts the server and the driver give.
    void decimalProduct_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("product"); // empty: refused as too long
        // The rows fix the output text: 100.00 × 2.4 is written 240 without trailing zeros, and
        // 1e-05 × 3.3e+2 is 0.0033. 1e30 × 1e10 is beyond exact arithmetic and expects empty text.
        QTest::newRow("night factor") << "33.3333"
                                      << "1.2"
                                      << "39.99996";
        QTest::newRow("trailing zeros dropped") << "100.00"
                                                << "2.4"
                                                << "240";
        QTest::newRow("negative") << "-1.5"
                                  << "3"
                                  << "-4.5";
        QTest::newRow("exponents") << "1e-05"
                                   << "3.3e+2"
                                   << "0.0033";
        QTest::newRow("below one") << "0.05"
                                   << "0.5"
                                   << "0.025";
        QTest::newRow("too long") << "1e30"
                                  << "1e10"
                                  << "";
    }
    void decimalProduct()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, product);
        const std::optional<core::Decimal> x = core::Decimal::parse(a);
        const std::optional<core::Decimal> y = core::Decimal::parse(b);
        QVERIFY(x && y);
        // A product past exact arithmetic gives no text: it would be refused.
        const core::Decimal p = *x * *y;
        QCOMPARE(p.isExact() ? p.toString() : QString(), product);
    }

    void decimalComparesMagnitudes()
    {
        // parse returns an empty optional on bad input. The helper is used only on valid literals.
        const auto d = [](const char *text) {
            return *core::Decimal::parse(QString::fromLatin1(text));
        };
        const auto absGreater = [](const core::Decimal &a, const core::Decimal &b) {
            return a.abs().compare(b) > 0;
        };
        // The comparison is by value, not by text: 99999.990 equals 99999.99, and -100000 exceeds
        // it in magnitude.
        QVERIFY(absGreater(d("99999.991"), d("99999.99")));
        QVERIFY(!absGreater(d("99999.990"), d("99999.99")));
        QVERIFY(absGreater(d("-100000"), d("99999.99")));
        QVERIFY(absGreater(d("1e30"), d("0.000000000000000001")));
        // Non-numbers are refused, and so is "inf", which some number parsers accept.
        QVERIFY(!core::Decimal::parse(u"abc"));
        QVERIFY(!core::Decimal::parse(u"inf"));
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // In the masks, 0 forces a digit and # shows one only when it is non-zero. So #0.00# gives
        // 12.50 and 7.00, and shows a third decimal as in 12.346. 0.## drops the point for 2. A
        // mask of 0 rounds 2.6 to 3.
        QTest::newRow("price, trailing zero kept") << 12.5 << "#0.00#"
                                                   << "12.50";
        QTest::newRow("price, third decimal shown") << 12.3456 << "#0.00#"
                                                    << "12.346";
        QTest::newRow("price, whole") << 7.0 << "#0.00#"
                                      << "7.00";
        QTest::newRow("fixed decimals") << 3.14159 << "0.00"
                                        << "3.14";
        QTest::newRow("hashes only") << 2.5 << "0.##"
                                     << "2.5";
        QTest::newRow("hashes, whole") << 2.0 << "0.##"
                                       << "2";
        QTest::newRow("no point") << 2.6 << "0"
                                  << "3";
    }
    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(core::formatNumber(value, mask), expected);
    }

    void plainNumber()
    {
        // The locale name chooses the decimal separator, and whole values lose the point. 0.1 +
        // 0.2 must give 0.3 rather than its full binary expansion, and 1e-5 is written without an
        // exponent.
        QCOMPARE(core::plainNumber(12.5, QStringLiteral("C")), QStringLiteral("12.5"));
        QCOMPARE(core::plainNumber(12.5, QStringLiteral("ru_RU")), QStringLiteral("12,5"));
        QCOMPARE(core::plainNumber(50.0, QStringLiteral("C")), QStringLiteral("50"));
        QCOMPARE(core::plainNumber(0.1 + 0.2, QStringLiteral("C")), QStringLiteral("0.3"));
        QCOMPARE(core::plainNumber(1e-5, QStringLiteral("C")), QStringLiteral("0.00001"));
    }
};

TABEL_TEST(DatasetTest)
#include "test_dataset.moc"
