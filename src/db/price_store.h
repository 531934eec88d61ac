#pragma once

#include <QString>
#include <QVariant>

class QObject;

namespace db {

class Database;
class Dataset;

// One price row of an operation as the price grid writes it.
struct PriceRowValues
{
    QVariant norm;  // pieces; null for no norm
    QString price;  // roubles per piece, decimal text with a point
    QVariant bonus; // per cent; null for none
};

// The price rows (accounts_dep.norm) of operations.
class PriceStore
{
public:
    explicit PriceStore(Database &database);

    // The price rows of one operation (parameter o_id), sorted by the norm.
    Dataset *createPriceRows(QObject *owner) const;

    // Answers the new row's id.
    QVariant addRow(int operationId, const PriceRowValues &values);
    void changeRow(const QVariant &id, const PriceRowValues &values);
    void deleteRow(const QVariant &id);

private:
    Database &m_database;
};

} // namespace db
