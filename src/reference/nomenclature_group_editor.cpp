/*
 * Builds the dialog that edits one nomenclature group: a name box and a "Не используется" check
 * box inside a titled group, with "Записать" and "Выход" beneath. Only "Выход" is wired here, and
 * it rejects the dialog. The size is then fixed to what the layout asks for.
 */
#include "reference/nomenclature_group_editor.h"

#include "app/program.h"

#include "platform/controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm29::TForm29(Program *program, QWidget *parent)
    : platform::Form(parent)
    , m_program(program)
    , m_dm(program->DataModule6)
{
    setObjectName(QStringLiteral("Form29"));
    setWindowTitle(QStringLiteral("Ведение групп (29)"));

    Edit1 = platform::makeEdit(QStringLiteral("Edit1"));
    // Tab skips the name box, as designed.
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setMinimumWidth(340);
    CheckBox1 = platform::makeCheckBox(QStringLiteral("CheckBox1"),
                                       QStringLiteral("Не используется"));

    QGroupBox *group = platform::makeGroupBox(QStringLiteral("Номенклатурная группа"));
    auto *fields = new QGridLayout(group);
    fields->addWidget(platform::makeLabel(QStringLiteral("Наименование")), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(CheckBox1, 1, 1);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Записать"));
    // Being the default button, "Записать" is what Enter presses anywhere in the dialog.
    Button1->setDefault(true);
    Button6 = platform::makeButton(QStringLiteral("Button6"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button6);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
    // This runs after every widget is in the layout, so the hint covers the group and the buttons;
    // the user cannot resize the dialog afterwards.
    setFixedSize(sizeHint());
}
