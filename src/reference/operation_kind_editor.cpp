/*
 * Builds the dialog for one operation kind's name: a single "Операция" row in a titled group, with
 * "Записать" as the default button and "Отмена" wired to reject. Once laid out, the dialog is
 * fixed to its size hint.
 */
#include "reference/operation_kind_editor.h"

#include "app/program.h"

#include "platform/controls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm9::TForm9(Program *program, QWidget *parent)
    : platform::Form(parent)
    , m_program(program)
    , m_dm(program->DataModule6)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Вид операции (9)"));

    Edit1 = platform::makeEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(300);
    QGroupBox *group = platform::makeGroupBox(QStringLiteral("Вид операции"));
    auto *fields = new QFormLayout(group);
    // QFormLayout makes the "Операция" label from the string, so the form keeps no label widget of
    // its own.
    fields->addRow(QStringLiteral("Операция"), Edit1);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Записать"));
    Button1->setDefault(true);
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Sizing comes after the layout is complete, so the hint covers both the group and the button
    // row.
    setFixedSize(sizeHint());
}
