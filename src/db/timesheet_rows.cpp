/*
 * Keeps accounts_dep.h_tabel in step with the production records (smena) and the hour-work rows
 * (fatigue). A month rebuild sends the list from monthRebuildStatements in a transaction of its
 * own: it deletes the month's rows of one kind and inserts one pivoted row per identity. A day
 * recompute runs in the caller's transaction: lockRow takes advisory locks, dayHours sums the day
 * and writeDay sets, clears or inserts one cell. The month advisory key is held exclusively by a
 * rebuild and shared by a recompute, so the two paths of the same month wait for each other.
 */
#include "db/timesheet_rows.h"

#include "db/advisory_locks.h"
#include "db/dataset.h"

#include <QStringList>

namespace db {

namespace {

// A month is keyed year * 100 + month. A month rebuild holds its month
// exclusively, so two rebuilds cannot interleave their delete and insert, and a
// day recompute waits until the rebuild's rows are committed instead of
// updating rows the rebuild is deleting. Day recomputes hold the month shared
// and their row exclusively.
constexpr int kShiftMonthLock = db::advisory::kShiftMonth;
constexpr int kHourWorkMonthLock = db::advisory::kHourWorkMonth;
constexpr int kShiftRowLock = db::advisory::kShiftRow;
constexpr int kHourWorkRowLock = db::advisory::kHourWorkRow;

// Gives "d1, d2, ..., d31", used as the insert column list and inside coalesce() to test a row for
// any hours.
QString dayColumns()
{
    QStringList columns;
    for (int d = 1; d <= kDays; ++d)
        columns << QStringLiteral("d%1").arg(d);
    return columns.join(QStringLiteral(", "));
}

// One cell per day from per-day sums `tim` keyed by day number `dd`: a day
// without a row stays NULL, as the per-day algorithm never writes it.
QString dayPivot()
{
    QStringList cells;
    for (int d = 1; d <= kDays; ++d)
        cells << QStringLiteral("max(tim) filter (where dd = %1)").arg(d);
    return cells.join(QStringLiteral(", "));
}

// The statements of one action share a map of values; each takes those it names.
int exec(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    // Only names present in the map are bound; writeDay reads a positive return as "a row was
    // updated".
    db::Command command(db, sql);
    for (const QString &name : db::parameterNames(sql)) {
        if (params.contains(name))
            command.setParam(name, params.value(name));
    }
    return command.exec();
}

void rebuildMonth(QSqlDatabase db, RowKind kind, int year, int month,
                  const RebuildProgress &progress)
{
    const QStringList statements = monthRebuildStatements(kind);
    // Each statement is a step and the commit one more: three shift statements give reports 0, 1,
    // 2, 3 and, after the commit, 4 of 4.
    const int steps = int(statements.size()) + 1; // and the commit
    const auto report = [&progress, steps](int step) {
        if (progress)
            progress(step, steps);
    };
    // next_month is the exclusive end of the range; for month 12 addMonths gives January 1 of the
    // next year, so the year turns correctly.
    const QDate first(year, month, 1);
    const QVariantMap period{{QStringLiteral("month"), month},
                             {QStringLiteral("year"), year},
                             {QStringLiteral("first_day"), first},
                             {QStringLiteral("next_month"), first.addMonths(1)}};
    report(0);
    // A throw from any statement leaves the commit unreached, so the month keeps its old rows.
    db::Transaction transaction(db);
    for (int i = 0; i < statements.size(); ++i) {
        exec(db, statements.at(i), period);
        report(i + 1);
    }
    transaction.commit();
    // The last report comes only after the commit has succeeded.
    report(steps);
}

// The rows of one timesheet row identity: a condition with named parameters,
// and what an insert of the row writes besides the day.
struct RowIdentity
{
    // SQL condition selecting the one h_tabel row of this identity; also used by the delete of a
    // row left without hours.
    QString where;
    // Columns an insert fills besides the day cell, matched in order with insertValues.
    QString insertColumns;
    QString insertValues;
    // Values for every placeholder in where and insertValues; writeDay adds :hours to a copy.
    QVariantMap params;
};

// Both locks last until the transaction ends. The row key is hashtext of a string such as
// "12/1/3/2024" (worker 12, shift 1, month 3, year 2024), so two recomputes of one row wait for
// each other while other rows go on; the shared month key only waits for a rebuild.
void lockRow(QSqlDatabase db, int monthClass, int rowClass, const QDate &date,
             const QString &rowKey)
{
    // The month first, then the row: the order every recompute takes them in.
    exec(db,
         QStringLiteral("select pg_advisory_xact_lock_shared(:month_class, :year * 100 + :month), "
                        "pg_advisory_xact_lock(:row_class, hashtext(:row_key))"),
         {{QStringLiteral("month_class"), monthClass},
          {QStringLiteral("year"), date.year()},
          {QStringLiteral("month"), date.month()},
          {QStringLiteral("row_class"), rowClass},
          {QStringLiteral("row_key"), rowKey}});
}

QVariant dayHours(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    // sum() over no rows returns one NULL row, so the value is null when the day has no records
    // and 0 only when they sum to 0; writeDay tells these apart.
    db::Dataset hours;
    hours.setDatabase(db);
    hours.setSql(sql);
    for (const QString &name : db::parameterNames(sql)) {
        if (params.contains(name))
            hours.setParam(name, params.value(name));
    }
    hours.open();
    const QVariant value = hours.field(QStringLiteral("tim"));
    hours.close();
    return value;
}

void writeDay(QSqlDatabase db, const RowIdentity &row, int day, const QVariant &hours)
{
    // Day 7 writes column d7.
    const QString cell = QStringLiteral("d%1").arg(day);
    QVariantMap params = row.params;
    // No records for the day: clear the cell, then drop the row if all its days are now NULL.
    if (hours.isNull()) {
        exec(db,
             QStringLiteral("update accounts_dep.h_tabel set %1 = null where %2")
                 .arg(cell, row.where),
             params);
        // coalesce() of all the days is NULL only when no day has hours.
        exec(db,
             QStringLiteral("delete from accounts_dep.h_tabel where %1 and coalesce(%2) is null")
                 .arg(row.where, dayColumns()),
             params);
        return;
    }
    params.insert(QStringLiteral("hours"), hours);
    const QString update = QStringLiteral("update accounts_dep.h_tabel set %1 = :hours where %2");
    // Update first and insert only when no row matched; the row lock keeps another workstation
    // from inserting the same identity between the two.
    if (exec(db, update.arg(cell, row.where), params) > 0)
        return;
    exec(db,
         QStringLiteral("insert into accounts_dep.h_tabel(%1, %2) values(%3, :hours)")
             .arg(row.insertColumns, cell, row.insertValues),
         params);
}

} // namespace

QStringList monthRebuildStatements(RowKind kind)
{
    // Exclusive month key year * 100 + month: year 2024, month 3 gives 202403, the same number
    // lockRow takes shared.
    const QString lock = QStringLiteral("select pg_advisory_xact_lock(%1, :year * 100 + :month)");
    if (kind == RowKind::Shift) {
        // Only records of a positive shift: the delete removes smena > 0 rows,
        // so a record of shift 0 would otherwise write into the hour-work rows.
        static const QStringList shift{
            lock.arg(kShiftMonthLock),
            QStringLiteral("delete from accounts_dep.h_tabel "
                           "where smena > 0 and month = :month and year = :year"),
            QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, %1) "
                           "select smena, w_id, :month, :year, %2 "
                           "from (select smena, w_id, extract(day from data)::int as dd, "
                           "sum(time) as tim from accounts_dep.smena "
                           "where data >= :first_day and data < :next_month and smena > 0 "
                           "group by smena, w_id, data) t "
                           "group by smena, w_id order by w_id, smena")
                .arg(dayColumns(), dayPivot())};
        // The list is built on the first call and the same list is returned afterwards.
        return shift;
    }
    // Built once like the shift list. fatigue rows group by worker (id_p), kind (id_o), night flag
    // and group; rows with a null id_nom fall into one group and give one row with a null id_nom.
    static const QStringList hourWork{
        lock.arg(kHourWorkMonthLock),
        QStringLiteral("delete from accounts_dep.h_tabel "
                       "where smena = 0 and month = :month and year = :year"),
        QStringLiteral(
            "insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, id_nom, %1) "
            "select id_o, id_p, i_night, :month, :year, id_nom, %2 "
            "from (select id_p, id_o, i_night, id_nom, extract(day from d_date)::int as dd, "
            "sum(cnt) as tim from accounts_dep.fatigue "
            "where d_date >= :first_day and d_date < :next_month "
            "group by id_p, id_o, i_night, id_nom, d_date) t "
            "group by id_p, id_o, i_night, id_nom order by id_p, id_o, i_night, id_nom")
            .arg(dayColumns(), dayPivot())};
    return hourWork;
}

