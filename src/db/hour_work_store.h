#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class QObject;

namespace db {

class Database;
class Dataset;

// A utility-work or average-piece-rate row as the day's list shows it.
struct HourWorkRow
{
    int id = 0;
    QString workerName;
    QString groupCaption;
    QString hoursText;
    int workerId = 0;
    int kind = 0;
    int groupId = 0;
    int hours = 0;
    QVariant price; // as read, compared with what the database holds
    int dayOff = 0;
    int night = 0;
    QDate date;
};

// What the entry writes: a new row, or the changed row's new values.
struct HourWorkEntry
{
    int workerId = 0;
    int groupId = 0;
    int kind = 0;
    int hours = 0;
    core::Decimal price; // per hour, with the day-off and night factors
    bool dayOff = false;
    bool night = false;
    QDate date;    // of a new row
    int shift = 1; // of a new row
};

// The rows of accounts_dep.fatigue (utility work 7777, average piece rate
// 7778) and their hour-work timesheet days. Statements the server rejects
// throw db::SqlError; a failed action leaves nothing written.
class HourWorkStore
{
public:
    explicit HourWorkStore(Database &database);

    // The day's rows of both kinds (parameter d_date), owned by `owner`.
    Dataset *createDayList(QObject *owner) const;
    // The two kinds with their price per hour and the sum for the hours
    // (parameter cnt), owned by `owner`.
    Dataset *createKinds(QObject *owner) const;

    // The row's version when it still holds what the list shows, else empty.
    QString versionOf(const HourWorkRow &row) const;

    enum class Outcome {
        Written,
        Gone,             // deleted meanwhile: nothing written
        ChangedMeanwhile, // another workstation changed it: nothing written
    };
    // A new row and its timesheet day, in one transaction.
    Outcome add(const HourWorkEntry &entry);
    // The row `rowId` unless it is gone or its version moved on; the days it
    // leaves and the day it joins are recomputed in the same transaction.
    Outcome change(int rowId, const QString &version, const HourWorkEntry &entry);
    // Deletes the row and recomputes its day from what remains; Gone when it
    // was deleted meanwhile.
    Outcome remove(int rowId);

    // Prices every average-piece-rate row of the month of `day` at the worker's
    // average pay per hour in that month's production records, with the row's
    // night and day-off factors, rounded by the server to 2 places (0 without
    // records). One statement; returns the rows priced.
    int priceAveragePieceRateRows(const QDate &day);

private:
    // A new row without `rowId`.
    Outcome write(std::optional<int> rowId, const QString &version, const HourWorkEntry &entry);

    Database &m_database;
};

} // namespace db
