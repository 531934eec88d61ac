/*
 * Builds the Datasets the timesheet windows read: per-worker month lines from h_tabel joined to
 * person, month pay totals, lines per nomenclature group and a payroll summary. Each getter gets a
 * named dataset from the Database, sets its SQL and, for hour-work variants, binds the kind.
 * bindMonth then fills the month and date parameters by name, so it needs the SQL already set.
 * Month rebuilds are passed to the timesheet_rows functions on the ADO_DB connection.
 */
#include "db/timesheet_store.h"

#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/dataset.h"

#include <QStringList>

namespace db {

namespace {

// "sum(h.d1) d1, ..., sum(h.d31) d31": the day figures of a line.
QString daySums()
{
    // Sums across all the worker's h_tabel rows of the month that the query groups together, so
    // several shifts of one worker give one line.
    QStringList sums;
    for (int d = 1; d <= db::kDays; ++d)
        sums << QStringLiteral("sum(h.d%1) d%1").arg(d);
    return sums.join(QStringLiteral(", "));
}

// Gets the dataset called name from the Database, owned by owner, and sets its SQL; parameters are
// left to the caller.
Dataset *made(const Database &dm, const char *name, const QString &sql, QObject *owner)
{
    Dataset *ds = dm.dataset(QString::fromLatin1(name), owner);
    ds->setSql(sql);
    return ds;
}

// Years that have at least one timesheet row, in ascending order.
const char *const kYearListStatement =
    "select distinct ht.year from accounts_dep.h_tabel ht order by year";

} // namespace

TimesheetStore::TimesheetStore(Database &dm) : m_dm(dm) {}

Dataset *TimesheetStore::yearList(QObject *owner) const
{
    return made(m_dm, "q_year", QString::fromUtf8(kYearListStatement), owner);
}

namespace {

QString pieceworkStatement()
{
    // Lines of rows with i_type 0. Hours, pay ((quantity less rejects) times price, two places)
    // and average rate come from smena per worker, each subquery with its own pair of date
    // parameters so bindMonth can fill them by number. Average is pay over hours, 0 when hours are
    // absent or sum to 0: 8 hours and 1000 pay give 125.00.
    return QStringLiteral(
               "select p.s_caption fio, p.id,h.i_type, "
               "(select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and "
               "s.data>=:d_date2 and s.w_id=p.id) i_time, "
               "(select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s "
               "where s.data<:d_date3 and s.data>=:d_date4 and s.w_id=p.id) f_price, "
               "(select case when coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else "
               "coalesce(sum((s.kol_vo-s.brak)*s.cena)/sum(time),0)::numeric(10,2) end "
               "from accounts_dep.smena s where s.data<:d_date5 and s.data>=:d_date6 and "
               "s.w_id=p.id) average_price, ") +
           daySums() +
           QStringLiteral(
               " from  cmn_contractor.person p, accounts_dep.h_tabel h "
               "where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=0 "
               "group by p.id, p.s_caption, h.i_type "
               "order by fio");
}

// Lines of utility work or average piece rate (the kind bound as :kind) per
// worker and day/night flag.
QString hourWorkStatement()
{
    // Same shape from fatigue: hours are cnt and pay cnt * price; the subqueries match h.i_night,
    // so a worker's day and night lines are figured apart.
    return QStringLiteral(
               "select p.s_caption fio, p.id,h.i_type, case when h.i_night=0 then 'дн.' else "
               "'ноч.' end as s_night, h.i_night, "
               "(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and "
               "f.d_date>=:d_date2 and f.id_p=p.id and f.id_o=:kind and f.i_night=h.i_night) "
               "i_time, "
               "(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where "
               "f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=p.id and f.id_o=:kind and "
               "f.i_night=h.i_night) f_price, "
               "(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
               "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "
               "from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and "
               "f.id_p=p.id and f.id_o=:kind and f.i_night=h.i_night) average_price, ") +
           daySums() +
           QStringLiteral(
               " from  cmn_contractor.person p, accounts_dep.h_tabel h "
               "where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=:kind "
               "group by p.id, p.s_caption, h.i_type, h.i_night "
               "order by fio");
}

QString generalStatement()
{
    // All the worker's rows together: hours and pay add the smena and fatigue figures with an
    // absent part counted as 0, so 10 shift hours and no hour work give 10. There is no average
    // column here.
    return QStringLiteral(
               "select p.s_caption fio, p.id, "
               "coalesce((select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and "
               "s.data>=:d_date2 and s.w_id=p.id),0)+"
               "coalesce((select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date7 "
               "and f.d_date>=:d_date8 and f.id_p=p.id),0) i_time, "
               "coalesce((select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from "
               "accounts_dep.smena s where s.data<:d_date3 and s.data>=:d_date4 and "
               "s.w_id=p.id),0)+"
               "coalesce((select sum(f.cnt*f.price)::numeric(10,2)from accounts_dep.fatigue f "
               "where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id),0) f_price, ") +
           daySums() +
           QStringLiteral(
               " from  cmn_contractor.person p, accounts_dep.h_tabel h "
               "where h.year=:i_year and h.month=:i_month and h.w_id=p.id "
               "group by p.id, p.s_caption "
               "order by fio");
}

} // namespace

Dataset *TimesheetStore::workerSheet(WorkerSheet sheet, QObject *owner) const
{
    // General leaves the switch for the return below, which also serves any value outside the
    // enum.
    switch (sheet) {
        case WorkerSheet::Piecework:
            return made(m_dm, "H_Tabel0", pieceworkStatement(), owner);
        case WorkerSheet::UtilityWork: {
            Dataset *ds = made(m_dm, "H_Tabel7777", hourWorkStatement(), owner);
            // Only the kind is bound here; the month parameters come from bindMonth.
            ds->setParam(QStringLiteral("kind"), core::kUtilityWorkOperation);
            return ds;
        }
        case WorkerSheet::AveragePieceRate: {
            Dataset *ds = made(m_dm, "H_Tabel7778", hourWorkStatement(), owner);
            ds->setParam(QStringLiteral("kind"), core::kAveragePieceRateOperation);
            return ds;
        }
        case WorkerSheet::General:
            break;
    }
    return made(m_dm, "H_Tabel_all", generalStatement(), owner);
}

namespace {

// "Итого:" adds the production pay and the hour-work pay that exist: either
// alone is the total, and only a month with neither shows it empty.
const char *const kAllPriceStatement =
    "select case when a.piece is null and a.hours is null then null "
    "else (coalesce(a.piece,0)+coalesce(a.hours,0))::numeric(20,2) end as price from "
    "(select (select sum((s.kol_vo-s.brak)*s.cena) from accounts_dep.smena s where "
    "s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0) piece, "
    "(select sum(f.cnt*f.price) from accounts_dep.fatigue f where f.d_date<:d_date3 and "
    "f.d_date>=:d_date4 and f.cnt>0 and f.price>0) hours) a";

// Production pay alone, from rows with positive price and quantity; sum() gives NULL for a month
// without such rows.
const char *const kPriceStatement =
    "select sum((s.kol_vo-s.brak)*s.cena)::numeric(100,2) as price from accounts_dep.smena s "
    "where s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0";

// The month's pay of one kind of hour work (bound as :kind).
const char *const kHourWorkPriceStatement =
    "select sum(f.cnt*f.price)::numeric(100,2) as price from accounts_dep.fatigue f "
    "where f.d_date<:d_date1 and f.d_date>=:d_date2 and f.cnt>0 and f.price>0 and "
    "f.id_o=:kind";

} // namespace

Dataset *TimesheetStore::monthPay(MonthPay pay, QObject *owner) const
{
    switch (pay) {
        case MonthPay::All:
            return made(m_dm, "all_price", QString::fromUtf8(kAllPriceStatement), owner);
        case MonthPay::Production:
            return made(m_dm, "price", QString::fromUtf8(kPriceStatement), owner);
        case MonthPay::UtilityWork: {
            Dataset *ds = made(m_dm, "price7", QString::fromUtf8(kHourWorkPriceStatement), owner);
            ds->setParam(QStringLiteral("kind"), core::kUtilityWorkOperation);
            return ds;
        }
        case MonthPay::AveragePieceRate:
            break;
    }
    Dataset *ds = made(m_dm, "price8", QString::fromUtf8(kHourWorkPriceStatement), owner);
    ds->setParam(QStringLiteral("kind"), core::kAveragePieceRateOperation);
    return ds;
}

// Parameters: :id_o (the kind), :i_year, :i_month (integers), :d_date2,
// :d_date4, :d_date6, :d_date8 (the month's first day) and :d_date1, :d_date3,
// :d_date5, :d_date7 (the first day of the next month), all dates.
QString TimesheetStore::nomenclatureSheetSql()
{
    // Each day sum ends in a comma because p.id follows the list.
    QString days;
    for (int d = 1; d <= db::kDays; ++d)
        days += QStringLiteral("sum(h.d%1) d%1, ").arg(d);
    // i_time and f_price are per worker, flag and group, average_price covers all the worker's
    // groups of that kind and flag, and f_price_nom is the group's pay over all workers. The inner
    // join on item drops rows without a group.
    return QStringLiteral(
               "select distinct Trim(i.s_caption) as s_nom, Trim(p.s_caption) as fio, h.id_nom, "
               "case when h.i_night=0 then 'дн.' else 'ноч.' end as s_night, h.i_night, "
               "(select sum(f.cnt) from accounts_dep.fatigue f "
               "where f.d_date<:d_date1 and f.d_date>=:d_date2 and f.id_p=p.id "
               "and f.id_o=:id_o and f.i_night=h.i_night and f.id_nom=h.id_nom) i_time, "
               "(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f "
               "where f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=p.id "
               "and f.id_o=:id_o and f.i_night=h.i_night and f.id_nom=h.id_nom) f_price, "
               "(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 "
               "else coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "
               "from accounts_dep.fatigue f "
               "where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id "
               "and f.id_o=:id_o and f.i_night=h.i_night) average_price, "
               "(select sum(coalesce(f3.cnt*f3.price,0))::numeric(10,2) "
               "from accounts_dep.fatigue f3 "
               "where f3.d_date<:d_date7 and f3.d_date>=:d_date8 and f3.id_nom=h.id_nom "
               "and f3.id_o=:id_o) f_price_nom, ") +
           days +
           QStringLiteral(
               "p.id, h.i_type "
               "from  cmn_contractor.person p, accounts_dep.h_tabel h, cmn_classifier.item i "
               "where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=:id_o "
               "and h.id_nom=i.id "
               "group by p.id, p.s_caption, h.i_type, h.i_night, h.id_nom, i.s_caption "
               "order by s_nom, fio");
}

Dataset *TimesheetStore::nomenclatureSheet(HourWork kind, QObject *owner) const
{
    // Only UtilityWork takes the 7777 name and kind; any other value gets the average piece rate
    // ones.
    const bool utility = kind == HourWork::UtilityWork;
    Dataset *ds =
        made(m_dm, utility ? "H_Tabel_7777" : "H_Tabel_7778", nomenclatureSheetSql(), owner);
    ds->setParam(QStringLiteral("id_o"),
                 utility ? core::kUtilityWorkOperation : core::kAveragePieceRateOperation);
    return ds;
}

// Parameters :data1, :data3 (the month's first day) and :data2, :data4 (the
// first day of the next month), all dates.
QString TimesheetStore::payrollSummarySql()
{
    // UNION ALL: a union would drop a production line equal in worker, group,
    // date and amount to an hour-work line, and the worker would be paid once.
    return QStringLiteral(
        "select slct.fio, slct.s_caption s_nom, slct.id id_nom, "
        "sum(slct.sum)::numeric(15,2) sum_all, (sum(slct.sum)/1.2)::numeric(15,2) sum_all_12 "
        "from ("
        "SELECT p.fio, i.s_caption, i.id, sum(nf.f_sum)::numeric(15,2) AS sum, nf.d_date "
        "FROM accounts_dep.v_nom_f nf, cmn_classifier.item i, accounts_dep.person p "
        "WHERE i.id = nf.id_nom AND p.id::numeric = nf.id_p::numeric "
        "and nf.d_date<:data2 and nf.d_date>=:data1 "
        "GROUP BY i.id, i.s_caption, p.fio, nf.d_date "
        "UNION ALL "
        "SELECT p.fio, i.s_caption, i.id, sum(ns.f_sum)::numeric(15,2) AS sum, ns.d_date "
        "FROM accounts_dep.v_nom_s ns, cmn_classifier.item i, accounts_dep.person p "
        "WHERE i.id::numeric = ns.id_nom::numeric AND p.id = ns.id_p "
        "and ns.d_date<:data4 and ns.d_date>=:data3 "
        "GROUP BY i.id, i.s_caption, p.fio, ns.d_date"
        ") slct "
        "group by slct.fio, slct.s_caption, slct.id order by slct.s_caption, slct.fio");
}

Dataset *TimesheetStore::payrollSummary(QObject *owner) const
{
    // In payrollSummarySql sum_all is the two-place total and sum_all_12 that total divided by
    // 1.2, so 1200.00 gives 1000.00.
    return made(m_dm, "H_Tabel", payrollSummarySql(), owner);
}

QString TimesheetStore::workerMonthSumsSql()
{
    // Columns sd1 to sd31 with parameters :mnth and :yea, which bindMonth recognises. Rows join
    // person by s_code cast to t_integer, and lines group by name, so two persons with the same
    // s_caption share a line.
    QStringList sums;
    for (int d = 1; d <= db::kDays; ++d)
        sums << QStringLiteral("sum(d%1) as sd%1").arg(d);
    return QStringLiteral("select person.s_caption fio,") + sums.join(QLatin1Char(',')) +
           QStringLiteral(
               " from accounts_dep.h_tabel, cmn_contractor.person person where "
               "h_tabel.w_id=person.s_code::t_integer and month=:mnth and "
               "year=:yea group by fio order by fio");
}

void TimesheetStore::bindMonth(Dataset &ds, const QDate &first)
{
    // Every range runs from first to first.addMonths(1); another day than the first would shift
    // both ends alike.
    const QDate next = first.addMonths(1);
    // Names are compared in lower case, so :I_MONTH binds like :i_month; a name matching no rule
    // stays unbound.
    for (const QString &name : ds.paramNames()) {
        const QString key = name.toLower();
        if (key == QLatin1String("i_month") || key == QLatin1String("mnth")) {
            ds.setParam(name, first.month());
        } else if (key == QLatin1String("i_year") || key == QLatin1String("yea")) {
            ds.setParam(name, first.year());
        } else if (key.startsWith(QLatin1String("d_date"))) {
            // Odd-numbered the first day after the month, even-numbered its first day.
            ds.setParam(name, key.mid(6).toInt() % 2 == 1 ? next : first);
        } else if (key.startsWith(QLatin1String("data")) && key.size() > 4) {
            // Opposite parity to d_date: data1 and data3 get the first day, data2 and data4 the
            // next month; a bare :data is skipped by the size check.
            ds.setParam(name, key.mid(4).toInt() % 2 == 1 ? first : next);
        } else if (key == QLatin1String("date1")) {
            // date1 and date2 bound as a start-inclusive, end-exclusive month.
            ds.setParam(name, first);
        } else if (key == QLatin1String("date2")) {
            ds.setParam(name, next);
        }
    }
}

void TimesheetStore::rebuildShiftMonth(int year, int month, const db::RebuildProgress &progress)
{
    // Passes through on ADO_DB; the rebuild runs its own transaction and throws db::SqlError on
    // failure.
    db::rebuildShiftMonth(m_dm.ADO_DB, year, month, progress);
}

void TimesheetStore::rebuildHourWorkMonth(int year, int month, const db::RebuildProgress &progress)
{
    db::rebuildHourWorkMonth(m_dm.ADO_DB, year, month, progress);
}

} // namespace db
