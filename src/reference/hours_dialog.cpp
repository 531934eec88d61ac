/*
 * Asks, in a modal dialog, for a whole number of hours for the name shown in the label. The OK
 * button accepts only a value above 0.
 */
#include "reference/hours_dialog.h"

#include "app/program.h"
#include "platform/controls.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm132::TForm132(Program &program, QWidget *parent)
    : platform::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form132"));
    setWindowTitle(QStringLiteral("Ввод данных (132)"));

    Label1 = platform::makeLabel({}, true);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(300);
    Edit1 = platform::makeDigitsEdit(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(80);

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0, 1, 2);
    fields->addWidget(platform::makeLabel(QStringLiteral("Отработано (ч.)"), true), 1, 0);
    fields->addWidget(Edit1, 1, 1, Qt::AlignLeft);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Запись"));
    // The default button, so pressing Enter in the edit runs the same check as a click.
    Button1->setDefault(true);
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Fixed to the layout's preferred size once all widgets are in place.
    setFixedSize(sizeHint());
}

std::optional<int> TForm132::ask(const QString &name)
{
    Label1->setText(name);
    // Cleared on every call, so a value from an earlier ask never carries over.
    Edit1->clear();
    // Cancel, closing the window and both error cases all end here with nullopt.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return hours();
}

int TForm132::hours() const
{
    // toInt gives 0 for empty text and for text it cannot read, including a value too long for an
    // int such as "99999999999", which Button1Click then refuses.
    return Edit1->text().toInt();
}

void TForm132::Button1Click()
{
    // Nothing typed ends like 0 hours: told, and closed as cancelled, so the
    // caller never reads hours that were not entered.
    if (Edit1->text().isEmpty()) {
        platform::Messages::error(QStringLiteral("Ошибка"),
                                  QStringLiteral("Не указано количество часов!"));
        reject();
        return;
    }
    // Inputs such as "0" and "000" land here.
    if (hours() <= 0) {
        platform::Messages::error(QStringLiteral("Ошибка"),
                                  QStringLiteral("Значение должно быть больше 0!"));
        reject();
        return;
    }
    accept();
}
