/*
 * Lists nomenclature groups from a dataset the store makes, for two kinds of showing that share
 * one dialog. showForMaintenance opens the list so groups can be added, changed and removed
 * through the editor dialog and the store. pick sets the tag to PickForHourWork, keeps only groups
 * in use, hides add, remove and the mark column, and narrows the window. After exec it puts all of
 * these back. changeOrPickGroup acts on the tag: in maintenance it opens the editor, and in pick
 * mode it stores the row in m_picked and accepts. After every write the dataset is closed and
 * reopened, and the earlier record number is restored.
 */
#include "ui/reference/nomenclature_group_list_dialog.h"

#include "db/dataset.h"
#include "db/nomenclature_group_store.h"
#include "ui/reference/nomenclature_group_editor_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/messages.h"

#include <QLineEdit>
#include <QPushButton>

NomenclatureGroupListDialog::NomenclatureGroupListDialog(db::NomenclatureGroupStore &store,
                                                         NomenclatureGroupEditorDialog &editor,
                                                         QWidget *parent)
    : reference::ReferenceList(parent)
    , m_store(&store)
    , m_editor(&editor)
    , m_groups(store.makeGroupList(this))
{
    setObjectName(QStringLiteral("TForm26"));
    setWindowTitle(QStringLiteral("Номенклатура (26)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Prefix search; every key but typing stays out of the box.
    buildList(m_groups,
              {QStringLiteral("s_caption"), reference::SearchMatch::Prefix,
               reference::SearchKeys::TypingOnly},
              {.addName = QStringLiteral("Button2"),
               .changeName = QStringLiteral("Button3"),
               .removeName = QStringLiteral("Button1"),
               .searchPlace = reference::SearchPlace::StretchedBeforeExit,
               .addIsDefault = false},
              {[this] { addGroup(); }, [this] { changeOrPickGroup(); }, [this] { removeGroup(); }});
    // Columns are bound by field name; the s_excl column is the one pick hides and shows again.
    grid()->setColumns(
        {widgets::column(QStringLiteral("s_caption"), QStringLiteral("Наименование")),
         widgets::column(QStringLiteral("s_excl"), QStringLiteral("Не используется"),
                         Qt::AlignCenter)});
    setFixedSize(kWidth, 480);
}

void NomenclatureGroupListDialog::showForMaintenance()
{
    prepareMaintenance();
    m_groups->open();
    exec();
    m_groups->close();
}

std::optional<PickedGroup> NomenclatureGroupListDialog::pick()
{
    // Cleared so that a pick left without choosing returns nothing rather than the previous
    // showing's group.
    m_picked.reset();
    setTag(int(Mode::PickForHourWork));
    // The filter is switched while the dataset is closed and switched off only after it is closed
    // again, so the open below reads just the groups in use.
    db::NomenclatureGroupStore::keepIncluded(*m_groups, true);
    changeButton()->setText(QStringLiteral("Выбрать"));
    removeButton()->setVisible(false);
    addButton()->setVisible(false);
    grid()->setColumnShown(QStringLiteral("s_excl"), false);
    setFixedWidth(kPickWidth);
    m_groups->open();
    exec();
    removeButton()->setVisible(true);
    addButton()->setVisible(true);
    m_groups->close();
    grid()->setColumnShown(QStringLiteral("s_excl"), true);
    setFixedWidth(kWidth);
    db::NomenclatureGroupStore::keepIncluded(*m_groups, false);
    return m_picked;
}

void NomenclatureGroupListDialog::addGroup()
{
    // Reopening moves the current row, so the record number is kept. For example, when row 5 is
    // current before adding, goBackTo(5) returns to it, whether or not anything was written.
    const int rec = currentRecNo();
    if (m_editor->showForNew()) {
        m_groups->close();
        m_groups->open();
    }
    goBackTo(rec);
}

void NomenclatureGroupListDialog::changeOrPickGroup()
{
    // On an empty list there is no row to change or pick, so the button does nothing.
    if (m_groups->isEmpty())
        return;
    const int rec = currentRecNo();
    if (tag() == int(Mode::Maintenance)) {
        // The editor gets the trimmed name; a non-zero b_excluded ticks the not-in-use box.
        if (m_editor->showForChange(m_groups->integer(QStringLiteral("id")),
                                    m_groups->text(QStringLiteral("s_caption")).trimmed(),
                                    m_groups->integer(QStringLiteral("b_excluded")) != 0)) {
            m_groups->close();
            m_groups->open();
        }
    } else if (tag() == int(Mode::PickForHourWork)) {
        // As stored, untrimmed.
        m_picked = PickedGroup{m_groups->integer(QStringLiteral("id")),
                               m_groups->field(QStringLiteral("s_caption")).toString()};
        accept();
    }
    goBackTo(rec);
}

void NomenclatureGroupListDialog::removeGroup()
{
    if (m_groups->isEmpty())
        return;
    const int id = m_groups->integer(QStringLiteral("id"));
    // The goods count is checked first, so a group with both goods and operations reports goods.
    // With goods 0 and hourRows 2, the operations message is shown.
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
    // Reread whether or not the question was confirmed, staying at the same record number.
    reopenAt(currentRecNo());
}
