/*
 * Builds the price grid for one operation: three right-aligned numeric columns for the norm, the
 * price and the bonus percent. "Удалить" sits at the left and "Сохранить" is the default at the
 * right. The constructor binds no dataset and wires no button, and the window is fixed to its size
 * hint.
 */
#include "reference/price_grid.h"

#include "app/program.h"

#include "platform/controls.h"
#include "platform/data_grid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm22::TForm22(Program *program, QWidget *parent)
    : platform::Form(parent)
    , m_program(program)
    , m_dm(program->DataModule6)
{
    setObjectName(QStringLiteral("Form22"));
    setWindowTitle(QStringLiteral("Норматив"));

    using platform::column;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1 = new platform::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The column names are norm, price and prize, and prize carries the "Премия, %" heading.
    DBGrid1->setColumns({column(QStringLiteral("norma"), QStringLiteral("Норматив"), right),
                         column(QStringLiteral("price"), QStringLiteral("Цена"), right),
                         column(QStringLiteral("prize"), QStringLiteral("Премия, %"), right)});
    DBGrid1->setTitlesBold(true);
    // The 380 by 260 minimum sets the grid's share of the fixed window size.
    DBGrid1->setMinimumSize(380, 260);

    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Удалить"));
    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Сохранить"));
    Button1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    // The stretch puts the buttons at opposite ends, so "Удалить" is not right next to the default
    // "Сохранить".
    buttons->addStretch();
    buttons->addWidget(Button1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    setFixedSize(sizeHint());
}
