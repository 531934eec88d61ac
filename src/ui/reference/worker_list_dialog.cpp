/*
 * Shows the worker list, either for maintenance from the menu or as a picker for the entry
 * windows, on top of ReferenceList. The constructor builds the grid over the store's worker
 * dataset and routes the buttons and double clicks to addWorker(), changeOrPickWorker() and
 * removeWorker(). showForMaintenance() and pick() open the dataset only around exec(). pick()
 * returns whatever changeOrPickWorker() stored in m_picked before accepting. The list's Tag
 * decides whether the change button edits the current worker, hands it back, or first asks for a
 * helper's hours.
 */
#include "ui/reference/worker_list_dialog.h"

#include "db/dataset.h"
#include "db/recorded_delete.h"
#include "db/worker_store.h"
#include "ui/reference/hours_dialog.h"
#include "ui/reference/worker_editor_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/messages.h"

#include <QLineEdit>
#include <QPushButton>

// m_workers is read through m_store, which is declared, and so initialized, before it.
WorkerListDialog::WorkerListDialog(db::WorkerStore &store, WorkerEditorDialog &editor,
                                   HoursDialog &hours, QWidget *parent)
    : reference::ReferenceList(parent)
    , m_store(&store)
    , m_editor(&editor)
    , m_hoursDialog(&hours)
    , m_workers(m_store->workers())
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Список рабочих"));

    // Names are searched by their beginning, as typed; the box takes typing
    // only, and Up and Down move the list's row.
    buildList(
        m_workers,
        {QStringLiteral("fio"), reference::SearchMatch::Prefix, reference::SearchKeys::TypingOnly},
        {},
        {[this] { addWorker(); }, [this] { changeOrPickWorker(); }, [this] { removeWorker(); }});
    // The default ListLayout keeps "Добавить" as the list's own default button. The empty
    // doubleClick makes a double click act like the change button.
    grid()->setColumns(
        {widgets::column(QStringLiteral("fio"), QStringLiteral("ФИО")),
         widgets::column(QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность"))});
    grid()->setTitlesBold(true);
    // Rows may be marked, but every action works on the current row.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid()->setMinimumSize(560, 420);
    // The fixed size is taken from the size hint after the grid's minimum is set, so the window
    // fits a 560 by 420 grid.
    setFixedSize(sizeHint());
}

void WorkerListDialog::showForMaintenance()
{
    prepareMaintenance();
    // The dataset is opened so the grid has rows, and closed afterwards so the next showing
    // re-reads them.
    m_workers->open();
    exec();
    m_workers->close();
}

std::optional<PickedWorker> WorkerListDialog::pick(Purpose purpose)
{
    // m_picked is cleared first, so leaving by "Выход" returns nothing rather than an earlier
    // pick.
    m_picked.reset();
    preparePick(int(purpose), purpose == Purpose::Helper);
    m_workers->open();
    // This runs after open(), so filtering is switched off on the fresh rows and the box is empty
    // whatever was typed in the last showing.
    showEmptySearch();
    exec();
    m_workers->close();
    return m_picked;
}

void WorkerListDialog::addWorker()
{
    m_editor->showForNew();
    // The editor's result is not checked; the list is re-read either way. Record number 0 makes
    // goBackTo() keep the reopened list's row.
    reopenAt(0);
}

void WorkerListDialog::changeOrPickWorker()
{
    m_picked.reset();
    // On an empty list the action does nothing and the list stays open.
    if (m_workers->isEmpty())
        return;
    const QString fio = m_workers->field(QStringLiteral("fio")).toString();
    const int id = m_workers->integer(QStringLiteral("id"));
    // An unknown Tag falls to default, which leaves the list open without a pick.
    switch (tag()) {
        case reference::kMaintenance:
            // A change keeps the list open, back on the same row number.
            changeCurrent();
            return;
        case int(Purpose::Record):
        case int(Purpose::HourWork):
        case int(Purpose::Share):
            // hours stays 0 for these purposes.
            m_picked = PickedWorker{id, fio.trimmed()};
            break;
        case int(Purpose::Helper):
            m_picked = pickHelper();
            // An empty result returns before accept(), so the list stays open.
            if (!m_picked)
                return;
            break;
        default:
            return;
    }
    accept();
}

void WorkerListDialog::changeCurrent()
{
    // The record number is taken before the editor runs, because reopenAt() re-reads the dataset.
    // Editing row 7 of 10 comes back to row 7.
    const int rec = currentRecNo();
    m_editor->showForChange(m_workers->integer(QStringLiteral("id")),
                            m_workers->field(QStringLiteral("fio")).toString().trimmed());
    reopenAt(rec);
}

std::optional<PickedWorker> WorkerListDialog::pickHelper()
{
    const int id = m_workers->integer(QStringLiteral("id"));
    const QString fio = m_workers->field(QStringLiteral("fio")).toString();
    // Cancel, 0 hours and no hours at all leave the list open for another choice.
    const std::optional<int> hours = m_hoursDialog->ask(fio);
    if (!hours)
        return std::nullopt;
    // The hours dialog is shown the untrimmed fio; the result carries the name trimmed.
    return PickedWorker{id, fio.trimmed(), *hours};
}

void WorkerListDialog::removeWorker()
{
    if (m_workers->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить работника?")))
        return;
    const int rec = currentRecNo();
    const db::WorkerRemoval removal = m_store->remove(m_workers->integer(QStringLiteral("id")));
    // A worker with recorded output is not deleted. The message counts the records, and the list
    // is not re-read.
    if (removal.outcome == db::WorkerRemoval::Outcome::Recorded) {
        widgets::Messages::error(QStringLiteral("Удаление"),
                                 QStringLiteral("Нельзя удалить работника: за ним %1 выработки.")
                                     .arg(db::recordCountText(removal.records)));
        return;
    }
    // After a delete, the row number may exceed the shorter list. Removing row 5 of 5 leaves 4
    // rows, so goBackTo(5) is ignored.
    reopenAt(rec);
}
