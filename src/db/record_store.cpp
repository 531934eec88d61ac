/*
 * Production records in accounts_dep.smena and the pending rows of their editing. write takes an
 * advisory transaction lock on the record's identity, checks a changed record's row version,
 * counts duplicates, then updates or inserts and recomputes the affected timesheet days, all in
 * one transaction. Helper workers are kept as pending rows in person_temp under a pending key, the
 * new record's id or a negative sequence key for a change, held by a shared advisory lock through
 * pending_rows; saveHelpers turns them into records of their own and releases the key. Painting
 * shares go to painting_temp under the worker's id as key.
 */
#include "db/record_store.h"

#include "core/reserved_ids.h"
#include "core/rounding.h"
#include "db/advisory_locks.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/pending_rows.h"
#include "db/row_version.h"
#include "db/timesheet_rows.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace db {

namespace {

// The advisory lock class under which every record identity is locked.
constexpr int kRecordIdentityLock = advisory::kRecordIdentity;

// A cell of the shift timesheet: the worker's hours of one shift on one day.
struct TimesheetDay
{
    int workerId = 0;
    int shift = 0;
    QDate date;

    // Date first, then worker and shift: the sort order recomputeDays uses.
    auto key() const { return std::make_tuple(date, workerId, shift); }
    // Equality compares the same tuple, so std::unique below drops exact repeats.
    bool operator==(const TimesheetDay &other) const { return key() == other.key(); }
};

// Recomputes the days in date order, the order every action takes their locks in.
void recomputeDays(QSqlDatabase db, std::vector<TimesheetDay> days)
{
    // One sort order for every action means two transactions lock days in the same order and do
    // not wait on each other in a circle.
    std::sort(days.begin(), days.end(),
              [](const TimesheetDay &a, const TimesheetDay &b) { return a.key() < b.key(); });
    // A change that keeps worker, shift and date pushes the same day twice; after unique it is
    // recomputed once.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    for (const TimesheetDay &day : days)
        db::recomputeShiftDay(db, day.workerId, day.shift, day.date);
}

const QString kRecordTable = QStringLiteral("accounts_dep.smena");

// hashtext folds the identity text to the second integer key; two identities with the same hash
// merely wait on one lock.
const QString kLockIdentity =
    QStringLiteral("select pg_advisory_xact_lock(:lock_class, hashtext(:identity))");

// id<>:id leaves out the record being changed; the colour is part of the identity too.
const QString kCountIdentity = QStringLiteral(
    "select count(id) as cnt from accounts_dep.SMENA where w_id=:w_id and o_id=:o_id "
    "and i_id=:i_id and data=:data and smena=:smena and id<>:id and color=:color");

// for update locks the row until the transaction ends; xmin changes with every update of the row,
// so its text marks the row's version.
const QString kLockRecord = QStringLiteral(
    "select w_id, smena, data, xmin::text as row_version "
    "from accounts_dep.smena where id=:id for update");

// A record as the database has it now, locked until the transaction ends.
struct LockedRecord
{
    TimesheetDay day; // where the record counts in the timesheet
    QString version;  // xmin
};

// Empty when the record is gone.
std::optional<LockedRecord> lockRecord(QSqlDatabase db, int recordId)
{
    // A private dataset on the given connection; an empty result means no row has that id.
    Dataset record;
    record.setDatabase(db);
    record.setSql(kLockRecord);
    record.setParam(QStringLiteral("id"), recordId);
    record.open();
    if (record.isEmpty())
        return std::nullopt;
    return LockedRecord{
        {record.integer(QStringLiteral("w_id")), record.integer(QStringLiteral("smena")),
         record.field(QStringLiteral("data")).toDate()},
        record.text(QStringLiteral("row_version"))};
}

// nextval gives a fresh number and the minus turns it negative, e.g. 57 becomes -57.
const QString kDrawPendingKey = QStringLiteral(
    "select (-nextval(pg_get_serial_sequence('accounts_dep.person_temp', 'id')))::integer "
    "as pending_key");

// A key for the pending helpers of one change of a record: negative, so it
// never meets a written record's id, and drawn from a sequence, so no other
// editing gets it.
int drawPendingKey(QSqlDatabase db)
{
    // Draws the key inside the caller's transaction on the same connection.
    Dataset key;
    key.setDatabase(db);
    key.setSql(kDrawPendingKey);
    key.open();
    return key.integer(QStringLiteral("pending_key"));
}

// The row still holds what the sheet listed; the price compares at the 4
// places it is written with.
const QString kListedCondition = QStringLiteral(
    "w_id=:w_id and i_id=:i_id and o_id=:o_id and "
    "kol_vo=cast(:kol_vo as numeric) and brak=:brak and data=:data and "
    "smena=:smena and color=:color and \"time\"=:hours and "
    "abs(cena-cast(:cena as double precision))<0.00005");

// The update sets no ok column, so a changed record keeps its ok value.
const QString kUpdateRecord = QStringLiteral(
    "update accounts_dep.SMENA set w_id=:w_id, i_id=:i_id, o_id=:o_id, "
    "cena=:cena, kol_vo=:kol_vo, brak=:brak, data=:data, smena=:smena, "
    "color=:color, time=:hours, vvod=:vvod, prize=:prize, id_doc=:id_doc, "
    "id_doc_item=:id_doc_item, f_gds_qty_use=:f_gds_qty_use, "
    "id_gds_use=:id_gds_use, id_cons_use=:id_cons_use where id=:id");

// vvod: a day bound, or the server's present time when none is.
const QString kInsertRecord = QStringLiteral(
    "insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, "
    "color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, "
    "id_cons_use) values(:w_id, :i_id, :o_id, :cena, :kol_vo, :brak, :data, :smena, "
    ":color, :hours, coalesce(:vvod, now()), :ok, :prize, :id_doc, :id_doc_item, "
    ":f_gds_qty_use, :id_gds_use, :id_cons_use) returning id as cur_id");

// Deletes only the record row; the caller recomputes the timesheet day.
const QString kDeleteRecord = QStringLiteral("delete from accounts_dep.smena where id=:id");

// f_count comes back as hours times rate, e.g. f_time 8 and rate 12.5 give 100, the amount
// saveHelpers writes as the helper's price.
const QString kPendingHelpers = QStringLiteral(
    "select pt.id as pt_id, pt.f_time, pt.f_time*pt.f_count as f_count,  p.* "
    "from accounts_dep.person p, accounts_dep.person_temp pt "
    "where p.id=pt.id_person and pt.id_smena =:s_id");

// type is bound as 1 by addPendingHelper.
const QString kInsertPendingHelper = QStringLiteral(
    "insert into accounts_dep.person_temp(id_smena, id_person, f_count, f_time, type) "
    "values(:id_smena, :id_person, :f_count, :f_time, :type)");

const QString kDeletePendingHelper =
    QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id=:id");

const QString kDeletePendingHelpersOfKey =
    QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id_smena=:id_smena");

// Only records with hours above 0 are listed, for one shift and date given by i_smena and d_date.
const QString kRecordsWithHours = QStringLiteral(
    "select s.id, s.i_id, s.o_id, s.w_id, "
    "sum(s.cena*(s.kol_vo-s.brak))::numeric(100,2) as f_summ, "
    "sum(s.\"time\") as t_time, izdel.marka, vid_oper.vid, oper.naimen, color, "
    "s.\"data\", s.smena, vid_oper.id v_id\n"
    "from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,"
    "accounts_dep.smena s,accounts_dep.vid_oper\n"
    "where s.i_id=izdel.id and s.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) "
    "and oper.vid=vid_oper.id and s.smena=:i_smena and s.data=:d_date "
    "and s.\"time\" >0\n"
    "group by s.id, s.i_id, s.o_id, s.w_id,izdel.marka, vid_oper.vid, oper.naimen,  "
    "color, vid_oper.id\n"
    "order by izdel.marka, vid_oper.vid, oper.naimen, color");

// Shares are keyed by id_p, the worker, which is the key addPendingShare holds.
const QString kInsertPendingShare = QStringLiteral(
    "insert into accounts_dep.painting_temp(id_i, id_p, id_o, f_count, f_time, color) "
    "values(:id_i, :id_p, :id_o, :f_count, :f_time, :color)");

// A change's columns; the update keeps `ok`.
void bindRecord(Command &statement, const ProductionRecord &r)
{
    // Binds the columns of kUpdateRecord; the id is bound by the caller.
    statement.setParam(QStringLiteral("w_id"), r.workerId);
    statement.setParam(QStringLiteral("i_id"), r.productId);
    statement.setParam(QStringLiteral("o_id"), r.operationId);
    // Rounded half-even to the 4 places the price is stored with, as the insert path does.
    statement.setDecimal(QStringLiteral("cena"), core::roundHalfEven(r.price, 4), 4);
    statement.setParam(QStringLiteral("kol_vo"), r.quantity);
    statement.setParam(QStringLiteral("brak"), r.rejects);
    statement.setParam(QStringLiteral("data"), r.date);
    statement.setParam(QStringLiteral("smena"), r.shift);
    statement.setParam(QStringLiteral("color"), r.colour);
    statement.setParam(QStringLiteral("hours"), r.hours);
    // vvod is today's client date on every change.
    statement.setParam(QStringLiteral("vvod"), QDate::currentDate());
    statement.setParam(QStringLiteral("prize"), 0);
    // The five document columns are written as 0.
    for (const char *zero : {"id_doc", "id_doc_item", "f_gds_qty_use", "id_gds_use", "id_cons_use"})
        statement.setParam(QString::fromLatin1(zero), 0);
}

} // namespace

