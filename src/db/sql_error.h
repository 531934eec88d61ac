#pragma once

#include <QSqlError>
#include <QString>

#include <stdexcept>

namespace db {

// A statement the server (or the driver) rejected, or one the program could not
// send as written (a parameter without a value, a filter it cannot read). Thrown
// by Dataset and Command so that an event handler stops where the statement
// failed; the handler's guard shows it in the standard error box.
class SqlError : public std::runtime_error
{
public:
    SqlError(const QString &statement, const QSqlError &error);
    SqlError(const QString &statement, const QString &text);

    QString statement() const { return m_statement; }
    QString text() const { return m_text; }

private:
    QString m_statement;
    QString m_text;
};

// The connection to the server went away under a statement. The connection is
// reopened before the next statement; the user repeats the action.
class ConnectionLost : public SqlError
{
public:
    using SqlError::SqlError;
};

} // namespace db
