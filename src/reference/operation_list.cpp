/*
 * Builds the operations price list: a grid showing each operation's mark, nomenclature group,
 * operation kind, lowest price, product kind and norm, plus three untitled id columns. Below it
 * sit add, change, delete, Excel export, a price toggle, search and exit. The constructor only
 * defines the columns and widgets; it binds no dataset to the grid. "Выход" rejects the dialog and
 * the window is fixed to its size hint.
 */
#include "reference/operation_list.h"

#include "app/program.h"

#include "platform/controls.h"
#include "platform/data_grid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm4::TForm4(Program *program, QWidget *parent)
    : platform::Form(parent)
    , m_program(program)
    , m_dm(program->DataModule6)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Цены (4)"));

    using platform::column;
    DBGrid1 = new platform::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // This left alignment is used only by the untitled columns flagged false, which carry the
    // operation's id, i_id and oper_vid in the grid without a heading.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The price and norm columns are right-aligned so their digits line up; the text columns keep
    // the default alignment.
    DBGrid1->setColumns({column(QStringLiteral("MARKA"), QStringLiteral("Марка")),
                         column(QStringLiteral("s_caption"), QStringLiteral("Ном. гр. ")),
                         column(QStringLiteral("VID"), QStringLiteral("Опреция")),
                         column(QStringLiteral("cena"), QStringLiteral("Цена (min)"),
                                Qt::AlignRight | Qt::AlignVCenter),
                         column(QStringLiteral("nmn"), QStringLiteral("Вид")),
                         column(QStringLiteral("id"), QString(), left, false),
                         column(QStringLiteral("i_id"), QString(), left, false),
                         column(QStringLiteral("oper_vid"), QString(), left, false),
                         column(QStringLiteral("norma"), QStringLiteral("Нормы (шт.)"),
                                Qt::AlignRight | Qt::AlignVCenter)});
    DBGrid1->setTitlesBold(true);
    // The grid's minimum of 760 by 460 feeds into the size hint, so the fixed window is at least
    // that large.
    DBGrid1->setMinimumSize(760, 460);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Изменить"));
    Button3 = platform::makeButton(QStringLiteral("Button3"), QStringLiteral("Удалить"));
    Button5 = platform::makeButton(QStringLiteral("Button5"), QStringLiteral("Excel"));
    // "Цены" starts checked; per the header, a double click then opens the price rows.
    CheckBox1 = platform::makeCheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Цены"), true);
    Edit1 = platform::makeEdit(QStringLiteral("Edit1"));
    Button4 = platform::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Button5);
    buttons->addWidget(CheckBox1);
    // Stretch factor 1 gives the search box all the spare width in the button row.
    buttons->addWidget(Edit1, 1);
    buttons->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}
