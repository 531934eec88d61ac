/*
 * Runs the whole program in this process against the TestDatabase member, counting terminations
 * instead of letting the program end. login drives the login window and, for accepted codes,
 * installs a one-shot modal handler that checks for the daily sheet, runs the caller's code and
 * rejects the dialog. activateSheet sets up the sheet's session state directly, without showing
 * it.
 */
#include "support/test_program.h"

#include "core/access_codes.h"
#include "support/modal_driver.h"
#include "support/pages_reports.h"
#include "support/window_lookup.h"
#include "ui/sheet/daily_sheet_window.h"

#include <QLineEdit>
#include <QPushButton>

TestProgram::TestProgram(core::BuildStamp stamp) : program(std::make_unique<Program>(stamp))
{
    program->onTerminate = [this] { ++terminations; };
    if (!program->startWithConnection(db.connectionString()))
        qFatal("the program could not connect to the test database");
}

TestProgram::~TestProgram()
{
    program.reset();
}

bool TestProgram::login(const QString &code, std::function<void()> inSession)
{
    const LoginPage login;
    login.code()->setText(code);
    bool shown = false;
    // Only a code that opens a session shows the sheet; nothing waits otherwise.
    const bool expectSheet = core::roleForCode(core::trimmedCode(code)) != core::Role::Rejected;
    if (expectSheet) {
        // shown is captured by reference, which is valid because the handler runs inside click()
        // below. Rejecting the dialog lets click() return.
        onNextModal([this, inSession, &shown](QDialog *dialog) {
            shown = dialog == findWindow("TForm1");
            if (shown && inSession)
                inSession();
            dialog->reject();
        });
    }
    login.enter()->click();
    return shown;
}

void TestProgram::activateSheet(const QString &code)
{
    auto *sheet = findWindow<DailySheetWindow>("TForm1");
    sheet->beginSession(core::roleForCode(code));
    sheet->setShiftFilter(QStringLiteral("ta"));
    emit sheet->activated();
}
