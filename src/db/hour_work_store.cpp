/*
 * Reads and writes accounts_dep.fatigue rows and keeps their hour-work timesheet days in step.
 * Add, change and remove each run in one Transaction: the row is written or deleted with a
 * Command, and db::recomputeHourWorkDay runs for every affected day before commit. An exception
 * from any of these statements leaves the Transaction to roll everything back. A change first
 * locks the row `for update` and compares its xmin text with the caller's version; a missing row
 * gives Gone and a moved-on row gives ChangedMeanwhile, with nothing written. The list and kinds
 * datasets are only built here; the caller binds d_date or cnt and opens them.
 */
#include "db/hour_work_store.h"

#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/row_version.h"
#include "db/timesheet_rows.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace db {

namespace {

// One hour-work timesheet row's day; compared so that an action recomputing
// two of them always takes their locks in the same order.
struct HourWorkDay
{
    int worker = 0;
    int kind = 0;
    int night = 0;
    std::optional<qint64> group;
    QDate date;

    // Tuples compare field by field; an empty group sorts before any group id.
    auto key() const { return std::tie(worker, kind, night, group, date); }
    bool operator<(const HourWorkDay &o) const { return key() < o.key(); }
    bool operator==(const HourWorkDay &o) const { return key() == o.key(); }
};

std::optional<qint64> groupOf(const QVariant &group)
{
    // SQL NULL becomes nullopt, which stays distinct from group 0.
    return group.isNull() ? std::nullopt : std::optional<qint64>(group.toLongLong());
}

} // namespace

HourWorkStore::HourWorkStore(Database &database) : m_database(database) {}

// Products and kinds of hour work have ids from the utility work's on.
const char *const kDayList =
    "select distinct vo.vid, p.fio, i.s_caption, (f.cnt*f.price) as summ,  f.*, "
    "case when f.i_holiday=0 then '' else '+' end as s_holiday, "
    "case when f.i_night=0 then '' else '+' end as s_night\n"
    "from accounts_dep.fatigue f, cmn_classifier.item i, accounts_dep.person p,"
    "accounts_dep.vid_oper vo, accounts_dep.oper o \n"
    "where f.id_nom =i.id and p.id=f.id_p and vo.id = f.id_o and o.i_id >=:first_product "
    "and o.vid >=:first_kind and f.d_date = :d_date\n"
    "order by p.fio, f.id";

Dataset *HourWorkStore::createDayList(QObject *owner) const
{
    // d_date is left unbound, so opening throws until the caller sets it.
    Dataset *list = m_database.dataset(QStringLiteral("fatigue"), owner);
    list->setSql(QString::fromUtf8(kDayList));
    list->setParam(QStringLiteral("first_product"), core::kUtilityWorkOperation);
    // The same operation id bounds both o.i_id and o.vid from below.
    list->setParam(QStringLiteral("first_kind"), core::kUtilityWorkOperation);
    return list;
}

const char *const kKinds =
    "select vo.id, vo.vid, n.price, (n.price*:cnt) as summ from accounts_dep.vid_oper vo,"
    "accounts_dep.norm n, accounts_dep.oper o \n"
    "where n.o_id =o.id and o.vid=vo.id and (vo.id = :utility_work or vo.id = :average_rate)";

Dataset *HourWorkStore::createKinds(QObject *owner) const
{
    Dataset *kinds = m_database.dataset(QStringLiteral("type_work"), owner);
    kinds->setSql(QString::fromUtf8(kKinds));
    kinds->setParam(QStringLiteral("utility_work"), core::kUtilityWorkOperation);
    // cnt is left unbound; the caller sets the hour count before opening.
    kinds->setParam(QStringLiteral("average_rate"), core::kAveragePieceRateOperation);
    return kinds;
}

const char *const kShownRow =
    "id_p=:id_p and id_o=:id_o and id_nom=:id_nom and cnt=:cnt and "
    "price is not distinct from cast(:price as numeric) and "
    "i_holiday=:i_holiday and i_night=:i_night and d_date=:d_date";

