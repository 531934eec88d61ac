#pragma once

#include <QString>

namespace db {

class Database;
class Dataset;

// What writing a kind's name came to.
enum class KindWrite {
    Written,
    Duplicate, // another kind has that name, whatever its case: nothing was written
};

// The operation kinds (accounts_dep.vid_oper) as their list and editor keep them.
// Statements the server rejects throw db::SqlError.
class OperationKindStore
{
public:
    explicit OperationKindStore(Database &db);

    // The list's rows in name order (the shared Vid_oper dataset).
    Dataset *kinds() const;

    // The database gives the new kind its id.
    KindWrite add(const QString &name);
    KindWrite rename(int id, const QString &name);
    void remove(int id);

private:
    Database &m_db;
};

} // namespace db
