#pragma once

#include <QApplication>

namespace widgets {

// Shows the hourglass for the lifetime of the object. A guarded handler that
// ends on a rejected statement has already taken every override cursor down,
// so the destructor only restores one that is still there.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor()
    {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace widgets
