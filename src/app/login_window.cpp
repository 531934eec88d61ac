/*
 * Builds the login dialog: a masked code field, enter and cancel buttons, and a single-shot timer
 * that calls the terminate callback. Each activation runs the sheet's version check and puts the
 * build stamp in the caption. Entering maps the trimmed code to a role and starts the sheet's
 * session with it. For an accepted role it applies the restrictions, sets the sheet's shift filter
 * and runs the sheet modally, ending the program when the sheet closes.
 */
#include "app/login_window.h"

#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

LoginWindow::LoginWindow(DailySheetWindow &sheet, core::BuildStamp stamp,
                         std::function<void(core::Role)> restrictTo,
                         std::function<void()> terminate, QWidget *parent)
    : widgets::Form(parent)
    , m_sheet(sheet)
    , m_buildStamp(stamp)
    , m_restrictTo(std::move(restrictTo))
    , m_terminate(std::move(terminate))
{
    setObjectName(QStringLiteral("TForm23"));
    setWindowTitle(QStringLiteral("Авторизация"));
    setModal(false);

    m_codeEdit = new QLineEdit(this);
    m_codeEdit->setObjectName(QStringLiteral("Edit1"));
    m_codeEdit->setEchoMode(QLineEdit::Password);
    // The code shows as stars on every style, not the style's own bullets.
    m_codeEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_codeEdit->setMinimumWidth(220);

    m_enterButton = new QPushButton(QStringLiteral("Вход"), this);
    m_enterButton->setObjectName(QStringLiteral("Button1"));
    m_enterButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button2"));

    m_exitTimer = new QTimer(this);
    m_exitTimer->setObjectName(QStringLiteral("Timer1"));
    // Five seconds, fired once; only startExitCountdown starts it, and nothing here stops it, so
    // the program ends whatever the user does.
    m_exitTimer->setInterval(5000);
    m_exitTimer->setSingleShot(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Код доступа:"), m_codeEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_enterButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The dialog is held at its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_enterButton, &QPushButton::clicked, this, &LoginWindow::logIn);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_exitTimer, &QTimer::timeout, this, [this] { m_terminate(); });
    connect(this, &widgets::Form::activated, this, &LoginWindow::checkVersion);
}

namespace {
constexpr int kTitleBarExtras = 140; // pixels: icon, buttons and margins of a title bar
} // namespace

void LoginWindow::startExitCountdown()
{
    m_exitTimer->start();
}

void LoginWindow::checkVersion()
{
    widgets::guarded([this] { m_sheet.checkVersion(); });
    setWindowTitle(
        QStringLiteral("Авторизация (build: %1.%2)").arg(m_buildStamp.date).arg(m_buildStamp.time));
    // Wide enough for the whole caption beside the title bar's icon and buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarExtras);
}

void LoginWindow::logIn()
{
    using core::Role;
    const QString code = core::trimmedCode(m_codeEdit->text());
    const Role role = core::roleForCode(code);
    // The session begins and the timesheet menu is set even for a rejected code, before the error
    // shows; only full access enables that menu.
    m_sheet.beginSession(role);
    m_sheet.setTimesheetMenuEnabled(role == Role::Full);
    if (role == Role::Rejected) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Введены неверные данные."));
        return;
    }
    m_restrictTo(role);
    m_sheet.setShiftFilter(QStringLiteral("ta"));
    runSession();
}

void LoginWindow::runSession()
{
    hide();
    // exec blocks until the sheet closes; the login window stays hidden meanwhile, then closes,
    // and the program is ended.
    m_sheet.exec();
    close();
    m_terminate();
}

void LoginWindow::reject()
{
    // The login window is the main window: "Отмена", Esc and its close box end the program.
    QDialog::reject();
    // Runs after the dialog's own reject, so the dialog is already closed when the program ends.
    m_terminate();
}
