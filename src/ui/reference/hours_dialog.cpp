/*
 * A modal prompt for the whole hours a named person worked. ask shows the name, clears the box and
 * runs the dialog. The write button validates the input through acceptHours. ask returns the hours
 * only when the dialog ends accepted, so cancel, Esc and both refusals all yield nothing.
 */
#include "ui/reference/hours_dialog.h"

#include "ui/widgets/controls.h"
#include "ui/widgets/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

HoursDialog::HoursDialog(QWidget *parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("TForm132"));
    setWindowTitle(QStringLiteral("Ввод данных (132)"));

    m_nameLabel = widgets::makeLabel({}, true);
    m_nameLabel->setObjectName(QStringLiteral("Label1"));
    m_nameLabel->setMinimumWidth(300);
    m_hoursEdit = widgets::makeDigitsEdit(QStringLiteral("Edit1"));
    m_hoursEdit->setMaximumWidth(80);

    auto *fields = new QGridLayout;
    fields->addWidget(m_nameLabel, 0, 0, 1, 2);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Отработано (ч.)"), true), 1, 0);
    fields->addWidget(m_hoursEdit, 1, 1, Qt::AlignLeft);

    m_writeButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Запись"));
    m_writeButton->setDefault(true);
    m_cancelButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_writeButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_writeButton, &QPushButton::clicked, this, [this] { acceptHours(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

std::optional<int> HoursDialog::ask(const QString &name)
{
    m_nameLabel->setText(name);
    m_hoursEdit->clear();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return hours();
}

int HoursDialog::hours() const
{
    // toInt gives 0 for empty or non-numeric text.
    return m_hoursEdit->text().toInt();
}

void HoursDialog::acceptHours()
{
    // Nothing typed ends like 0 hours: told, and closed as cancelled, so the
    // caller never reads hours that were not entered.
    if (m_hoursEdit->text().isEmpty()) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Не указано количество часов!"));
        reject();
        return;
    }
    // "0" parses to 0 and is refused, which closes the dialog as cancelled; "8" is accepted.
    if (hours() <= 0) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Значение должно быть больше 0!"));
        reject();
        return;
    }
    accept();
}
