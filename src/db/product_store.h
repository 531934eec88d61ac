#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class QObject;

namespace db {

class Database;
class Dataset;

// What the product editor writes.
struct ProductValues
{
    QString mark;   // trimmed
    QString amount; // "Расценка" as decimal text with a point
    QVariant group; // cmn_classifier.item id
};

// Products (goods of the plant) and the writes of the products list and editor.
class ProductStore
{
public:
    enum class Outcome {
        Written,
        Duplicate, // another product has the mark, whatever its case
    };

    // What a product's delete takes with it.
    struct Dependants
    {
        qint64 records = 0;    // production records since the day asked for
        qint64 operations = 0; // operations, priced or not
    };

    explicit ProductStore(Database &database);

    // Every product by mark: the list's dataset, shared through the data module.
    Dataset *products() const;
    // The nomenclature groups in use, by name, for the editor's drop-down.
    Dataset *createGroupList(QObject *owner) const;

    Outcome add(const ProductValues &values);
    Outcome change(int id, const ProductValues &values);

    Dependants dependants(int id, const QDate &recordsSince);
    // The product's operations go on their own answer, before the product's.
    void deleteOperations(int id);
    // The product, and with `withRecords` its production records, in one transaction.
    void deleteProduct(int id, bool withRecords);

private:
    Database &m_database;
};

} // namespace db
