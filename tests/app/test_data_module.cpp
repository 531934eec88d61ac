// The data module's helpers and the statements of its shared datasets.
#include "db/database.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include <QTest>

class DataModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void statementsOnTheDatabase()
    {
        TABEL_REQUIRE_DATABASE();
        TestDatabase db;
        db::Database dm;
        QVERIFY(dm.openConnection(db.connectionString()));

        // Operations are listed only with a price row; the lowest price and the row count.
        const int group = db.addGroup(QStringLiteral("Рамы"));
        const int product = db.addProduct(QStringLiteral("Р-1"), group);
        const int kind = db.addKind(QStringLiteral("Сварка"));
        const int priced = db.addOperation(product, kind, 0, QStringLiteral("7.5"));
        db.exec(QStringLiteral("insert into accounts_dep.norm(o_id, price) values(?, 5.25)"),
                {priced});
        const int unpriced =
            db.scalar(QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, "
                                     "cena_new) values(?, 1, ?, 1) returning id"),
                      {kind, product})
                .toInt();
        dm.Oper->open();
        QVERIFY(dm.Oper->locate(QStringLiteral("id"), priced));
        QCOMPARE(dm.Oper->integer(QStringLiteral("norma")), 2);
        QCOMPARE(dm.Oper->number(QStringLiteral("cena")), 5.25);
        QCOMPARE(dm.Oper->text(QStringLiteral("nmn")), QStringLiteral("Готовая продукция"));
        QCOMPARE(dm.Oper->text(QStringLiteral("s_caption")), QStringLiteral("Рамы"));
        QVERIFY(!dm.Oper->locate(QStringLiteral("id"), unpriced));

        // Shift datasets: every mark but none, only their shift and day.
        const int worker = db.addWorker(QStringLiteral("Ким К.К."));
        const QDate day(2026, 3, 2);
        for (const QString &ok :
             {QStringLiteral("ok"), QStringLiteral("да"), QStringLiteral("no"), QString()})
            db.addRecord({day, 3, worker, product, priced, QStringLiteral("2"), 5, 1, 0, 8, ok});
        db.addRecord({day, 1, worker, product, priced});
        db.addRecord({day.addDays(1), 3, worker, product, priced});
        dm.Smena3->setParam(QStringLiteral("data"), day);
        dm.Smena3->setParam(QStringLiteral("ok"), QStringLiteral("ta"));
        dm.Smena3->open();
        QCOMPARE(dm.Smena3->recordCount(), 3);
        QCOMPARE(dm.Smena3->text(QStringLiteral("fio")), QStringLiteral("Ким К.К."));
        QCOMPARE(dm.Smena3->text(QStringLiteral("summa")), QStringLiteral("8.00"));
        // A person of the wider system whose code names the worker lists the record again.
        dm.Smena3->close();
        db.exec(QStringLiteral("insert into cmn_contractor.person(id, s_code, s_caption) "
                               "values(990001, ?, 'Ким К.К. (второй учёт)')"),
                {QString::number(worker)});
        dm.Smena3->open();
        QCOMPARE(dm.Smena3->recordCount(), 6);
        // The stored filter stays off until a window switches it on.
        QCOMPARE(dm.Smena3->filter(), QStringLiteral("i_id<>7777"));
        QVERIFY(!dm.Smena3->filtered());
    }
};

TABEL_TEST(DataModuleTest)
#include "test_data_module.moc"
