#pragma once

#include <QString>

class QObject;

namespace db {

class Database;
class Dataset;

// What the operation editor writes: one product's operation of one kind.
struct OperationValues
{
    int productId = 0;   // izdel.id
    int kindId = 0;      // vid_oper.id
    int productKind = 0; // naimen: 0 finished product, 1 blanks
};

// Operations (a product's kinds of work) and the writes of their list and editor.
class OperationStore
{
public:
    enum class Outcome {
        Written,
        Duplicate, // the same product, kind and product kind is there already
    };

    struct Saved
    {
        Outcome outcome = Outcome::Written;
        int operationId = 0; // the operation written
    };

    struct Deleted
    {
        bool deleted = false;
        qint64 records = 0; // production records naming it, when it was kept
    };

    explicit OperationStore(Database &database);

    // The priced operations with their lowest price: the list's dataset, shared
    // through the data module (the record editor reads its current row's price).
    Dataset *operations() const;
    // Every operation, priced or not, for the list's export.
    Dataset *createExportList(QObject *owner) const;

    // The product's mark as it is now.
    QString currentMark(int productId);

    // Only a priced operation counts as a duplicate (it is the one the list
    // shows); an unpriced one of the same values is taken up again.
    Saved add(const OperationValues &values);
    Outcome change(int id, const OperationValues &values);
    // Refused while production records name the operation.
    Deleted remove(int id);

private:
    Database &m_database;
};

} // namespace db