void lockRecordIdentity(QSqlDatabase db, const RecordIdentity &identity)
{
    Command lock(db, kLockIdentity);
    lock.setParam(QStringLiteral("lock_class"), kRecordIdentityLock);
    // The identity text joins worker, operation, product, ISO date, shift and colour with slashes,
    // so equal identities always give equal text.
    lock.setParam(QStringLiteral("identity"), QStringLiteral("%1/%2/%3/%4/%5/%6")
                                                  .arg(identity.workerId)
                                                  .arg(identity.operationId)
                                                  .arg(identity.productId)
                                                  .arg(identity.date.toString(Qt::ISODate))
                                                  .arg(identity.shift)
                                                  .arg(identity.colour));
    // The lock lasts until the caller's transaction ends, so a concurrent write of the same
    // identity waits for the commit before counting.
    lock.exec();
}

int countRecords(QSqlDatabase db, const RecordIdentity &identity, int exceptId)
{
    // Counts on the connection passed in, so it sees the caller's own transaction.
    Dataset count;
    count.setDatabase(db);
    count.setSql(kCountIdentity);
    count.setParam(QStringLiteral("w_id"), identity.workerId);
    count.setParam(QStringLiteral("o_id"), identity.operationId);
    count.setParam(QStringLiteral("i_id"), identity.productId);
    count.setParam(QStringLiteral("data"), identity.date);
    count.setParam(QStringLiteral("smena"), identity.shift);
    count.setParam(QStringLiteral("id"), exceptId);
    count.setParam(QStringLiteral("color"), identity.colour);
    count.open();
    return count.integer(QStringLiteral("cnt"));
}

