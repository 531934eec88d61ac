/*
 * Opens a separate ODBC connection to the test database under a per-object name and records the
 * server process id behind it. kill() ends that server process through the test database's own
 * connection. Every method looks the connection up again by that name.
 */
#include "support/other_session.h"

#include "support/test_database.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

// Source of the name suffix: the first session gets 0, the next 1, and so on.
QAtomicInt g_sessions;

} // namespace

OtherSession::OtherSession(TestDatabase &db)
    : m_test(&db)
    , m_name(QStringLiteral("tabel_other_session_%1").arg(g_sessions.fetchAndAddRelaxed(1)))
{
    QSqlDatabase session = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    session.setDatabaseName(db.connectionString());
    if (!session.open())
        throw std::runtime_error(session.lastError().text().toStdString());
    QSqlQuery pid(session);
    if (!pid.exec(QStringLiteral("select pg_backend_pid()")) || !pid.next())
        throw std::runtime_error(pid.lastError().text().toStdString());
    m_pid = pid.value(0).toInt();
}

OtherSession::~OtherSession()
{
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase OtherSession::db() const
{
    return QSqlDatabase::database(m_name, false);
}

void OtherSession::kill()
{
    // Waits until the server process has ended (up to 5 s).
    m_test->exec(QStringLiteral("select pg_terminate_backend(?, 5000)"), {m_pid});
    QSqlDatabase::database(m_name, false).close();
}
