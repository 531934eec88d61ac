/*
 * Lists operation kinds from the store's dataset, either for maintenance from the menu or to pick
 * a kind for the operation editor. The tag tells the two apart: changeOrPickKind opens the editor
 * in maintenance and otherwise stores the row in m_picked and accepts. Reserved kinds, recognised
 * by their ID, cannot be changed, picked or removed. After any write, reopenList rereads the
 * kinds.
 */
#include "ui/reference/operation_kind_list_dialog.h"

#include "db/dataset.h"
#include "db/operation_kind_store.h"
#include "ui/reference/operation_kind_editor_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/messages.h"

#include <QLineEdit>
#include <QPushButton>

OperationKindListDialog::OperationKindListDialog(db::OperationKindStore &store,
                                                 OperationKindEditorDialog &editor, QWidget *parent)
    : reference::ReferenceList(parent)
    , m_store(&store)
    , m_editor(&editor)
    , m_kinds(m_store->kinds())
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Виды операций (8)"));

    // Names are searched by their beginning; besides typing, every key is
    // swallowed (Delete, Home, End and the side arrows do nothing here).
    buildList(
        m_kinds,
        {QStringLiteral("vid"), reference::SearchMatch::Prefix, reference::SearchKeys::TypingOnly},
        {.searchPlace = reference::SearchPlace::BelowGrid},
        {[this] { addKind(); }, [this] { changeOrPickKind(); }, [this] { removeKind(); }});
    grid()->setColumns({widgets::column(QStringLiteral("VID"), QStringLiteral("Операции"))});
    grid()->setMinimumSize(420, 400);
    // The search box shows only while the list picks for the operation editor.
    searchBox()->setVisible(false);
    // The size is fixed from the hint while the search box is hidden.
    setFixedSize(sizeHint());
}

void OperationKindListDialog::showForMaintenance()
{
    prepareMaintenance();
    // A search left by a pick must not narrow the maintenance list.
    m_kinds->setFiltered(false);
    m_kinds->open();
    exec();
    m_kinds->close();
}

std::optional<PickedKind> OperationKindListDialog::pick()
{
    m_picked.reset();
    preparePick(int(Mode::PickForOperation));
    m_kinds->open();
    // Called after opening, so the pick starts with an empty search over the freshly read kinds.
    showEmptySearch();
    exec();
    // The change button stops being the default once the pick is over.
    changeButton()->setDefault(false);
    searchBox()->setVisible(false);
    m_kinds->close();
    return m_picked;
}

bool OperationKindListDialog::currentIsReserved() const
{
    return reference::isReserved(m_kinds->integer(QStringLiteral("ID")));
}

void OperationKindListDialog::addKind()
{
    if (m_editor->showForNew())
        reopenList();
}

void OperationKindListDialog::reopenList()
{
    m_kinds->close();
    m_kinds->open();
}

void OperationKindListDialog::changeOrPickKind()
{
    // A reserved row does nothing: in a pick the list stays open, and in maintenance no editor
    // opens.
    if (m_kinds->isEmpty() || currentIsReserved())
        return;
    if (tag() == int(Mode::Maintenance)) {
        if (m_editor->showForChange(m_kinds->integer(QStringLiteral("ID")),
                                    m_kinds->text(QStringLiteral("VID"))))
            reopenList();
        return;
    }
    // Any tag other than Maintenance is treated as a pick.
    m_picked =
        PickedKind{m_kinds->integer(QStringLiteral("ID")), m_kinds->text(QStringLiteral("VID"))};
    accept();
}

void OperationKindListDialog::removeKind()
{
    if (m_kinds->isEmpty() || currentIsReserved())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить вид операции?")))
        return;
    // Removed by ID, then reread so the deleted row disappears.
    m_store->remove(m_kinds->integer(QStringLiteral("ID")));
    reopenList();
}