// Price, quantity, rejects and colour are read both as numbers and as text; the text forms feed
// versionOf unchanged.
ListedRecord listedRecord(const Dataset &records)
{
    ListedRecord r;
    r.id = records.integer(QStringLiteral("id"));
    r.workerId = records.integer(QStringLiteral("w_id"));
    r.productId = records.integer(QStringLiteral("i_id"));
    r.operationId = records.integer(QStringLiteral("o_id"));
    r.workerName = records.text(QStringLiteral("fio"));
    r.productMark = records.text(QStringLiteral("marka"));
    r.operationKind = records.text(QStringLiteral("vid"));
    r.productKind = records.integer(QStringLiteral("naimen"));
    r.price = records.number(QStringLiteral("cena"));
    r.priceText = records.text(QStringLiteral("cena"));
    r.quantity = records.number(QStringLiteral("kol_vo"));
    r.quantityText = records.text(QStringLiteral("kol_vo"));
    r.rejects = records.integer(QStringLiteral("brak"));
    r.rejectsText = records.text(QStringLiteral("brak"));
    r.date = records.field(QStringLiteral("data")).toDate();
    r.shift = records.integer(QStringLiteral("smena"));
    r.colour = records.integer(QStringLiteral("color"));
    r.colourText = records.text(QStringLiteral("color"));
    r.hours = records.integer(QStringLiteral("time"));
    return r;
}

RecordStore::RecordStore(Database &database) : m_database(database) {}

QString RecordStore::versionOf(const ListedRecord &listed)
{
    // The row must still match the listed values; quantity and price go as text so the server
    // casts them itself instead of comparing client doubles.
    return db::rowVersion(m_database.ADO_DB, kRecordTable, listed.id, kListedCondition,
                          {{QStringLiteral("w_id"), listed.workerId},
                           {QStringLiteral("i_id"), listed.productId},
                           {QStringLiteral("o_id"), listed.operationId},
                           {QStringLiteral("kol_vo"), listed.quantityText},
                           {QStringLiteral("brak"), listed.rejects},
                           {QStringLiteral("data"), listed.date},
                           {QStringLiteral("smena"), listed.shift},
                           {QStringLiteral("color"), listed.colour},
                           {QStringLiteral("hours"), listed.hours},
                           {QStringLiteral("cena"), listed.priceText}});
}

