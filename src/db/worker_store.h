#pragma once

#include <QString>

class QObject;

namespace db {

class Database;
class Dataset;

// The whole tables the worker editor's lookups offer, read-only.
struct WorkerLookups
{
    Dataset *department;
    Dataset *staffpos;
    Dataset *roles;
};

// What the delete of a worker came to.
struct WorkerRemoval
{
    enum class Outcome {
        Deleted,
        Recorded, // production records name the worker: nothing was deleted
    };
    Outcome outcome = Outcome::Deleted;
    qint64 records = 0; // the records naming the worker
};

// The workers (accounts_dep.person) as the worker list and editor keep them.
// Statements the server rejects throw db::SqlError.
class WorkerStore
{
public:
    explicit WorkerStore(Database &db);

    // The list's rows in name order (the shared Workers dataset).
    Dataset *workers() const;
    // The editor's lookup tables, owned by `owner`, closed.
    WorkerLookups makeLookups(QObject *owner) const;

    // Only the name and the department's shown text are kept.
    void add(const QString &fio, const QString &department);
    void change(int id, const QString &fio, const QString &department);
    // Deletes the worker unless production records name it.
    WorkerRemoval remove(int id);

private:
    Database &m_db;
};

} // namespace db
