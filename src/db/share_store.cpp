/*
 * Keeps the pending shares of painting operators and crew helpers in accounts_dep.painting_temp,
 * keyed by worker id, and turns them into a production record. The lists read one worker's pending
 * rows with their amounts, and the totals sum those rows. restartPending and discardPending clear
 * a worker's rows and free the worker's pending key. save inserts the share into
 * accounts_dep.smena, deletes the pending rows and recomputes the shift timesheet day in one
 * transaction, then frees the key.
 */
#include "db/share_store.h"

#include "core/rounding.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/pending_rows.h"
#include "db/record_store.h"
#include "db/timesheet_rows.h"

namespace db {

ShareStore::ShareStore(Database &database) : m_database(database) {}

// Lists the pending rows of worker :p_id, with f_count returned as the stored f_count times
// f_time.
const char *const kPendingList =
    "SELECT id_p, id_i, pt.id, id_o, i.marka, vo.vid, pt.color, pt.f_time, "
    "(pt.f_count*pt.f_time)::t_money f_count\n"
    "FROM accounts_dep.painting_temp pt,accounts_dep.person p, accounts_dep.izdel i,"
    "accounts_dep.oper o,accounts_dep.vid_oper vo\n"
    "where p.id=pt.id_p and pt.id_p =:p_id and pt.id_i=i.id and pt.id_o=o.id "
    "and o.vid=vo.id;";

Dataset *ShareStore::createPendingList(QObject *owner) const
{
    return m_database.dataset(QStringLiteral("painting_temp"), owner,
                              QString::fromUtf8(kPendingList));
}

// Returns one row with the summed amounts and hours of :p_id's pending rows, or no row when there
// are none.
const char *const kPendingTotals =
    "SELECT pt.id_p, sum(pt.f_count*pt.f_time)::t_money f_count,"
    "sum(pt.f_time)::t_money f_time\n"
    "FROM accounts_dep.painting_temp pt,accounts_dep.person p, accounts_dep.izdel i,"
    "accounts_dep.oper o,accounts_dep.vid_oper vo\n"
    "where p.id=pt.id_p and pt.id_p =:p_id and pt.id_i=i.id and pt.id_o=o.id "
    "and o.vid=vo.id group by pt.id_p;";

Dataset *ShareStore::createPendingTotals(QObject *owner) const
{
    return m_database.dataset(QStringLiteral("painting_temp_sum"), owner,
                              QString::fromUtf8(kPendingTotals));
}

void ShareStore::removeAbandoned()
{
    db::removeAbandonedPending(m_database.ADO_DB, db::PendingRows::Shares);
}

// Clears the old worker's rows when one was chosen, and the new worker's when that worker differs.
// A repeat of the same worker is deleted only once, and the keys are freed only after the deletes
// commit.
void ShareStore::restartPending(int previousWorker, int worker)
{
    // All before the lists are read, so they show what the database holds.
    Transaction transaction(m_database.ADO_DB);
    if (previousWorker != 0)
        deletePending(previousWorker);
    if (worker != previousWorker)
        deletePending(worker);
    transaction.commit();
    if (previousWorker != 0)
        releasePending(previousWorker);
    if (worker != previousWorker)
        releasePending(worker);
}

const char *const kDeletePendingRow = "DELETE FROM accounts_dep.painting_temp WHERE id=:id";

// Removes a single pending row; the worker's key stays held.
void ShareStore::removePendingRow(int id)
{
    Command remove(m_database.ADO_DB, QString::fromUtf8(kDeletePendingRow));
    remove.setParam(QStringLiteral("id"), id);
    remove.exec();
}

void ShareStore::discardPending(int workerId)
{
    deletePending(workerId);
    releasePending(workerId);
}

void ShareStore::save(const ShareRecord &share)
{
    // Quantity 1 and rejects 0 make the record's amount, (kol_vo minus brak) times cena, equal to
    // the share amount rounded to 2 places. The insert, the delete and the recompute commit
    // together.
    Transaction transaction(m_database.ADO_DB);
    // A production record like any other, with the share operation as the
    // product, the operation and the colour.
    RecordStore(m_database)
        .insertRecord({share.workerId, share.operation, share.operation,
                       QString::number(core::roundHalfEven(share.amount, 2), 'f', 2), 1, 0,
                       share.date, share.shift, share.operation, share.hours,
                       QDate::currentDate()});
    deletePending(share.workerId);
    // The share is a record of the worker's day like any other: its hours
    // belong in the shift timesheet now, not only after a month rebuild.
    db::recomputeShiftDay(m_database.ADO_DB, share.workerId, share.shift, share.date);
    transaction.commit();
    releasePending(share.workerId);
}

const char *const kDeletePending = "DELETE FROM accounts_dep.painting_temp WHERE id_p=:id_p";

// Takes no transaction of its own, so it runs inside the caller's transaction when there is one.
void ShareStore::deletePending(int workerId)
{
    Command remove(m_database.ADO_DB, QString::fromUtf8(kDeletePending));
    remove.setParam(QStringLiteral("id_p"), workerId);
    remove.exec();
}

void ShareStore::releasePending(int workerId)
{
    db::releasePendingKey(m_database.ADO_DB, db::PendingRows::Shares, workerId);
}

} // namespace db
