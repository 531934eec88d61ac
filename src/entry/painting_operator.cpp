/*
 * Builds the dialog that sets the shares of a painting operator or a helper worker: a worker box
 * with its picker, two read-only totals, a grid of the worker's painting_temp rows, and add,
 * delete, save and exit buttons. Both datasets read accounts_dep.painting_temp for the worker
 * bound as p_id: painting_temp gives one line per row and painting_temp_sum one summed line.
 * showForShare sets the title, filters the chooser's dataset or turns its filtering off, sets
 * ShareFactor and clears the worker, then runs the dialog modally.
 */
#include "app/data_module.h"
#include "app/program.h"
#include "entry/painting_operator.h"

#include "entry/operation_chooser.h"
#include "platform/controls.h"
#include "platform/data_grid.h"
#include "platform/dataset.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm33::TForm33(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Оператор покраски"));

    painting_temp = m_dm->dataset(QStringLiteral("painting_temp"), this);
    // The returned f_count is the stored f_count times f_time cast to t_money, so a row with 3 and
    // 2.5 shows 7.50 under "Сумма (р.)". The joins to izdel, oper and vid_oper supply the mark and
    // the operation kind the grid shows.
    painting_temp->setSql(QStringLiteral(
        "SELECT id_p, id_i, pt.id, id_o, i.marka, vo.vid, pt.color, pt.f_time, "
        "(pt.f_count*pt.f_time)::t_money f_count\n"
        "FROM accounts_dep.painting_temp pt,accounts_dep.person p, accounts_dep.izdel i,"
        "accounts_dep.oper o,accounts_dep.vid_oper vo\n"
        "where p.id=pt.id_p and pt.id_p =:p_id and pt.id_i=i.id and pt.id_o=o.id "
        "and o.vid=vo.id;"));
    painting_temp_sum = m_dm->dataset(QStringLiteral("painting_temp_sum"), this);
    // Uses the same joins and filter as painting_temp but is grouped by pt.id_p with one worker
    // bound, so it returns at most one line: the summed f_count*f_time and the summed f_time.
    painting_temp_sum->setSql(QStringLiteral(
        "SELECT pt.id_p, sum(pt.f_count*pt.f_time)::t_money f_count,"
        "sum(pt.f_time)::t_money f_time\n"
        "FROM accounts_dep.painting_temp pt,accounts_dep.person p, accounts_dep.izdel i,"
        "accounts_dep.oper o,accounts_dep.vid_oper vo\n"
        "where p.id=pt.id_p and pt.id_p =:p_id and pt.id_i=i.id and pt.id_o=o.id "
        "and o.vid=vo.id group by pt.id_p;"));

    Edit1 = platform::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    Button3 = platform::makePickerButton(QStringLiteral("Button3"));
    DBEdit1 = platform::makeReadOnlyEdit(QStringLiteral("DBEdit1"));
    DBEdit2 = platform::makeReadOnlyEdit(QStringLiteral("DBEdit2"));

    GroupBox1 = platform::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *fields = new QGridLayout(GroupBox1);
    fields->addWidget(platform::makeLabel(QStringLiteral("ФИО")), 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 3);
    fields->addWidget(Button3, 0, 4);
    fields->addWidget(platform::makeLabel(QStringLiteral("Сумма (р.)")), 1, 0);
    fields->addWidget(DBEdit1, 1, 1);
    fields->addWidget(platform::makeLabel(QStringLiteral("Время (ч.)")), 1, 2);
    fields->addWidget(DBEdit2, 1, 3);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1 = new platform::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(
        {platform::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
         platform::column(QStringLiteral("vid"), QStringLiteral("Операция")),
         platform::column(QStringLiteral("color"), QStringLiteral("Цвет"), right),
         platform::column(QStringLiteral("f_time"), QStringLiteral("Время (ч.)"),
                          Qt::AlignCenter),
         platform::column(QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"), right)});
    // Only painting_temp feeds the grid; this constructor binds no widget to painting_temp_sum.
    DBGrid1->setDataset(painting_temp);
    DBGrid1->setMinimumSize(520, 260);

    Button5 = platform::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    Button7 = platform::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    auto *side = new QVBoxLayout;
    side->addWidget(Button5);
    side->addWidget(Button7);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(side);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Сохранить"));
    Button1->setDefault(true);
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void TForm33::showForShare(Mode mode)
{
    const bool painting = mode == Painting;
    setWindowTitle(painting ? QStringLiteral("Оператор покраски")
                            : QStringLiteral("Подсобный рабочий"));
    // The filter is set on Form134's own dataset, so it stays in force there until a later
    // showForShare in the other mode turns filtering off.
    platform::Dataset *operations = m_program->Form134->painting;
    if (painting)
        operations->setFilter(QStringLiteral("v_id=2 or v_id=3"));
    else
        operations->setFiltered(false);
    ShareFactor = painting ? 1.2 : 0.7;
    Edit1->clear();
    // Both datasets are closed and p_id is reset to 0, together with the worker box and WorkerId,
    // so nothing from the previous worker shows until the dataset is opened again for a new
    // choice.
    painting_temp->close();
    painting_temp_sum->close();
    painting_temp->setParam(QStringLiteral("p_id"), 0);
    WorkerId = 0;
    exec();
}
