#pragma once

#include "core/access_codes.h"
#include "core/build_stamp.h"
#include "ui/widgets/form.h"

#include <functional>

class DailySheetWindow;
class QLineEdit;
class QPushButton;
class QTimer;

// Login window: takes the access code and runs the session in the daily sheet.
class LoginWindow : public widgets::Form
{
    Q_OBJECT

public:
    // `restrictTo` switches off what a role may not use in the windows;
    // `terminate` ends the program.
    LoginWindow(DailySheetWindow &sheet, core::BuildStamp stamp,
                std::function<void(core::Role)> restrictTo, std::function<void()> terminate,
                QWidget *parent = nullptr);

    // Ends the program 5 s from now, whatever the user does meanwhile.
    void startExitCountdown();

protected:
    void reject() override;

private slots:
    // "Вход": the code's role, then the session.
    void logIn();
    // Each showing: the version check and the build stamp in the caption.
    void checkVersion();

private:
    void runSession();

    DailySheetWindow &m_sheet;
    core::BuildStamp m_buildStamp;
    std::function<void(core::Role)> m_restrictTo;
    std::function<void()> m_terminate;

    QLineEdit *m_codeEdit;
    QPushButton *m_enterButton;
    QPushButton *m_cancelButton;
    QTimer *m_exitTimer;
};
