#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// A fresh database for one test case, copied from the schema-only template
// that test.sh prepares, and dropped afterwards. Reached through the same ODBC
// driver as the client.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // False (with a QSKIP-worthy reason) when test.sh's server is not there.
    static bool available(QString *why = nullptr);

    QString name() const { return m_name; }
    QString server() const; // host:port
    QStringList arguments() const { return {m_name, server()}; }
    QString connectionString() const;

    // Runs statements on a connection of the test's own; throws on failure.
    void exec(const QString &sql, const QVariantList &params = {});
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {});

    // Small fixture builders; each returns the new id.
    int addWorker(const QString &fio);
    int addGroup(const QString &name);
    int addProduct(const QString &marka, int groupId, double massa = 1.0);
    int addKind(const QString &name);
    int addOperation(int productId, int kindId, int naimen, const QString &price);
    struct Record
    {
        QDate date;
        int shift = 1;
        int workerId = 0;
        int productId = 0;
        int operationId = 0;
        QString cena = QStringLiteral("10");
        int kolVo = 1;
        int brak = 0;
        int color = 0;
        int time = 8;
        QString ok = QStringLiteral("no"); // empty string: null
    };
    int addRecord(const Record &r);

private:
    QSqlDatabase connection();

    QString m_name;
    QString m_connectionName;
    bool m_created = false;
};

// Skips the test function when test.sh's server is not there.
#define TABEL_REQUIRE_DATABASE()             \
    do {                                     \
        QString why_;                        \
        if (!TestDatabase::available(&why_)) \
            QSKIP(qPrintable(why_));         \
    } while (false)
