#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class QObject;

namespace db {

class Database;
class Dataset;

// What makes two production records the same entry: a second record with all
// of these is refused.
struct RecordIdentity
{
    int workerId = 0;
    int operationId = 0;
    int productId = 0;
    QDate date;
    int shift = 0;
    int colour = 0;
};

// Takes the lock of one identity inside the caller's db::Transaction; it
// is held until that transaction ends, so the duplicate check and the write of
// two workstations entering the same record cannot interleave. Take it before
// any other lock of the action.
void lockRecordIdentity(QSqlDatabase db, const RecordIdentity &identity);

// Records of the identity other than `exceptId` (0: every one).
int countRecords(QSqlDatabase db, const RecordIdentity &identity, int exceptId);

// A production record as the record editor writes it.
struct ProductionRecord
{
    int workerId = 0;
    int productId = 0;
    int operationId = 0;
    double price = 0.0; // roubles per piece, written rounded to 4 places
    int quantity = 0;
    int rejects = 0;
    QDate date;
    int shift = 0;
    int colour = 0;
    int hours = 0;
};

// A row of accounts_dep.smena as it is first written: a record, or the share
// of a helper, a painting operator or a crew helper in the day's records.
struct NewRecordRow
{
    int workerId = 0;
    int productId = 0;
    int operationId = 0;
    QString price; // roubles per piece, exact decimal text with a point
    int quantity = 0;
    int rejects = 0;
    QDate date;
    int shift = 0;
    int colour = 0;
    int hours = 0;
    // vvod: the day entered, or empty for the server's present time.
    std::optional<QDate> enteredOn;
};

// A production record as a shift dataset of the daily sheet lists it.
struct ListedRecord
{
    int id = 0;
    int workerId = 0;
    int productId = 0;
    int operationId = 0;
    QString workerName;    // fio
    QString productMark;   // marka
    QString operationKind; // vid
    int productKind = 0;   // naimen: 0 finished goods, otherwise blanks
    double price = 0.0;    // cena, roubles per piece
    QString priceText;     // cena as listed
    double quantity = 0.0; // kol_vo
    QString quantityText;  // kol_vo as listed
    int rejects = 0;       // brak
    QString rejectsText;   // brak as listed
    QDate date;
    int shift = 0;
    int colour = 0;
    QString colourText;
    int hours = 0; // time
};

// A painting operator's or crew helper's pending share of one record
// (accounts_dep.painting_temp, keyed by the worker).
struct PendingShare
{
    int productId = 0;
    int workerId = 0;
    int operationId = 0;
    double rate = 0.0; // roubles per hour, written to 2 places
    int hours = 0;
    int colour = 0;
};

// The current record of a shift dataset.
ListedRecord listedRecord(const Dataset &shiftRecords);

// Production records (accounts_dep.smena) and the helper workers of a record
// (accounts_dep.person_temp until they are saved as records of their own).
// Each action runs in one transaction and recomputes the shift timesheet days
// it touches; server errors are thrown as db::SqlError.
class RecordStore
{
public:
    explicit RecordStore(Database &database);

    enum class WriteOutcome {
        Written,
        Duplicate,        // a record of the same identity exists
        Gone,             // the changed record was deleted meanwhile
        ChangedMeanwhile, // the changed record is no longer what the editor showed
    };
    struct WriteResult
    {
        WriteOutcome outcome = WriteOutcome::Written;
        int recordId = 0;   // the new record's id; 0 for a change
        int pendingKey = 0; // key of the helpers pending for this record
    };
    // The record the editor changes, with its version when the editor opened.
    struct ChangedRecord
    {
        int id = 0;
        QString version;
    };

    // The version (xmin) of a listed record, provided the row still holds what
    // the sheet listed; empty when it differs or is gone.
    QString versionOf(const ListedRecord &listed);

    // Writes a new record, or the changed one, under the identity's lock: the
    // duplicate check, the write and the timesheet days the record lands on
    // and leaves. A changed record's helpers get a pending key of their own,
    // negative, drawn once per write so that two workstations never share it.
    WriteResult write(const ProductionRecord &record, std::optional<ChangedRecord> changed);

    // Deletes a record and recomputes the timesheet day it leaves.
    void deleteRecord(int recordId, int workerId, int shift, const QDate &date);

    // Inserts a row of accounts_dep.smena and returns its id; runs inside the
    // caller's db::Transaction.
    int insertRecord(const NewRecordRow &row);

    // The pending helpers of a key (parameter s_id), owned by `owner`.
    Dataset *pendingHelpers(QObject *owner) const;
    // Adds a pending helper of `pendingKey`; its session holds the key.
    void addPendingHelper(int pendingKey, int workerId, double rate, double hours);
    void removePendingHelper(int pendingRowId);
    // Writes each pending helper of `helpers` (an open pendingHelpers dataset)
    // as a helper share record of the written record's product, date, shift
    // and colour, removes the pending rows and recomputes the helpers' days;
    // then frees the key.
    void saveHelpers(const Dataset &helpers, int pendingKey, int productId, const QDate &date,
                     int shift, int colour);
    // Removes every pending helper of the key and frees it.
    void discardPendingHelpers(int pendingKey);
    // Removes the helpers left by editings that never ended.
    void removeAbandonedHelpers();

    // The day's records of one shift with hours above 0, for a share
    // (parameters i_smena, d_date), owned by `owner`.
    Dataset *recordsWithHours(QObject *owner) const;
    // Keeps those records to the painting kinds (on) or lists every kind.
    static void keepPaintingKinds(Dataset &records, bool on);
    // Adds a pending share row; the session holds the worker's key.
    void addPendingShare(const PendingShare &share);

private:
    Database &m_database;
};

} // namespace db