RecordStore::WriteResult RecordStore::write(const ProductionRecord &record,
                                            std::optional<ChangedRecord> changed)
{
    QSqlDatabase db = m_database.ADO_DB;
    const RecordIdentity identity{record.workerId, record.operationId, record.productId,
                                  record.date,     record.shift,       record.colour};
    // 0 when inserting, so the duplicate count leaves out no record by id.
    const int changedId = changed ? changed->id : 0;
    WriteResult result;
    Transaction transaction(db);
    // The identity lock comes before any read, so the duplicate count below cannot race another
    // writer of the same identity.
    lockRecordIdentity(db, identity);
    // The day the record goes to; a change adds the day it leaves.
    std::vector<TimesheetDay> days{{record.workerId, record.shift, record.date}};
    if (changed) {
        // The day the record leaves, as the database has it now.
        const std::optional<LockedRecord> left = lockRecord(db, changedId);
        if (!left) {
            result.outcome = WriteOutcome::Gone;
            return result;
        }
        // A version other than the one the editor read means someone changed the record meanwhile;
        // nothing is written.
        if (left->version != changed->version) {
            result.outcome = WriteOutcome::ChangedMeanwhile;
            return result;
        }
        days.push_back(left->day);
    }
    // Duplicate, Gone and ChangedMeanwhile return before the commit, with recordId and pendingKey
    // left as default.
    if (countRecords(db, identity, changedId) > 0) {
        result.outcome = WriteOutcome::Duplicate;
        return result;
    }
    if (changed) {
        Command update(db, kUpdateRecord);
        update.setParam(QStringLiteral("id"), changedId);
        bindRecord(update, record);
        update.exec();
        // A change gets a fresh negative key, since the record's id may have its helper rows from
        // before.
        result.pendingKey = drawPendingKey(db);
    } else {
        // The price goes as text with 4 decimals after half-even rounding, the same value
        // bindRecord would bind.
        result.recordId =
            insertRecord({record.workerId, record.productId, record.operationId,
                          QString::number(core::roundHalfEven(record.price, 4), 'f', 4),
                          record.quantity, record.rejects, record.date, record.shift, record.colour,
                          record.hours, QDate::currentDate()});
        // A new record's helpers are pending under its own positive id.
        result.pendingKey = result.recordId;
    }
    // Both days are recomputed in the same transaction as the write, so the timesheet never shows
    // the record in one day and missing from the other.
    recomputeDays(db, days);
    transaction.commit();
    return result;
}

void RecordStore::deleteRecord(int recordId, int workerId, int shift, const QDate &date)
{
    QSqlDatabase db = m_database.ADO_DB;
    // The record and its timesheet day go together or not at all.
    Transaction transaction(db);
    Command remove(db, kDeleteRecord);
    remove.setParam(QStringLiteral("id"), recordId);
    remove.exec();
    // The timesheet day is recomputed from the rows left after the delete.
    db::recomputeShiftDay(db, workerId, shift, date);
    transaction.commit();
}

int RecordStore::insertRecord(const NewRecordRow &row)
{
    Dataset insert;
    insert.setDatabase(m_database.ADO_DB);
    insert.setSql(kInsertRecord);
    insert.setParam(QStringLiteral("w_id"), row.workerId);
    insert.setParam(QStringLiteral("i_id"), row.productId);
    insert.setParam(QStringLiteral("o_id"), row.operationId);
    insert.setParam(QStringLiteral("cena"), row.price);
    insert.setParam(QStringLiteral("kol_vo"), row.quantity);
    insert.setParam(QStringLiteral("brak"), row.rejects);
    insert.setParam(QStringLiteral("data"), row.date);
    insert.setParam(QStringLiteral("smena"), row.shift);
    insert.setParam(QStringLiteral("color"), row.colour);
    insert.setParam(QStringLiteral("hours"), row.hours);
    // With no date a null QDate is bound, and coalesce in the insert puts the server's now() in
    // vvod.
    insert.setParam(QStringLiteral("vvod"), row.enteredOn ? QVariant(*row.enteredOn)
                                                          : QVariant(QMetaType::fromType<QDate>()));
    // A new record is written with ok 'no'.
    insert.setParam(QStringLiteral("ok"), QStringLiteral("no"));
    insert.setParam(QStringLiteral("prize"), 0);
    for (const char *zero : {"id_doc", "id_doc_item", "f_gds_qty_use", "id_gds_use", "id_cons_use"})
        insert.setParam(QString::fromLatin1(zero), 0);
    insert.open();
    // cur_id is the id the insert's returning clause gives.
    return insert.integer(QStringLiteral("cur_id"));
}

