/*
 * Operations of products in accounts_dep.oper: the list's shared Oper dataset, an export query,
 * the product's mark and the writes. add and change bind the same three values through paramsOf
 * and run their twin check and write in one transaction. add takes up an existing unpriced row
 * (one with no norm rows) instead of inserting a second and answers the id either way. remove
 * deletes only through deleteUnlessRecorded, which keeps the operation while production records
 * name it.
 */
#include "db/operation_store.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/recorded_delete.h"

#include <QVariantMap>

#include <memory>

namespace db {

namespace {

QVariantMap paramsOf(const OperationValues &values)
{
    // Maps the editor's values onto the parameter names vid, naimen and i_id that every statement
    // below shares.
    return {{QStringLiteral("vid"), values.kindId},
            {QStringLiteral("naimen"), values.productKind},
            {QStringLiteral("i_id"), values.productId}};
}

} // namespace

OperationStore::OperationStore(Database &database) : m_database(database) {}

Dataset *OperationStore::operations() const
{
    return m_database.Oper;
}

Dataset *OperationStore::createExportList(QObject *owner) const
{
    // nmn gives the finished-product caption for naimen 0 and the blanks caption for any other
    // value; the joins keep only operations whose product and kind rows exist.
    return m_database.dataset(
        QStringLiteral("XLS_Rep"), owner,
        QStringLiteral(
            "select izdel.MARKA, vid_oper.VID, oper.NAIMEN, "
            "(SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, "
            "oper.CENA_new as cena, oper.id, oper.i_id, oper.VID as oper_vid "
            "from accounts_dep.OPER, accounts_dep.IZDEL, accounts_dep.VID_OPER "
            "where OPER.i_id=IZDEL.id and oper.vid=vid_oper.id "
            "order by izdel.marka, vid_oper.vid, oper.naimen"));
}

namespace {

const QString kMark = QStringLiteral("select marka from accounts_dep.izdel where id=:id");

} // namespace

QString OperationStore::currentMark(int productId)
{
    // Reads marka from a fresh query each call, so the mark reflects the product row now rather
    // than the shared list's cached row.
    return m_database.query(kMark, {{QStringLiteral("id"), productId}})
        ->text(QStringLiteral("marka"));
}

namespace {

// An operation counts as priced when at least one accounts_dep.norm row points at it through o_id.
const QString kPricedTwin = QStringLiteral(
    "select count(ID) as cnt from accounts_dep.OPER "
    "where vid=:vid and naimen=:naimen and i_id=:i_id "
    "and exists (select 1 from accounts_dep.norm n "
    "where n.o_id=oper.id)");
const QString kUnpricedTwin = QStringLiteral(
    "select id from accounts_dep.oper "
    "where vid=:vid and naimen=:naimen and i_id=:i_id order by id");
const QString kInsertOperation = QStringLiteral(
    "insert into accounts_dep.oper(vid, naimen, i_id, cena_new)"
    "values (:vid, :naimen, :i_id, 0) returning id");

} // namespace

OperationStore::Saved OperationStore::add(const OperationValues &values)
{
    const QVariantMap params = paramsOf(values);
    Transaction transaction(m_database.ADO_DB);
    // The duplicate answer carries operation id 0.
    if (m_database.query(kPricedTwin, params)->integer(QStringLiteral("cnt")) > 0)
        return {Outcome::Duplicate, 0};
    // An unpriced twin is not listed, so this is the only way back to it.
    int id = 0;
    // With several unpriced twins, order by id makes the lowest id the one taken up.
    if (const auto twin = m_database.query(kUnpricedTwin, params); !twin->isEmpty())
        id = twin->integer(QStringLiteral("id"));
    else
        id = m_database.query(kInsertOperation, params)->integer(QStringLiteral("id"));
    transaction.commit();
    return {Outcome::Written, id};
}

namespace {

const QString kTwin = QStringLiteral(
    "select count(*) as cnt from accounts_dep.OPER "
    "where vid=:vid and naimen=:naimen and i_id=:i_id "
    "and id<>:id");
const QString kUpdateOperation = QStringLiteral(
    "update accounts_dep.oper set vid=:vid, "
    "naimen=:naimen,  i_id=:i_id where id=:id");

} // namespace

OperationStore::Outcome OperationStore::change(int id, const OperationValues &values)
{
    QVariantMap params = paramsOf(values);
    params.insert(QStringLiteral("id"), id);
    Transaction transaction(m_database.ADO_DB);
    // Unlike add, this counts any other row with the same three values, priced or not, so a change
    // never lands on an unpriced twin.
    if (m_database.query(kTwin, params)->integer(QStringLiteral("cnt")) > 0)
        return Outcome::Duplicate;
    Command update = m_database.command(kUpdateOperation);
    // Binds all four entries, the three values and the id the update's where clause needs.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        update.setParam(it.key(), it.value());
    update.exec();
    transaction.commit();
    return Outcome::Written;
}

namespace {

const QString kDeleteOperation = QStringLiteral("delete from accounts_dep.oper where id=:id");

} // namespace

OperationStore::Deleted OperationStore::remove(int id)
{
    // Its records would vanish from the sheet, timesheets and reports.
    const qint64 records =
        db::deleteUnlessRecorded(&m_database, db::RecordedAs::Operation, id, kDeleteOperation);
    // deleted is true only for zero records; e.g. 3 records naming it give {false, 3} and the
    // operation stays.
    return {records == 0, records};
}

} // namespace db
