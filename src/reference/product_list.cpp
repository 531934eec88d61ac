/*
 * Builds the product list: a grid of mark, nomenclature group and "Коробки" (shown from the massa
 * field), a search box below it, and add, change, delete and exit buttons. "Добавить" is the
 * default button, "Выход" rejects, and the window is fixed to its size hint.
 */
#include "reference/product_list.h"

#include "app/program.h"

#include "platform/controls.h"
#include "platform/data_grid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm3::TForm3(Program *program, QWidget *parent)
    : platform::Form(parent)
    , m_program(program)
    , m_dm(program->DataModule6)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Изделия (3)"));

    DBGrid1 = new platform::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(
        {platform::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
         platform::column(QStringLiteral("nom"), QStringLiteral("Номенклатурная группа")),
         platform::column(QStringLiteral("massa"), QStringLiteral("Коробки"))});
    // The 600 by 420 minimum is what mainly sets the fixed window size.
    DBGrid1->setMinimumSize(600, 420);

    Edit1 = platform::makeEdit(QStringLiteral("Edit1"));
    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Добавить"));
    // Enter presses "Добавить".
    Button1->setDefault(true);
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Изменить"));
    Button3 = platform::makeButton(QStringLiteral("Button3"), QStringLiteral("Удалить"));
    Button4 = platform::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    // The stretch pushes "Выход" to the right edge, away from the editing buttons.
    buttons->addStretch();
    buttons->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    // Here the search box gets its own full-width row under the grid instead of sitting in the
    // button row.
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}
