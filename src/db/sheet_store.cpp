/*
 * Runs the daily sheet's two statements on the Database's ADO_DB connection: reading and raising
 * the build stamp in accounts_dep.ver, and writing a record's ok flag in accounts_dep.smena. Each
 * method builds its own Dataset or Command and keeps nothing besides the Database reference.
 */
#include "db/sheet_store.h"

#include "db/database.h"
#include "db/dataset.h"

namespace db {

namespace {

const QString kReadVersion = QStringLiteral("select d, t, delim from accounts_dep.ver");
const QString kInsertVersion = QStringLiteral("insert into accounts_dep.ver(d, t) values(:d, :t)");
const QString kUpdateVersion = QStringLiteral("update accounts_dep.ver set d=:d, t=:t");

const QString kSetConfirmed = QStringLiteral("update accounts_dep.smena set ok=:ok where id=:id");

} // namespace

SheetStore::SheetStore(Database &database) : m_database(database) {}

core::BuildStamp SheetStore::raiseVersion(const core::BuildStamp &build)
{
    Dataset ver;
    ver.setDatabase(m_database.ADO_DB);
    ver.setSql(kReadVersion);
    ver.open();
    ver.first();
    const core::BuildStamp stored{ver.integer(QStringLiteral("d")),
                                  ver.integer(QStringLiteral("t"))};
    // A stored stamp equal to or newer than build is left alone; otherwise an empty table gets the
    // row inserted and an existing row is overwritten.
    if (stored < build) {
        Command post(m_database.ADO_DB, ver.isEmpty() ? kInsertVersion : kUpdateVersion);
        post.setParam(QStringLiteral("d"), build.date);
        post.setParam(QStringLiteral("t"), build.time);
        post.exec();
    }
    // Read again so the caller gets what the server holds after the write, including a newer
    // stamp.
    ver.close();
    ver.open();
    ver.first();
    const core::BuildStamp now{ver.integer(QStringLiteral("d")), ver.integer(QStringLiteral("t"))};
    ver.close();
    return now;
}

void SheetStore::setConfirmed(int recordId, bool confirmed)
{
    Command update(m_database.ADO_DB, kSetConfirmed);
    update.setParam(QStringLiteral("ok"), confirmed ? QStringLiteral("ok") : QStringLiteral("no"));
    update.setParam(QStringLiteral("id"), recordId);
    update.exec();
}

} // namespace db
