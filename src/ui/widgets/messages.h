#pragma once

#include <QString>

class QWidget;

namespace db {
class SqlError;
}

namespace widgets {

// The one place that shows message boxes. Tests install a recorder backend
// that answers from a queue and keeps every title and text.
class Messages
{
public:
    enum class Icon { Error, Stop, Warning, Question, Information };

    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual void show(const QString &title, const QString &text, Icon icon) = 0;
        // true for Yes
        virtual bool ask(const QString &title, const QString &text, Icon icon) = 0;
    };

    // Modal box with one OK button.
    static void error(const QString &title, const QString &text, Icon icon = Icon::Error);
    // Yes/No box; true when the user answered Yes.
    static bool question(const QString &title, const QString &text, Icon icon = Icon::Question);
    // The standard box for a statement the server rejected.
    static void sqlError(const db::SqlError &e);
    // The connection to the server was lost. While one such box is open, no
    // other is shown (a timer may fail on the same lost connection meanwhile).
    static void connectionLost(const db::SqlError &e);
    // Any other failure that ended an action.
    static void failure(const QString &text);

    // nullptr restores the real message boxes.
    static void setBackend(Backend *backend);
    static Backend *backend();
};

} // namespace widgets
