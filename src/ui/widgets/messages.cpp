/*
 * Sends every message box through one place. When a backend is installed, error and question hand
 * title, text and icon to it; otherwise they build a modal QMessageBox over the active window. The
 * SQL, connection-lost and failure helpers all end in error, so a backend sees them too.
 */
#include "ui/widgets/messages.h"

#include "db/sql_error.h"

#include <QApplication>
#include <QMessageBox>

namespace widgets {

namespace {

Messages::Backend *g_backend = nullptr;

QMessageBox::Icon boxIcon(Messages::Icon icon)
{
    switch (icon) {
        case Messages::Icon::Error:
        case Messages::Icon::Stop:
            return QMessageBox::Critical;
        case Messages::Icon::Warning:
            return QMessageBox::Warning;
        case Messages::Icon::Question:
            return QMessageBox::Question;
        case Messages::Icon::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void Messages::error(const QString &title, const QString &text, Icon icon)
{
    if (g_backend) {
        g_backend->show(title, text, icon);
        return;
    }
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool Messages::question(const QString &title, const QString &text, Icon icon)
{
    if (g_backend)
        return g_backend->ask(title, text, icon);
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Yes is the default button, so Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void Messages::sqlError(const db::SqlError &e)
{
    error(QApplication::applicationName(), e.text(), Icon::Error);
}

void Messages::connectionLost(const db::SqlError &e)
{
    // The flag stays set while error() runs a box's nested event loop. A timer that fails on the
    // same lost connection during that time returns here at once instead of stacking a second box.
    // Being function-static, the flag is shared by every caller.
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    error(QStringLiteral("Ошибка"),
          QStringLiteral("Соединение с сервером базы данных потеряно. Программа подключится "
                         "заново при следующем действии; повторите его.\n\n") +
              e.text());
    showing = false;
}

void Messages::failure(const QString &text)
{
    error(QStringLiteral("Ошибка"), text);
}

void Messages::setBackend(Backend *backend)
{
    g_backend = backend;
}

Messages::Backend *Messages::backend()
{
    return g_backend;
}

} // namespace widgets