void rebuildShiftMonth(QSqlDatabase db, int year, int month, const RebuildProgress &progress)
{
    rebuildMonth(db, RowKind::Shift, year, month, progress);
}

void rebuildHourWorkMonth(QSqlDatabase db, int year, int month, const RebuildProgress &progress)
{
    rebuildMonth(db, RowKind::HourWork, year, month, progress);
}

void recomputeShiftDay(QSqlDatabase db, int workerId, int shift, const QDate &date)
{
    // Checked only in debug builds; shift 0 would collide with the hour-work rows, whose identity
    // has smena = 0.
    Q_ASSERT(shift > 0);
    // Worker 12, shift 2 in month 3 of 2024 gives the key "12/2/3/2024".
    lockRow(
        db, kShiftMonthLock, kShiftRowLock, date,
        QStringLiteral("%1/%2/%3/%4").arg(workerId).arg(shift).arg(date.month()).arg(date.year()));
    const QVariant hours =
        dayHours(db,
                 QStringLiteral("select sum(time) as tim from accounts_dep.smena "
                                "where w_id = :w_id and smena = :smena and data = :data"),
                 {{QStringLiteral("w_id"), workerId},
                  {QStringLiteral("smena"), shift},
                  {QStringLiteral("data"), date}});
    const RowIdentity row{
        QStringLiteral("w_id = :w_id and smena = :smena and month = :month and year = :year"),
        QStringLiteral("smena, w_id, month, year"),
        QStringLiteral(":smena, :w_id, :month, :year"),
        {{QStringLiteral("w_id"), workerId},
         {QStringLiteral("smena"), shift},
         {QStringLiteral("month"), date.month()},
         {QStringLiteral("year"), date.year()}}};
    // The day of the month picks the cell, d1 to d31.
    writeDay(db, row, date.day(), hours);
}

