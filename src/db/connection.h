#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace db {

// Whether a driver error means the connection itself is gone (the server
// stopped, restarted or ended the session), as opposed to a refused statement.
bool isConnectionLost(const QSqlError &error);

// The error to throw for a failed statement on `db`: ConnectionLost (and the
// connection marked for reopening) when the connection went away, SqlError
// otherwise.
[[noreturn]] void throwStatementError(const QSqlDatabase &db, const QString &statement,
                                      const QSqlError &error);

// Called before every statement: a connection marked lost is closed and opened
// again with its connection string. Throws ConnectionLost when the server is
// still out of reach (the connection stays marked, so the next action tries again).
void ensureConnected(QSqlDatabase db);

// Marks the connection for reopening before its next statement.
void markConnectionLost(const QSqlDatabase &db);
bool connectionMarkedLost(const QSqlDatabase &db);

// Whether a Transaction is open on the connection (kept by Transaction).
bool connectionInTransaction(const QSqlDatabase &db);
void setConnectionInTransaction(const QSqlDatabase &db, bool on);

// Decimal values (money, prices, hours, rates) are bound as text; a raw double
// would reach the server as binary floating point. While strict, binding a
// double throws. On in debug builds and in the tests.
void setStrictBinding(bool on);
bool strictBinding();

} // namespace db
