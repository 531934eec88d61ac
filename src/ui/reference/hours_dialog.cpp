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
    setObjectName(QStringLiteral("Form132"));
    setWindowTitle(QStringLiteral("Ввод данных (132)"));

    Label1 = widgets::makeLabel({}, true);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(300);
    Edit1 = widgets::makeDigitsEdit(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(80);

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0, 1, 2);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Отработано (ч.)"), true), 1, 0);
    fields->addWidget(Edit1, 1, 1, Qt::AlignLeft);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Запись"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

std::optional<int> HoursDialog::ask(const QString &name)
{
    Label1->setText(name);
    Edit1->clear();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return hours();
}

int HoursDialog::hours() const
{
    return Edit1->text().toInt();
}

void HoursDialog::Button1Click()
{
    // Nothing typed ends like 0 hours: told, and closed as cancelled, so the
    // caller never reads hours that were not entered.
    if (Edit1->text().isEmpty()) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Не указано количество часов!"));
        reject();
        return;
    }
    if (hours() <= 0) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Значение должно быть больше 0!"));
        reject();
        return;
    }
    accept();
}
