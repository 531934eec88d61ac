/*
 * Products as the products list and editor see them: the list is the shared Izdel dataset, marks
 * are checked against accounts_dep.izdel, and writes go to cmn_gds_and_srv.gds_and_srv. add and
 * change each run the case-blind mark check and their write in one transaction, returning
 * Duplicate before any write. Deleting is split: dependants counts what would go, deleteOperations
 * removes the operations on its own, and deleteProduct removes the records (when asked) and the
 * good together.
 */
#include "db/product_store.h"

#include "db/database.h"
#include "db/dataset.h"

#include <memory>

namespace db {

namespace {

qint64 countOf(Database &database, const QString &sql, const QVariantMap &params)
{
    // The count comes back as qint64 through toLongLong on the cnt field.
    return database.query(sql, params)->field(QStringLiteral("cnt")).toLongLong();
}

void runWithId(Database &database, const QString &sql, int id)
{
    Command command = database.command(sql);
    command.setParam(QStringLiteral("id"), id);
    command.exec();
}

} // namespace

ProductStore::ProductStore(Database &database) : m_database(database) {}

Dataset *ProductStore::products() const
{
    return m_database.Izdel;
}

Dataset *ProductStore::createGroupList(QObject *owner) const
{
    // Every classifier item is read; the filter set below narrows it on the client.
    Dataset *groups = m_database.dataset(QStringLiteral("item"), owner);
    groups->setSql(QStringLiteral("select * from cmn_classifier.item order by s_caption"));
    // Keeps only level-2 items not excluded: the nomenclature groups still in use.
    groups->setFilter(QStringLiteral("id_level=2 and b_excluded=0"));
    groups->setFiltered(true);
    return groups;
}

namespace {

const QString kMarkTaken =
    QStringLiteral("select count(*) as cnt from accounts_dep.izdel where upper(marka)=:marka");
// s_description and id_msm_bs get fixed values, the same ones the update writes.
const QString kInsertProduct = QStringLiteral(
    "INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, "
    "massa, id_class_item)VALUES(:marka, '', 6, :massa,:item)");

void bindProduct(Command &write, const ProductValues &values)
{
    write.setParam(QStringLiteral("marka"), values.mark);
    // Text with a point, which the server reads whatever its own separator.
    write.setParam(QStringLiteral("massa"), values.amount);
    write.setParam(QStringLiteral("item"), values.group);
}

} // namespace

ProductStore::Outcome ProductStore::add(const ProductValues &values)
{
    Transaction transaction(m_database.ADO_DB);
    // The mark is upper-cased to meet upper(marka), so "ab-1" and "AB-1" collide.
    if (countOf(m_database, kMarkTaken, {{QStringLiteral("marka"), values.mark.toUpper()}}) > 0)
        return Outcome::Duplicate;
    Command insert = m_database.command(kInsertProduct);
    bindProduct(insert, values);
    insert.exec();
    transaction.commit();
    return Outcome::Written;
}

namespace {

const QString kMarkTakenByAnother = QStringLiteral(
    "select count(*) as cnt from accounts_dep.izdel "
    "where upper(marka)=:marka and id<>:id");
const QString kUpdateProduct = QStringLiteral(
    "UPDATE cmn_gds_and_srv.gds_and_srv SET s_caption=:marka, s_description='', "
    "id_msm_bs=6, massa=:massa, id_class_item=:item where id=:id");

} // namespace

ProductStore::Outcome ProductStore::change(int id, const ProductValues &values)
{
    Transaction transaction(m_database.ADO_DB);
    // id<>:id leaves the product itself out, so a change of case of its own mark passes.
    if (countOf(m_database, kMarkTakenByAnother,
                {{QStringLiteral("marka"), values.mark.toUpper()}, {QStringLiteral("id"), id}}) > 0)
        return Outcome::Duplicate;
    Command update = m_database.command(kUpdateProduct);
    bindProduct(update, values);
    update.setParam(QStringLiteral("id"), id);
    update.exec();
    transaction.commit();
    return Outcome::Written;
}

namespace {

const QString kRecordsSince = QStringLiteral(
    "select count(*) as cnt from accounts_dep.smena s where s.i_id =:id_ii and s.\"data\">=:dt");
const QString kOperations =
    QStringLiteral("select count(*) as cnt from accounts_dep.oper o where o.i_id =:id_ii");

} // namespace

ProductStore::Dependants ProductStore::dependants(int id, const QDate &recordsSince)
{
    Dependants found;
    // Records count only from recordsSince on, while operations are counted whatever their age.
    found.records = countOf(m_database, kRecordsSince,
                            {{QStringLiteral("id_ii"), id}, {QStringLiteral("dt"), recordsSince}});
    found.operations = countOf(m_database, kOperations, {{QStringLiteral("id_ii"), id}});
    return found;
}

namespace {

const QString kDeleteOperations =
    QStringLiteral("delete from accounts_dep.oper o where o.i_id =:id");
const QString kDeleteRecords = QStringLiteral("delete from accounts_dep.smena s where s.i_id =:id");
const QString kDeleteGood = QStringLiteral("delete from cmn_gds_and_srv.gds_and_srv  where id=:id");

} // namespace

void ProductStore::deleteOperations(int id)
{
    // Runs with no transaction of its own here, so it stands apart from deleteProduct.
    runWithId(m_database, kDeleteOperations, id);
}

void ProductStore::deleteProduct(int id, bool withRecords)
{
    // The records and the good go together or not at all.
    Transaction transaction(m_database.ADO_DB);
    if (withRecords)
        runWithId(m_database, kDeleteRecords, id);
    runWithId(m_database, kDeleteGood, id);
    transaction.commit();
}

} // namespace db