QString HourWorkStore::versionOf(const HourWorkRow &row) const
{
    // The row matches only if every shown column still holds what was read; `is not distinct from`
    // lets a NULL price match a NULL read value.
    return db::rowVersion(m_database.ADO_DB, QStringLiteral("accounts_dep.fatigue"), row.id,
                          QString::fromUtf8(kShownRow),
                          {{QStringLiteral("id_p"), row.workerId},
                           {QStringLiteral("id_o"), row.kind},
                           {QStringLiteral("id_nom"), row.groupId},
                           {QStringLiteral("cnt"), row.hours},
                           {QStringLiteral("price"), row.price},
                           {QStringLiteral("i_holiday"), row.dayOff},
                           {QStringLiteral("i_night"), row.night},
                           {QStringLiteral("d_date"), row.date}});
}

HourWorkStore::Outcome HourWorkStore::add(const HourWorkEntry &entry)
{
    // A new row has no id and no version to check.
    return write(std::nullopt, {}, entry);
}

HourWorkStore::Outcome HourWorkStore::change(int rowId, const QString &version,
                                             const HourWorkEntry &entry)
{
    return write(rowId, version, entry);
}

const char *const kInsert =
    "INSERT INTO accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, "
    "i_smena, cnt, price, i_holiday, i_night)VALUES(:id_nom, :id_o, :id_p, :d_date, "
    ":i_mnth, :i_year, :i_smena, :cnt, :price, :i_holiday, :i_night)";
const char *const kLockRow =
    "select id_p, id_o, i_night, id_nom, d_date, xmin::text as row_version "
    "from accounts_dep.fatigue where id = :id for update";
const char *const kUpdate =
    "UPDATE accounts_dep.fatigue SET id_nom=:id_nom, id_o=:id_o, id_p=:id_p, "
    "cnt=:cnt, price=:price, i_holiday=:i_holiday, i_night=:i_night where id=:id";

HourWorkStore::Outcome HourWorkStore::write(std::optional<int> rowId, const QString &version,
                                            const HourWorkEntry &entry)
{
    // Night is kept as 0 or 1 for both the day key and the bound value, so an unchanged key
    // compares equal to the one read back.
    const int night = entry.night ? 1 : 0;
    std::vector<HourWorkDay> days{{entry.workerId, entry.kind, night, entry.groupId, entry.date}};
    // The Transaction opens before the `for update` lock, so the lock lasts until commit or
    // rollback.
    Transaction transaction(m_database.ADO_DB);
    Command write;
    write.setDatabase(m_database.ADO_DB);
    if (!rowId) {
        // Only an insert binds the date, month, year and shift; an update keeps the row's date, so
        // entry.date and entry.shift do not apply to a change.
        write.setSql(QString::fromUtf8(kInsert));
        write.setParam(QStringLiteral("d_date"), entry.date);
        write.setParam(QStringLiteral("i_mnth"), entry.date.month());
        write.setParam(QStringLiteral("i_year"), entry.date.year());
        write.setParam(QStringLiteral("i_smena"), entry.shift);
    } else {
        // The combination the row leaves, as the database holds it now.
        Dataset old;
        old.setDatabase(m_database.ADO_DB);
        old.setSql(QString::fromUtf8(kLockRow));
        old.setParam(QStringLiteral("id"), *rowId);
        old.open();
        if (old.isEmpty())
            return Outcome::Gone;
        if (old.text(QStringLiteral("row_version")) != version)
            return Outcome::ChangedMeanwhile;
        const QDate day = old.field(QStringLiteral("d_date")).toDate();
        // The new values stay on the row's existing date, since the UPDATE leaves d_date alone.
        days.front().date = day;
        // The day the row leaves, read from the locked row; moving it from worker 3 to worker 4
        // gives two keys, and both are recomputed.
        days.push_back({old.integer(QStringLiteral("id_p")), old.integer(QStringLiteral("id_o")),
                        old.integer(QStringLiteral("i_night")),
                        groupOf(old.field(QStringLiteral("id_nom"))), day});
        write.setSql(QString::fromUtf8(kUpdate));
        write.setParam(QStringLiteral("id"), *rowId);
    }
    write.setParam(QStringLiteral("id_nom"), entry.groupId);
    write.setParam(QStringLiteral("id_o"), entry.kind);
    write.setParam(QStringLiteral("id_p"), entry.workerId);
    write.setParam(QStringLiteral("cnt"), entry.hours);
    // Bound as the Decimal's text, so no floating value reaches the strict binding check.
    write.setParam(QStringLiteral("price"), entry.price.toString());
    write.setParam(QStringLiteral("i_holiday"), entry.dayOff ? 1 : 0);
    write.setParam(QStringLiteral("i_night"), night);
    write.exec();
    std::sort(days.begin(), days.end());
    // When the key did not change, the two equal entries collapse and that day is recomputed once.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    for (const HourWorkDay &d : days)
        db::recomputeHourWorkDay(m_database.ADO_DB, d.worker, d.kind, d.night, d.group, d.date);
    // If commit throws, the Transaction has already rolled back.
    transaction.commit();
    return Outcome::Written;
}

