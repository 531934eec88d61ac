/*
 * Sets up the application and hands control to the program: it starts with the command-line
 * arguments after the program name, shows the login, then runs the event loop. A standard
 * exception shows an error message and exits with 1.
 */
#include "app/application_setup.h"
#include "app/login_window.h"
#include "app/program.h"
#include "ui/widgets/messages.h"

#include <QApplication>

#include <exception>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tabel"));
    // Closing the last window does not end the event loop, so the application quits only when told
    // to.
    QApplication::setQuitOnLastWindowClosed(false);
    app::setUpApplication(application);

    try {
        Program program;
        if (!program.start(QApplication::arguments().mid(1)))
            return 1;
        program.showLogin();
        if (program.terminated())
            return 1;
        return QApplication::exec();
    } catch (const std::exception &e) {
        widgets::Messages::error(QStringLiteral("Ошибка"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
