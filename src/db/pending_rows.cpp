#include "db/pending_rows.h"

#include "db/advisory_locks.h"
#include "db/dataset.h"

namespace db {

namespace {

constexpr int kHelpersLock = db::advisory::kPendingHelpers;
constexpr int kSharesLock = db::advisory::kPendingShares;

int lockClass(PendingRows rows)
{
    return rows == PendingRows::Helpers ? kHelpersLock : kSharesLock;
}

// Whether this session holds the shared lock of the key k (k.lock_class,
// k.pending_key). A lock on two int keys shows in pg_locks as classid, objid
// with objsubid 2, each key read as an unsigned oid.
const QString kHeldHere = QStringLiteral(
    "exists (select 1 from pg_locks l where l.locktype = 'advisory' "
    "and l.pid = pg_backend_pid() and l.mode = 'ShareLock' "
    "and l.classid = k.lock_class::oid and l.objid = k.pending_key::oid and l.objsubid = 2)");

const QString kKey = QStringLiteral(
    "(select cast(:lock_class as integer) as lock_class, "
    "cast(:pending_key as integer) as pending_key) k");

void runOnKey(QSqlDatabase db, const QString &sql, PendingRows rows, int key)
{
    db::Command statement(db, sql);
    statement.setParam(QStringLiteral("lock_class"), lockClass(rows));
    statement.setParam(QStringLiteral("pending_key"), key);
    statement.exec();
}

} // namespace

void holdPendingKey(QSqlDatabase db, PendingRows rows, int key)
{
    // Once per session: a second hold would need a second release.
    runOnKey(db,
             QStringLiteral("select pg_advisory_lock_shared(k.lock_class, k.pending_key) from ") +
                 kKey + QStringLiteral(" where not ") + kHeldHere,
             rows, key);
}

void releasePendingKey(QSqlDatabase db, PendingRows rows, int key)
{
    // Nothing to give back after a reconnect, or when no row was ever written.
    runOnKey(db,
             QStringLiteral("select pg_advisory_unlock_shared(k.lock_class, k.pending_key) from ") +
                 kKey + QStringLiteral(" where ") + kHeldHere,
             rows, key);
}

int removeAbandonedPending(QSqlDatabase db, PendingRows rows)
{
    const bool helpers = rows == PendingRows::Helpers;
    const QString table = helpers ? QStringLiteral("accounts_dep.person_temp")
                                  : QStringLiteral("accounts_dep.painting_temp");
    const QString keyColumn = helpers ? QStringLiteral("id_smena") : QStringLiteral("id_p");
    // A key nobody holds can be locked exclusively; the lock lasts only as long
    // as the statement, so an editing that starts writing under that key waits
    // for the removal and never loses rows written after it. This session's
    // own keys are kept: its editings are alive.
    db::Command remove(
        db, QStringLiteral("delete from %1 where %2 in (select k.pending_key from "
                           "(select distinct %2::integer as pending_key from %1) pending, "
                           "lateral (select cast(:lock_class as integer) as lock_class, "
                           "pending.pending_key) k where not ")
                    .arg(table, keyColumn) +
                kHeldHere +
                QStringLiteral(" and pg_try_advisory_xact_lock(k.lock_class, k.pending_key))"));
    remove.setParam(QStringLiteral("lock_class"), lockClass(rows));
    return remove.exec();
}

} // namespace db
