/*
 * Lays out the day's list of utility-work and average-piece-rate rows: an eight-column grid
 * running from worker and group to the holiday and night marks, and a button row that also holds
 * the date picker and the holiday checkbox. The grid gets its columns here but no dataset. Only
 * the exit button is connected in the constructor; it rejects the dialog. showForDay puts the date
 * in the picker and then runs the dialog modally.
 */
#include "app/program.h"
#include "entry/hour_work_list.h"

#include "platform/controls.h"
#include "platform/data_grid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm25::TForm25(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("Хоз. работы (25)"));

    using platform::column;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1 = new platform::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Each column names a dataset field by name; price, cnt and summ are right-aligned and the two
    // flag columns s_holiday and s_night are centred.
    DBGrid1->setColumns({column(QStringLiteral("fio"), QStringLiteral("ФИО")),
                         column(QStringLiteral("s_caption"), QStringLiteral("Номенклатура")),
                         column(QStringLiteral("vid"), QStringLiteral("Работа")),
                         column(QStringLiteral("price"), QStringLiteral("Цена"), right),
                         column(QStringLiteral("cnt"), QStringLiteral("Кол-во"), right),
                         column(QStringLiteral("summ"), QStringLiteral("Итого"), right),
                         column(QStringLiteral("s_holiday"), QStringLiteral("Вых."),
                                Qt::AlignCenter),
                         column(QStringLiteral("s_night"), QStringLiteral("Ноч."),
                                Qt::AlignCenter)});
    DBGrid1->setMinimumSize(820, 400);

    Button5 = platform::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    Button6 = platform::makeButton(QStringLiteral("Button6"), QStringLiteral("Изменить"));
    Button7 = platform::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    Button1 = platform::makeButton(QStringLiteral("Button1"),
                                   QStringLiteral("Расчитать ср.сд."));
    DTPcker1 = platform::makeDatePicker(QStringLiteral("DTPcker1"));
    CBox1 = platform::makeCheckBox(QStringLiteral("CBox1"), QStringLiteral("Выходной"));
    Button8 = platform::makeButton(QStringLiteral("Button8"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button5);
    buttons->addWidget(Button6);
    buttons->addWidget(Button7);
    buttons->addWidget(Button1);
    buttons->addWidget(DTPcker1);
    buttons->addWidget(CBox1);
    buttons->addStretch();
    buttons->addWidget(Button8);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    connect(Button8, &QPushButton::clicked, this, &QDialog::reject);
    // The size is frozen at the layout's size hint, so the grid stays at no less than its 820 by
    // 400 minimum and the dialog cannot be stretched.
    setFixedSize(sizeHint());
}

void TForm25::showForDay(const QDate &date)
{
    // The date is set before exec(), because exec() blocks in the modal loop; showForDay returns
    // only after the dialog has closed.
    DTPcker1->setDate(date);
    exec();
}
