#pragma once

#include <QSqlError>
#include <QString>

#include <stdexcept>

namespace platform {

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

// Runs an event handler; a rejected statement, a lost connection or any other
// failure ends it and is shown to the user. Returns false when the handler was
// ended that way.
template <typename F>
bool guarded(F &&handler);

} // namespace platform

#include "platform/guarded_impl.h"
