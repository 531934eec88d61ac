#pragma once

#include <QSqlError>
#include <QString>

#include <stdexcept>

namespace platform {

// A statement the server (or the driver) rejected. Thrown by Dataset and
// Command so that an event handler stops where the statement failed; the
// handler's guard shows it in the standard error box.
class SqlError : public std::runtime_error
{
public:
    SqlError(const QString &statement, const QSqlError &error);

    QString statement() const { return m_statement; }
    QString text() const { return m_text; }

private:
    QString m_statement;
    QString m_text;
};

// Runs an event handler; a rejected statement ends it and is shown to the user.
// Returns false when the handler was ended that way.
template <typename F>
bool guarded(F &&handler);

} // namespace platform

#include "platform/guarded_impl.h"
