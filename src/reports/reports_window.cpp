/*
 * Builds the reports window: a product-kind choice, a two-date period, four report buttons, an
 * export button and an exit button stacked vertically. Only the exit button is connected here.
 * showForPeriod fills in both dates and then runs the window modally.
 */
#include "app/program.h"
#include "reports/reports_window.h"

#include "platform/controls.h"
#include "platform/radio_group.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm18::TForm18(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form18"));
    setWindowTitle(QStringLiteral("Отчеты (8)"));

    RadioGroup1 = new platform::RadioGroup(
        QStringLiteral("Вид продукции"),
        {QStringLiteral("Все"), QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")});
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // The window starts on "Все", index 0.
    RadioGroup1->setItemIndex(0);

    DTPicker1 = platform::makeDatePicker(QStringLiteral("DTPicker1"));
    DTPicker2 = platform::makeDatePicker(QStringLiteral("DTPicker2"));
    QGroupBox *period = platform::makeGroupBox(QStringLiteral("Период отбора"));
    auto *dates = new QHBoxLayout(period);
    dates->addWidget(platform::makeLabel(QStringLiteral("с")));
    dates->addWidget(DTPicker1, 1);
    dates->addWidget(platform::makeLabel(QStringLiteral("по")));
    dates->addWidget(DTPicker2, 1);

    Button4 = platform::makeButton(QStringLiteral("Button4"), QStringLiteral("Отчет по рабочим"));
    Button2 = platform::makeButton(QStringLiteral("Button2"),
                                   QStringLiteral("Отчет по продукции"));
    Button1 = platform::makeButton(QStringLiteral("Button1"),
                                   QStringLiteral("Детальный отчет по рабочим"));
    Button3 = platform::makeButton(QStringLiteral("Button3"),
                                   QStringLiteral("Детальный отчет по продукции"));
    // The export caption starts at "0 из 0" before any rows are written.
    Button6 = platform::makeButton(QStringLiteral("Button6"), QStringLiteral("Excel (0 из 0)"));
    Button5 = platform::makeButton(QStringLiteral("Button5"), QStringLiteral("Выход"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(period);
    layout->addWidget(Button4);
    layout->addWidget(Button2);
    layout->addWidget(Button1);
    layout->addWidget(Button3);
    layout->addWidget(Button6);
    layout->addSpacing(16);
    layout->addWidget(Button5);

    // Exit rejects the dialog, which ends the exec in showForPeriod.
    connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
    // The size is fixed to the layout's preferred size, widened to at least 320 px; the height
    // follows the contents.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void TForm18::showForPeriod(const QDate &from, const QDate &to)
{
    // The dates must be set before exec, which blocks until the window closes; `to` is the day
    // after the period, not its last day.
    DTPicker1->setDate(from);
    DTPicker2->setDate(to);
    exec();
}
