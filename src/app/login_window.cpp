#include "app/login_window.h"

#include "app/program.h"
#include "app/role_restrictions.h"
#include "core/access_codes.h"
#include "db/database.h"
#include "db/sql_error.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

LoginWindow::LoginWindow(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program)
{
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("Авторизация"));
    setModal(false);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    // The code shows as stars on every style, not the style's own bullets.
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Edit1->setMinimumWidth(220);

    Button1 = new QPushButton(QStringLiteral("Вход"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    Timer1->setSingleShot(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Код доступа:"), Edit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
    connect(Timer1, &QTimer::timeout, this, [this] { m_program->terminate(); });
    connect(this, &widgets::Form::activated, this, [this] { FormActivate(); });
}

namespace {
constexpr int kTitleBarExtras = 140; // pixels: icon, buttons and margins of a title bar
} // namespace

void LoginWindow::FormActivate()
{
    widgets::guarded([this] { m_program->Form1->VersionCheck(); });
    const core::BuildStamp stamp = m_program->buildStamp;
    setWindowTitle(QStringLiteral("Авторизация (build: %1.%2)").arg(stamp.date).arg(stamp.time));
    // Wide enough for the whole caption beside the title bar's icon and buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarExtras);
}

void LoginWindow::Button1Click()
{
    using core::Role;
    DailySheetWindow *sheet = m_program->Form1;
    const QString code = core::trimmedCode(Edit1->text());
    sheet->CurSmena = 1;
    const Role role = core::roleForCode(code);
    sheet->UserRole = role;
    sheet->setTimesheetMenuEnabled(role == Role::Full);
    if (role == Role::Rejected) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Введены неверные данные."));
        return;
    }
    app::applyRoleRestrictions(role, *m_program);
    sheet->setShiftFilter(QStringLiteral("ta"));
    runSession();
}

void LoginWindow::runSession()
{
    hide();
    m_program->Form1->exec();
    close();
    m_program->terminate();
}

void LoginWindow::reject()
{
    // The login window is the main window: "Отмена", Esc and its close box end the program.
    QDialog::reject();
    m_program->terminate();
}
