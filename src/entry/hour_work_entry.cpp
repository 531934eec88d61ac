/*
 * Builds the entry dialog for one utility-work or average-piece-rate row. The worker and group
 * boxes are read-only, each with a picker button beside it. The kind combo, the hours box, the
 * price box and the sum box share one line, and the night checkbox sits below them. The only
 * connection made here is the exit button, which rejects the dialog. The size is fixed to the
 * layout's size hint once every widget is placed.
 */
#include "app/program.h"
#include "entry/hour_work_entry.h"

#include "platform/controls.h"
#include "platform/lookup_combo_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm24::TForm24(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("Хоз. работы/среднесдельная (24)"));

    Edit1 = platform::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Button3 = platform::makePickerButton(QStringLiteral("Button3"));
    Edit2 = platform::makeReadOnlyEdit(QStringLiteral("Edit2"));
    Button4 = platform::makePickerButton(QStringLiteral("Button4"));
    cb_type_work = new platform::LookupComboBox;
    cb_type_work->setObjectName(QStringLiteral("cb_type_work"));
    cb_type_work->setMinimumWidth(200);
    Edit6 = platform::makeDigitsEdit(QStringLiteral("Edit6"), QStringLiteral("0"));
    Edit6->setMaximumWidth(60);
    DBEdit1 = platform::makeReadOnlyEdit(QStringLiteral("DBEdit1"));
    // Disabled on top of read-only, so the price and sum are shown greyed and cannot take focus or
    // be selected; DBEdit2 below is set up the same way.
    DBEdit1->setEnabled(false);
    DBEdit1->setMaximumWidth(90);
    DBEdit2 = platform::makeReadOnlyEdit(QStringLiteral("DBEdit2"));
    DBEdit2->setEnabled(false);
    DBEdit2->setMaximumWidth(90);
    CBox1 = platform::makeCheckBox(QStringLiteral("CBox1"), QStringLiteral("Ночные"));

    GroupBox1 = platform::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *fields = new QGridLayout(GroupBox1);
    fields->addWidget(platform::makeLabel(QStringLiteral("ФИО")), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Button3, 0, 2);
    fields->addWidget(platform::makeLabel(QStringLiteral("Номенклатура")), 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Button4, 1, 2);
    auto *kind = new QHBoxLayout;
    kind->addWidget(cb_type_work);
    kind->addWidget(Edit6);
    kind->addWidget(platform::makeLabel(QStringLiteral("ч.    Цена")));
    kind->addWidget(DBEdit1);
    kind->addWidget(platform::makeLabel(QStringLiteral("р.    Сумма")));
    kind->addWidget(DBEdit2);
    // The kind line spans all three grid columns of row 2, under the label, box and button columns
    // of the two rows above it.
    fields->addLayout(kind, 2, 0, 1, 3);
    fields->addWidget(CBox1, 3, 0, 1, 3);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Записать"));
    Button1->setDefault(true);
    Button6 = platform::makeButton(QStringLiteral("Button6"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button6);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
    // Fixing the size to sizeHint() freezes the dialog at its laid-out size, so the user cannot
    // resize it and widgets added to it later would not enlarge it.
    setFixedSize(sizeHint());
}
