/*
 * Builds the nomenclature group list: a grid over a form-owned dataset of level-2 classifier items
 * sorted by name, with add, change, delete, search and exit controls below it. The constructor
 * sets the dataset's SQL and binds it to the grid but does not open it. "Выход" rejects the
 * dialog, and the window is fixed at kWidth by 480 pixels.
 */
#include "reference/nomenclature_group_list.h"

#include "app/program.h"

#include "platform/controls.h"
#include "platform/data_grid.h"
#include "platform/dataset.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm26::TForm26(Program *program, QWidget *parent)
    : platform::Form(parent)
    , m_program(program)
    , m_dm(program->DataModule6)
{
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("Номенклатура (26)"));

    item = new platform::Dataset(QStringLiteral("item"), this);
    // s_excl is 'V' only when b_excluded equals 1. Any other value, null included, falls to the
    // else branch and gives an empty string, so the centred "Не используется" column marks only
    // excluded groups.
    item->setSql(QStringLiteral(
        "select *, case when b_excluded=1  then 'V' else '' end as s_excl "
        "from cmn_classifier.item where id_level=2 order by s_caption"));

    DBGrid1 = new platform::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(
        {platform::column(QStringLiteral("s_caption"), QStringLiteral("Наименование")),
         platform::column(QStringLiteral("s_excl"), QStringLiteral("Не используется"),
                          Qt::AlignCenter)});
    DBGrid1->setDataset(item);

    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Добавить"));
    Button3 = platform::makeButton(QStringLiteral("Button3"), QStringLiteral("Изменить"));
    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Удалить"));
    Edit1 = platform::makeEdit(QStringLiteral("Edit1"));
    Button4 = platform::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    // Stretch factor 1 lets the search box take all the spare width between the buttons.
    buttons->addWidget(Edit1, 1);
    buttons->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    // The fixed width is kWidth; the header's kPickWidth is the narrower width for the
    // utility-work pick.
    setFixedSize(kWidth, 480);
}