const char *const kLockDoomed =
    "select id_p, id_o, i_night, id_nom, d_date from "
    "accounts_dep.fatigue where id = :id for update";
const char *const kDelete = "delete from accounts_dep.fatigue where id=:id";

HourWorkStore::Outcome HourWorkStore::remove(int rowId)
{
    Transaction transaction(m_database.ADO_DB);
    // The row as the database holds it now: its day is recomputed from what remains.
    Dataset doomed;
    doomed.setDatabase(m_database.ADO_DB);
    doomed.setSql(QString::fromUtf8(kLockDoomed));
    doomed.setParam(QStringLiteral("id"), rowId);
    doomed.open();
    // The row is locked until commit; an empty result means it was deleted meanwhile, and the
    // empty transaction is still committed.
    const bool gone = doomed.isEmpty();
    if (!gone) {
        Command remove(m_database.ADO_DB, QString::fromUtf8(kDelete));
        remove.setParam(QStringLiteral("id"), rowId);
        remove.exec();
        // The key comes from values read before the delete, and the day is recomputed from the
        // rows that remain.
        db::recomputeHourWorkDay(m_database.ADO_DB, doomed.integer(QStringLiteral("id_p")),
                                 doomed.integer(QStringLiteral("id_o")),
                                 doomed.integer(QStringLiteral("i_night")),
                                 groupOf(doomed.field(QStringLiteral("id_nom"))),
                                 doomed.field(QStringLiteral("d_date")).toDate());
    }
    // Closing drops the fetched row before commit.
    doomed.close();
    transaction.commit();
    return gone ? Outcome::Gone : Outcome::Written;
}

// Each row's price comes from its worker's records of the month alone; the
// records are read once, not once per product.
const char *const kAverageRate =
    "UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
    "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  "
    "coalesce(sum((s.kol_vo-s.brak)*((s.cena+s.cena*f.i_night*0.2)*"
    "(case when f.i_holiday = 0 then 1 else 2 end)))/sum(time),0)::numeric(10,2) end "
    "as price  from accounts_dep.smena s, accounts_dep.person p where  "
    "s.data<:next_month and s.data>=:first_day and p.id=s.w_id and p.id=f.id_p "
    "group by p.id),0) where i_mnth = :month and i_year = :year and id_o =:kind";

int HourWorkStore::priceAveragePieceRateRows(const QDate &day)
{
    Command update(m_database.ADO_DB, QString::fromUtf8(kAverageRate));
    // Any day of a month gives that month's first day, and addMonths(1) gives the exclusive upper
    // bound of the production-record window.
    const QDate first(day.year(), day.month(), 1);
    update.setParam(QStringLiteral("first_day"), first);
    update.setParam(QStringLiteral("next_month"), first.addMonths(1));
    update.setParam(QStringLiteral("month"), first.month());
    update.setParam(QStringLiteral("year"), first.year());
    update.setParam(QStringLiteral("kind"), core::kAveragePieceRateOperation);
    // Only rows of this kind whose i_mnth and i_year match are updated; the count comes from
    // numRowsAffected.
    return update.exec();
}

} // namespace db
