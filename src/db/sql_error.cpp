/*
 * Builds the exception for a rejected statement, keeping the statement and a message for the error
 * box.
 */
#include "db/sql_error.h"

namespace db {

SqlError::SqlError(const QString &statement, const QSqlError &error)
    : std::runtime_error(error.text().toStdString()), m_statement(statement)
{
    // The server's message comes first, then the general text; the driver's text is appended
    // unless already contained.
    m_text = error.databaseText().trimmed();
    if (m_text.isEmpty())
        m_text = error.text().trimmed();
    if (!error.driverText().isEmpty() && !m_text.contains(error.driverText()))
        m_text += QStringLiteral("\n") + error.driverText();
}

SqlError::SqlError(const QString &statement, const QString &text)
    : std::runtime_error(text.toStdString()), m_statement(statement), m_text(text)
{
}

} // namespace db