void recomputeHourWorkDay(QSqlDatabase db, int workerId, int kind, int night,
                          std::optional<qint64> nomenclatureId, const QDate &date)
{
    // No group binds a null QVariant; "is not distinct from" matches it against a null id_nom,
    // where "=" would match nothing.
    const QVariant group = nomenclatureId ? QVariant(*nomenclatureId) : QVariant();
    // "-" stands for no group, so that key never equals one with a numbered group.
    lockRow(db, kHourWorkMonthLock, kHourWorkRowLock, date,
            QStringLiteral("%1/%2/%3/%4/%5/%6")
                .arg(workerId)
                .arg(kind)
                .arg(night)
                .arg(nomenclatureId ? QString::number(*nomenclatureId) : QStringLiteral("-"))
                .arg(date.month())
                .arg(date.year()));
    const QVariant hours =
        dayHours(db,
                 QStringLiteral("select sum(cnt) as tim from accounts_dep.fatigue "
                                "where id_p = :w_id and id_o = :i_type and i_night = :i_night "
                                "and id_nom is not distinct from :id_nom and d_date = :data"),
                 {{QStringLiteral("w_id"), workerId},
                  {QStringLiteral("i_type"), kind},
                  {QStringLiteral("i_night"), night},
                  {QStringLiteral("id_nom"), group},
                  {QStringLiteral("data"), date}});
    // smena = 0 keeps a kind-0 row without a group from matching a shift row.
    const RowIdentity row{QStringLiteral("w_id = :w_id and i_type = :i_type and i_night = :i_night "
                                         "and id_nom is not distinct from :id_nom and smena = 0 "
                                         "and month = :month and year = :year"),
                          QStringLiteral("i_type, w_id, i_night, id_nom, month, year"),
                          QStringLiteral(":i_type, :w_id, :i_night, :id_nom, :month, :year"),
                          {{QStringLiteral("w_id"), workerId},
                           {QStringLiteral("i_type"), kind},
                           {QStringLiteral("i_night"), night},
                           {QStringLiteral("id_nom"), group},
                           {QStringLiteral("month"), date.month()},
                           {QStringLiteral("year"), date.year()}}};
    // Same write as for a shift row, under the hour-work identity.
    writeDay(db, row, date.day(), hours);
}

} // namespace db
