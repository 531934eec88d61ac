/*
 * Reads and writes the price rows of operations in accounts_dep.norm. createPriceRows gives a
 * dataset whose o_id parameter picks the operation, addRow inserts through a short-lived dataset
 * so it can read the returned id, and changeRow and deleteRow work on the row id the grid holds.
 */
#include "db/price_store.h"

#include "db/database.h"
#include "db/dataset.h"

#include <memory>

namespace db {

PriceStore::PriceStore(Database &database) : m_database(database) {}

Dataset *PriceStore::createPriceRows(QObject *owner) const
{
    // Sorting by norma and then id keeps rows with equal norms in the order they were added.
    return m_database.dataset(
        QStringLiteral("norm"), owner,
        QStringLiteral(
            "select id, o_id, norma, price, prize from accounts_dep.norm where o_id=:o_id "
            "order by norma, id"));
}

namespace {

// Prices go as text and are cast by the server: no binary rounding on the way.
const QString kInsertRow = QStringLiteral(
    "insert into accounts_dep.norm(o_id, norma, price, prize) "
    "values (:o_id, :norma, :price::float8, :prize) "
    "returning id");

} // namespace

QVariant PriceStore::addRow(int operationId, const PriceRowValues &values)
{
    // Made with no owner and held by unique_ptr, so the dataset is destroyed when addRow returns.
    const std::unique_ptr<Dataset> insert(
        m_database.dataset(QStringLiteral("norm_insert"), nullptr));
    insert->setSql(kInsertRow);
    insert->setParam(QStringLiteral("o_id"), operationId);
    insert->setParam(QStringLiteral("norma"), values.norm);
    insert->setParam(QStringLiteral("price"), values.price);
    insert->setParam(QStringLiteral("prize"), values.bonus);
    // The insert runs through open() because its returning clause yields a row to read.
    insert->open();
    return insert->field(QStringLiteral("id"));
}

namespace {

const QString kUpdateRow = QStringLiteral(
    "update accounts_dep.norm set norma=:norma, "
    "price=:price::float8, prize=:prize where id=:id");

} // namespace

void PriceStore::changeRow(const QVariant &id, const PriceRowValues &values)
{
    // The price is bound as text and cast by :price::float8 on the server, as in the insert.
    Command update = m_database.command(kUpdateRow);
    update.setParam(QStringLiteral("norma"), values.norm);
    update.setParam(QStringLiteral("price"), values.price);
    update.setParam(QStringLiteral("prize"), values.bonus);
    update.setParam(QStringLiteral("id"), id);
    update.exec();
}

namespace {

const QString kDeleteRow = QStringLiteral("delete from accounts_dep.norm where id=:id");

} // namespace

void PriceStore::deleteRow(const QVariant &id)
{
    Command remove = m_database.command(kDeleteRow);
    remove.setParam(QStringLiteral("id"), id);
    remove.exec();
}

} // namespace db
