#include "ui/reference/nomenclature_group_list_dialog.h"

#include "app/program.h"
#include "db/dataset.h"
#include "db/nomenclature_group_store.h"
#include "ui/reference/nomenclature_group_editor_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NomenclatureGroupListDialog::NomenclatureGroupListDialog(Program &program, QWidget *parent)
    : reference::ReferenceList(parent), m_program(&program), m_store(program.nomenclatureGroupStore)
{
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("Номенклатура (26)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    item = m_store->makeGroupList(this);

    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(
        {widgets::column(QStringLiteral("s_caption"), QStringLiteral("Наименование")),
         widgets::column(QStringLiteral("s_excl"), QStringLiteral("Не используется"),
                         Qt::AlignCenter)});

    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Добавить"));
    Button3 = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Изменить"));
    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Удалить"));
    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    Button4 = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    buttons->addWidget(Edit1, 1);
    buttons->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    // Prefix search; every key but typing stays out of the box.
    setUpList(DBGrid1, item, Edit1,
              {QStringLiteral("s_caption"), reference::SearchMatch::Prefix,
               reference::SearchKeys::TypingOnly},
              Button2, Button3, Button1);

    using widgets::guard;
    connect(Button2, &QPushButton::clicked, this, guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(DBGrid1, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { Button3Click(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(kWidth, 480);
}

void NomenclatureGroupListDialog::showForMaintenance()
{
    prepareMaintenance();
    item->open();
    exec();
    item->close();
}

std::optional<PickedGroup> NomenclatureGroupListDialog::pick()
{
    m_picked.reset();
    Tag = ForHourWork;
    item->setFilter(QStringLiteral("b_excluded=0"));
    item->setFiltered(true);
    Button3->setText(QStringLiteral("Выбрать"));
    Button1->setVisible(false);
    Button2->setVisible(false);
    DBGrid1->setColumnShown(QStringLiteral("s_excl"), false);
    setFixedWidth(kPickWidth);
    item->open();
    exec();
    Button1->setVisible(true);
    Button2->setVisible(true);
    item->close();
    DBGrid1->setColumnShown(QStringLiteral("s_excl"), true);
    setFixedWidth(kWidth);
    item->setFiltered(false);
    return m_picked;
}

void NomenclatureGroupListDialog::Button2Click()
{
    const int rec = currentRecNo();
    NomenclatureGroupEditorDialog *editor = m_program->Form29;
    editor->Edit1->clear();
    editor->Tag = reference::NewEntry;
    editor->exec();
    goBackTo(rec);
}

void NomenclatureGroupListDialog::Button3Click()
{
    if (item->isEmpty())
        return;
    const int rec = currentRecNo();
    if (Tag == reference::kMaintenance) {
        NomenclatureGroupEditorDialog *editor = m_program->Form29;
        editor->Tag = reference::ChangeEntry;
        editor->Edit1->setText(item->text(QStringLiteral("s_caption")).trimmed());
        editor->CheckBox1->setChecked(item->integer(QStringLiteral("b_excluded")) != 0);
        editor->exec();
    } else if (Tag == ForHourWork) {
        // As stored, untrimmed.
        m_picked = PickedGroup{item->integer(QStringLiteral("id")),
                               item->field(QStringLiteral("s_caption")).toString()};
        accept();
    }
    goBackTo(rec);
}

void NomenclatureGroupListDialog::Button1Click()
{
    if (item->isEmpty())
        return;
    const int id = item->integer(QStringLiteral("id"));
    const db::GroupUsage usage = m_store->usage(id);
    if (usage.goods > 0) {
        widgets::Messages::error(QStringLiteral("Удаление"),
                                 QStringLiteral("В номенклатурной группе есть изделия."));
        return;
    }
    if (usage.hourRows > 0 || usage.records > 0) {
        widgets::Messages::error(QStringLiteral("Удаление"),
                                 QStringLiteral("В номенклатурной группе есть операции."));
        return;
    }
    if (widgets::Messages::question(QStringLiteral("Удаление"),
                                    QStringLiteral("Удалить позицию из списка?"))) {
        m_store->remove(id);
    }
    reopenAt(currentRecNo());
}
