#include "db/connection.h"

#include "db/sql_error.h"

#include <QMutex>
#include <QSet>
#include <QSqlQuery>

namespace db {

namespace {

// Connections of any thread (tests race two workstations on two threads).
struct ConnectionSet
{
    QMutex mutex;
    QSet<QString> names;

    bool contains(const QString &name)
    {
        QMutexLocker lock(&mutex);
        return names.contains(name);
    }
    void insert(const QString &name)
    {
        QMutexLocker lock(&mutex);
        names.insert(name);
    }
    void remove(const QString &name)
    {
        QMutexLocker lock(&mutex);
        names.remove(name);
    }
};

ConnectionSet &lostConnections()
{
    static ConnectionSet names;
    return names;
}

ConnectionSet &connectionsInTransaction()
{
    static ConnectionSet names;
    return names;
}

#ifdef NDEBUG
bool g_strictBinding = false;
#else
bool g_strictBinding = true;
#endif

} // namespace

bool isConnectionLost(const QSqlError &error)
{
    if (error.type() == QSqlError::ConnectionError)
        return true;
    // psqlODBC reports its own error numbers rather than the SQLSTATE: 35 a
    // statement on a broken connection, 101 and up the connection itself.
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("35") || code == QLatin1String("101") ||
        code == QLatin1String("104") || code == QLatin1String("107") ||
        code == QLatin1String("109") || code == QLatin1String("113"))
        return true;
    static const char *const kTexts[] = {
        "connection has been lost",
        "connection lost",
        "terminating connection",
        "server closed the connection",
        "could not connect",
        "connection refused",
        "no connection to the server",
        "could not send data",
        "could not receive data",
        "connection to server",
        // unixODBC's answer to any call on a handle whose connection broke
        "function sequence error",
    };
    const QString text = (error.databaseText() + QLatin1Char(' ') + error.driverText()).toLower();
    for (const char *t : kTexts) {
        if (text.contains(QLatin1String(t)))
            return true;
    }
    return false;
}

namespace {

// Some failures on a broken connection come without a telling text (the
// driver's own savepoint around a statement fails first): ask the server.
bool connectionBroken(const QSqlDatabase &db)
{
    QSqlQuery probe(db);
    return !probe.exec(QStringLiteral("select 1")) && isConnectionLost(probe.lastError());
}

} // namespace

void throwStatementError(const QSqlDatabase &db, const QString &statement, const QSqlError &error)
{
    if (isConnectionLost(error) || connectionBroken(db)) {
        markConnectionLost(db);
        throw ConnectionLost(statement, error);
    }
    throw SqlError(statement, error);
}

void markConnectionLost(const QSqlDatabase &db)
{
    lostConnections().insert(db.connectionName());
}

bool connectionMarkedLost(const QSqlDatabase &db)
{
    return lostConnections().contains(db.connectionName());
}

void ensureConnected(QSqlDatabase db)
{
    if (!db.isValid())
        throw SqlError(QString(), QStringLiteral("Нет соединения с базой данных."));
    if (!connectionMarkedLost(db) && db.isOpen())
        return;
    db.close();
    if (!db.open()) {
        markConnectionLost(db);
        throw ConnectionLost(QString(), db.lastError());
    }
    // A server going down may still take a connection and end it at once; the
    // driver reports that open as done. Only an answered statement counts, so
    // a reconnection into a dying server stays marked and the next action
    // connects again.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("select 1"))) {
        const QSqlError error = probe.lastError();
        probe.finish();
        db.close();
        markConnectionLost(db);
        throw ConnectionLost(QStringLiteral("select 1"), error);
    }
    probe.finish();
    lostConnections().remove(db.connectionName());
}

bool connectionInTransaction(const QSqlDatabase &db)
{
    return connectionsInTransaction().contains(db.connectionName());
}

void setConnectionInTransaction(const QSqlDatabase &db, bool on)
{
    if (on)
        connectionsInTransaction().insert(db.connectionName());
    else
        connectionsInTransaction().remove(db.connectionName());
}

void setStrictBinding(bool on)
{
    g_strictBinding = on;
}

bool strictBinding()
{
    return g_strictBinding;
}

} // namespace db
