/*
 * Builds the worker editor: a name box and three lookup combo boxes for department, position and
 * role, inside a titled group. "Записать" is the default button and "Отмена" rejects. The lookups
 * get no datasets here, and the dialog is fixed to its size hint.
 */
#include "reference/worker_editor.h"

#include "app/program.h"

#include "platform/controls.h"
#include "platform/lookup_combo_box.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm2::TForm2(Program *program, QWidget *parent)
    : platform::Form(parent)
    , m_program(program)
    , m_dm(program->DataModule6)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Работники"));

    Edit1 = platform::makeEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(320);
    // One lambda gives all three lookups the same setup: an object name and a drop-down that shows
    // at most 10 entries before scrolling.
    auto makeLookup = [](const QString &name) {
        auto *lookup = new platform::LookupComboBox;
        lookup->setObjectName(name);
        lookup->setMaxVisibleItems(10);
        return lookup;
    };
    LCB_department = makeLookup(QStringLiteral("LCB_department"));
    LCB_staffpos = makeLookup(QStringLiteral("LCB_staffpos"));
    LCB_roles = makeLookup(QStringLiteral("LCB_roles"));

    QGroupBox *group = platform::makeGroupBox(QStringLiteral("Данные о работнике"));
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("ФИО"), Edit1);
    fields->addRow(QStringLiteral("Подразделение"), LCB_department);
    fields->addRow(QStringLiteral("Должность"), LCB_staffpos);
    // Form layout rows appear top to bottom in the order they are added, so this order is the
    // visible field order.
    fields->addRow(QStringLiteral("Роль"), LCB_roles);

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
    // Sizing after the layout fixes the dialog to the four rows plus the buttons.
    setFixedSize(sizeHint());
}
