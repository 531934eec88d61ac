/*
 * Keeps the workers of accounts_dep.person through the shared Database. The list reads the shared
 * Workers dataset, and the editor gets three whole lookup tables built on demand. add and change
 * each run one parameterized statement as a Command. remove goes through deleteUnlessRecorded,
 * which returns how many records name the worker and deletes only when that count is zero.
 */
#include "db/worker_store.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/recorded_delete.h"

namespace db {

WorkerStore::WorkerStore(Database &db) : m_db(db) {}

Dataset *WorkerStore::workers() const
{
    return m_db.Workers;
}

WorkerLookups WorkerStore::makeLookups(QObject *owner) const
{
    // Each lookup is a new dataset owned by `owner` that only holds its SQL; nothing opens it
    // here, so the table is not read until the editor opens it.
    auto makeTable = [&](const char *name, const QString &table) {
        Dataset *ds = m_db.dataset(QString::fromLatin1(name), owner);
        ds->setSql(QStringLiteral("select * from ") + table);
        return ds;
    };
    return {makeTable("department", QStringLiteral("cmn_department.department")),
            makeTable("staffpos", QStringLiteral("hrms_staffpos.staffpos")),
            makeTable("roles", QStringLiteral("adm_role.roles"))};
}

namespace {

const QString kAddWorker = QStringLiteral(
    "INSERT INTO accounts_dep.person (fio, s_staffpos_hl)"
    "VALUES(:fio, :s_staffpos_hl)");

const QString kChangeWorker = QStringLiteral(
    "UPDATE accounts_dep.person SET fio=:fio, "
    "s_staffpos_hl=:s_staffpos_hl "
    "where accounts_dep.person.id=:id");

const QString kDeleteWorker = QStringLiteral("delete from accounts_dep.person where id =:id");

} // namespace

void WorkerStore::add(const QString &fio, const QString &department)
{
    Command save = m_db.command(kAddWorker);
    save.setParam(QStringLiteral("fio"), fio);
    save.setParam(QStringLiteral("s_staffpos_hl"), department);
    save.exec();
}

void WorkerStore::change(int id, const QString &fio, const QString &department)
{
    Command save = m_db.command(kChangeWorker);
    save.setParam(QStringLiteral("id"), id);
    save.setParam(QStringLiteral("fio"), fio);
    save.setParam(QStringLiteral("s_staffpos_hl"), department);
    save.exec();
}

WorkerRemoval WorkerStore::remove(int id)
{
    // A worker's records would vanish from the sheet, timesheets and payroll.
    const qint64 records =
        db::deleteUnlessRecorded(&m_db, db::RecordedAs::Worker, id, kDeleteWorker);
    // A positive count means the delete was skipped, and that count is returned in records; zero
    // falls through to the default Deleted outcome with records 0.
    if (records > 0)
        return {WorkerRemoval::Outcome::Recorded, records};
    return {};
}

} // namespace db
