#include "reference/operation_editor.h"

#include "app/program.h"

#include "platform/controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm10::TForm10(Program *program, QWidget *parent)
    : platform::Form(parent)
    , m_program(program)
    , m_dm(program->DataModule6)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Цена операции (10)"));

    Edit1 = platform::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(300);
    Button3 = platform::makePickerButton(QStringLiteral("Button3"));
    Edit2 = platform::makeReadOnlyEdit(QStringLiteral("Edit2"));
    Button4 = platform::makePickerButton(QStringLiteral("Button4"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")});
    ComboBox1->setCurrentIndex(0);

    QGroupBox *group = platform::makeGroupBox(QStringLiteral("Цена операции"));
    auto *fields = new QGridLayout(group);
    fields->addWidget(platform::makeLabel(QStringLiteral("Марка изделия")), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Button3, 0, 2);
    fields->addWidget(platform::makeLabel(QStringLiteral("Операция")), 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Button4, 1, 2);
    fields->addWidget(platform::makeLabel(QStringLiteral("Вид")), 2, 0);
    fields->addWidget(ComboBox1, 2, 1);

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
    setFixedSize(sizeHint());
}
