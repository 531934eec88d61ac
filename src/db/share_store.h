#pragma once

#include <QDate>

class QObject;

namespace db {

class Database;
class Dataset;

// The record "Сохранить" writes for a painting operator or crew helper: the
// worker's pending rows summed.
struct ShareRecord
{
    int workerId = 0;
    int operation = 0; // the painting operator's or the crew helper's share
    double amount = 0; // roubles: rate x hours summed, two places
    int hours = 0;
    QDate date;
    int shift = 0;
};

// A painting operator's or crew helper's pending shares (accounts_dep.
// painting_temp, keyed by the worker) and the share record they end in.
// Statements the server rejects throw db::SqlError; a failed action leaves
// nothing written.
class ShareStore
{
public:
    explicit ShareStore(Database &database);

    // The worker's pending rows and their totals (parameter p_id), owned by `owner`.
    Dataset *createPendingList(QObject *owner) const;
    Dataset *createPendingTotals(QObject *owner) const;

    // Shares left by a window that never closed, at any workstation.
    void removeAbandoned();
    // A worker picked (or the pick cancelled) over `previousWorker` (0 for
    // none): the pending rows of both go in one transaction, then their keys
    // are given back.
    void restartPending(int previousWorker, int worker);
    // One pending row.
    void removePendingRow(int id);
    // What the worker did not save goes, and the worker's key is given back.
    void discardPending(int workerId);
    // The share record, the pending rows removed and the worker's shift
    // timesheet day recomputed, in one transaction; then the key is given back.
    void save(const ShareRecord &share);

private:
    void deletePending(int workerId);
    void releasePending(int workerId);

    Database &m_database;
};

} // namespace db
