/*
 * Reads and writes the operation kinds in accounts_dep.vid_oper, and the list reads the database's
 * shared Vid_oper dataset. add and rename run a case-blind count of the name and then the write
 * inside one transaction; when the count finds a match they return Duplicate before the commit is
 * reached and before anything is written. remove deletes by id with no check of its own.
 */
#include "db/operation_kind_store.h"

#include "db/database.h"
#include "db/dataset.h"

namespace db {

namespace {

// True when the count statement's `cnt` is above 0.
bool counts(Database &db, const QString &sql, const QVariantMap &params)
{
    // A dataset of its own on the ADO_DB connection, opened for one count and dropped on return;
    // each key of `params` is bound under its own name.
    Dataset count;
    count.setDatabase(db.ADO_DB);
    count.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        count.setParam(it.key(), it.value());
    count.open();
    return count.integer(QStringLiteral("cnt")) > 0;
}

} // namespace

OperationKindStore::OperationKindStore(Database &db) : m_db(db) {}

Dataset *OperationKindStore::kinds() const
{
    return m_db.Vid_oper;
}

namespace {

const QString kCountName = QStringLiteral(
    "select count(*) as cnt from accounts_dep.vid_oper "
    "where upper(vid)=:vid");
const QString kAddKind = QStringLiteral("insert into accounts_dep.vid_oper(vid) values(:vid)");

} // namespace

KindWrite OperationKindStore::add(const QString &name)
{
    Transaction transaction(m_db.ADO_DB);
    // The name is upper-cased here and the column by upper(vid), so "Weld" and "WELD" count as the
    // same kind.
    if (counts(m_db, kCountName, {{QStringLiteral("vid"), name.toUpper()}}))
        return KindWrite::Duplicate;
    Command write = m_db.command(kAddKind);
    write.setParam(QStringLiteral("vid"), name);
    write.exec();
    transaction.commit();
    return KindWrite::Written;
}

namespace {

const QString kCountOtherName = QStringLiteral(
    "select count(*) as cnt from accounts_dep.vid_oper "
    "where upper(vid)=:vid and id<>:id");
const QString kRenameKind =
    QStringLiteral("update accounts_dep.vid_oper set vid=:vid where id=:id");

} // namespace

KindWrite OperationKindStore::rename(int id, const QString &name)
{
    Transaction transaction(m_db.ADO_DB);
    // id<>:id leaves the kind itself out, so renaming "weld" to "Weld" finds no other row and is
    // written.
    if (counts(m_db, kCountOtherName,
               {{QStringLiteral("vid"), name.toUpper()}, {QStringLiteral("id"), id}}))
        return KindWrite::Duplicate;
    Command write = m_db.command(kRenameKind);
    write.setParam(QStringLiteral("id"), id);
    write.setParam(QStringLiteral("vid"), name);
    write.exec();
    transaction.commit();
    return KindWrite::Written;
}

namespace {

const QString kDeleteKind = QStringLiteral("delete from accounts_dep.vid_oper where id=:id");

} // namespace

void OperationKindStore::remove(int id)
{
    // Deletes by id alone: no count of operations using the kind is made here.
    Command remove = m_db.command(kDeleteKind);
    remove.setParam(QStringLiteral("id"), id);
    remove.exec();
}

} // namespace db