Dataset *RecordStore::pendingHelpers(QObject *owner) const
{
    return m_database.dataset(QStringLiteral("person"), owner, kPendingHelpers);
}

void RecordStore::addPendingHelper(int pendingKey, int workerId, double rate, double hours)
{
    // Held before every insert, since a reconnect drops the session's locks; a second hold in the
    // same session does nothing.
    db::holdPendingKey(m_database.ADO_DB, db::PendingRows::Helpers, pendingKey);
    Command insert(m_database.ADO_DB, kInsertPendingHelper);
    insert.setParam(QStringLiteral("id_smena"), pendingKey);
    insert.setParam(QStringLiteral("id_person"), workerId);
    // The rate goes with 2 decimals and the hours with 6.
    insert.setDecimal(QStringLiteral("f_count"), rate, 2);
    insert.setDecimal(QStringLiteral("f_time"), hours, 6);
    insert.setParam(QStringLiteral("type"), 1);
    insert.exec();
}

void RecordStore::removePendingHelper(int pendingRowId)
{
    Command remove(m_database.ADO_DB, kDeletePendingHelper);
    remove.setParam(QStringLiteral("id"), pendingRowId);
    remove.exec();
}

void RecordStore::saveHelpers(const Dataset &helpers, int pendingKey, int productId,
                              const QDate &date, int shift, int colour)
{
    QSqlDatabase db = m_database.ADO_DB;
    std::vector<TimesheetDay> days;
    {
        Transaction transaction(db);
        for (int row = 0; row < helpers.recordCount(); ++row) {
            // Each helper row's id is the person's id, from p.* of kPendingHelpers.
            const int helper = helpers.value(row, QStringLiteral("id")).toInt();
            // The helper's amount (hours x rate) is the unit price of one piece.
            insertRecord(
                {helper, productId, core::kHelperShareOperation,
                 helpers.value(row, QStringLiteral("f_count")).toString(), 1, 0, date, shift,
                 colour, qRound(helpers.value(row, QStringLiteral("f_time")).toString().toDouble()),
                 std::nullopt});
            // The pending row goes in the same transaction as its record, so a failure leaves both
            // untouched.
            removePendingHelper(helpers.value(row, QStringLiteral("pt_id")).toInt());
            days.push_back({helper, shift, date});
        }
        // The helpers' hours count in their own timesheet days, as a
        // month rebuild would count them.
        recomputeDays(db, days);
        transaction.commit();
    }
    // Released after the commit, once no pending rows remain under the key.
    db::releasePendingKey(db, db::PendingRows::Helpers, pendingKey);
}

void RecordStore::discardPendingHelpers(int pendingKey)
{
    // Deletes every pending helper of the key, then gives the key's lock back.
    Command remove(m_database.ADO_DB, kDeletePendingHelpersOfKey);
    remove.setParam(QStringLiteral("id_smena"), pendingKey);
    remove.exec();
    db::releasePendingKey(m_database.ADO_DB, db::PendingRows::Helpers, pendingKey);
}

void RecordStore::removeAbandonedHelpers()
{
    // The count of removed rows is not used.
    db::removeAbandonedPending(m_database.ADO_DB, db::PendingRows::Helpers);
}

Dataset *RecordStore::recordsWithHours(QObject *owner) const
{
    return m_database.dataset(QStringLiteral("painting"), owner, kRecordsWithHours);
}

void RecordStore::keepPaintingKinds(Dataset &records, bool on)
{
    // With on, only rows whose v_id is 2 or 3 stay; with off the filter string stays set but is
    // not applied.
    if (on)
        records.setFilter(QStringLiteral("v_id=2 or v_id=3"));
    records.setFiltered(on);
}

void RecordStore::addPendingShare(const PendingShare &share)
{
    // The worker's pending rows are alive while this session holds the key.
    db::holdPendingKey(m_database.ADO_DB, db::PendingRows::Shares, share.workerId);
    Command insert(m_database.ADO_DB, kInsertPendingShare);
    insert.setParam(QStringLiteral("id_i"), share.productId);
    insert.setParam(QStringLiteral("id_p"), share.workerId);
    insert.setParam(QStringLiteral("id_o"), share.operationId);
    // The rate goes with 2 decimals, the hours as given.
    insert.setDecimal(QStringLiteral("f_count"), share.rate, 2);
    insert.setParam(QStringLiteral("f_time"), share.hours);
    insert.setParam(QStringLiteral("color"), share.colour);
    insert.exec();
}

} // namespace db
