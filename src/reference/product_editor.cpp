/*
 * Builds the product editor: a mark box, a "Расценка" box and a nomenclature group lookup in a
 * form layout, with "Записать" as the default and "Отмена" rejecting. The lookup gets no items or
 * dataset here. The dialog is fixed to its size hint.
 */
#include "reference/product_editor.h"

#include "app/program.h"

#include "platform/controls.h"
#include "platform/lookup_combo_box.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm7::TForm7(Program *program, QWidget *parent)
    : platform::Form(parent)
    , m_program(program)
    , m_dm(program->DataModule6)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Изделие (7)"));

    Edit1 = platform::makeEdit(QStringLiteral("Edit1"));
    // The mark box is at least 300 pixels wide.
    Edit1->setMinimumWidth(300);
    Edit2 = platform::makeEdit(QStringLiteral("Edit2"));
    // "Расценка" is capped at 90 pixels, so the form layout does not stretch it to the mark's
    // width.
    Edit2->setMaximumWidth(90);
    cb_item = new platform::LookupComboBox;
    cb_item->setObjectName(QStringLiteral("cb_item"));

    QGroupBox *group = platform::makeGroupBox(QStringLiteral("Данные об изделии"));
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("Марка"), Edit1);
    fields->addRow(QStringLiteral("Расценка"), Edit2);
    // The form layout builds each row's label from its string, so no label widgets are kept.
    fields->addRow(QStringLiteral("Номенклатурная группа"), cb_item);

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
    // Sizing after the layout makes the fixed size fit all three rows and the buttons.
    setFixedSize(sizeHint());
}
