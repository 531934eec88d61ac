#pragma once

#include "platform/messages.h"
#include "platform/sql_error.h"

#include <QApplication>

namespace platform {

template <typename F>
bool guarded(F &&handler)
{
    try {
        handler();
        return true;
    } catch (const SqlError &e) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        Messages::sqlError(e);
        return false;
    }
}

// A slot for connect(): runs the handler through guarded().
template <typename F>
auto guard(F handler)
{
    return [handler] { guarded(handler); };
}

} // namespace platform
