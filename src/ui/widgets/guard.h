#pragma once

#include "db/sql_error.h"
#include "ui/widgets/messages.h"

#include <QApplication>

namespace widgets {

namespace detail {
inline void dropWaitCursors()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
} // namespace detail

template <typename F>
bool guarded(F &&handler)
{
    // Nothing thrown from a slot may reach the event loop: it would end the program.
    try {
        handler();
        return true;
    } catch (const db::ConnectionLost &e) {
        detail::dropWaitCursors();
        Messages::connectionLost(e);
    } catch (const db::SqlError &e) {
        detail::dropWaitCursors();
        Messages::sqlError(e);
    } catch (const std::exception &e) {
        detail::dropWaitCursors();
        Messages::failure(QString::fromUtf8(e.what()));
    }
    return false;
}

// A slot for connect(): runs the handler through guarded().
template <typename F>
auto guard(F handler)
{
    return [handler] { guarded(handler); };
}

} // namespace widgets
