/*
 * Rebuilds one month of accounts_dep.h_tabel the slow way, one statement at a time, so that other
 * rebuilds can be compared with it. The shift rebuild works on rows with smena above zero and
 * fills them from per-day sums of smena.time per shift and worker. The hour-work rebuild works on
 * rows with smena zero and fills them from per-day sums of fatigue.cnt per person, operation type,
 * night flag and nomenclature. Each begins by deleting the month's rows of its own kind, then for
 * each day counts the matching row and updates its day column or inserts it.
 */
#include "support/per_day_rebuild.h"

#include "support/test_database.h"

#include <QDate>

namespace {

// A field as the per-day statements write it: its text, read back as a number.
QVariant number(const QVariant &field)
{
    // A null stays null, so a missing value is bound as SQL null rather than as zero.
    return field.isNull() ? QVariant() : QVariant(field.toLongLong());
}

} // namespace

void perDayShiftRebuild(TestDatabase &db, int year, int month)
{
    // The delete runs first and on its own, so a rerun starts from no rows for the month and never
    // adds to old values.
    db.exec(QStringLiteral("delete from accounts_dep.h_tabel where smena>0 and month=? and year=?"),
            {month, year});
    const QDate first(year, month, 1);
    // daysInMonth bounds the loop, so a February of 2024 runs days 1 to 29 and never touches d30
    // or d31.
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const auto dt =
            db.rows(QStringLiteral("select smena, w_id, sum(time) as tim from "
                                   "accounts_dep.smena where data=? group by smena,w_id"),
                    {QDate(year, month, day)});
        for (const QVariantList &row : dt) {
            // The positions follow the select list: smena, w_id, then the summed time.
            const QVariant s = number(row.at(0)), w = number(row.at(1)), t = number(row.at(2));
            // Because the month was emptied, the first day a worker and shift appear inserts the
            // row and each later day updates it: sums on days 3 and 7 insert with d3, then set d7
            // on the same row.
            const int count = db.scalar(QStringLiteral("select count(w_id) as cnt from "
                                                       "accounts_dep.h_tabel h_tabel where w_id=? "
                                                       "and smena=? and month=? and year=?"),
                                        {w, s, month, year})
                                  .toInt();
            if (count != 0) {
                // The day becomes part of the column name (d1 to d31) through arg, since a column
                // name cannot be a bound value.
                db.exec(QStringLiteral("update accounts_dep.h_tabel set d%1=? where w_id=? and "
                                       "smena=? and month=? and year=?")
                            .arg(day),
                        {t, w, s, month, year});
            } else {
                db.exec(QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, "
                                       "d%1) values(?, ?, ?, ?, ?)")
                            .arg(day),
                        {s, w, month, year, t});
            }
        }
    }
}

void perDayHourWorkRebuild(TestDatabase &db, int year, int month)
{
    // Only rows with smena zero are removed, so this rebuild and the shift rebuild, which deletes
    // smena above zero, leave each other's rows in place.
    db.exec(QStringLiteral("delete from accounts_dep.h_tabel where smena=0 and month=? and year=?"),
            {month, year});
    const QDate first(year, month, 1);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const auto dt = db.rows(
            QStringLiteral("select f.id_p, f.id_o, f.i_night, sum(f.cnt) as tim, f.id_nom from "
                           "accounts_dep.fatigue f where f.d_date =? group by f.id_p, f.id_o, "
                           "f.i_night, f.id_nom order by id_p"),
            {QDate(year, month, day)});
        for (const QVariantList &row : dt) {
            // The positions follow the select list: id_p, id_o, i_night, the summed cnt, id_nom.
            const QVariant p = number(row.at(0)), o = number(row.at(1)), n = number(row.at(2)),
                           t = number(row.at(3)), g = number(row.at(4));
            // id_nom is part of the key, so one person with the same operation type and night flag
            // gets a separate row for each nomenclature.
            const int count =
                db.scalar(QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel "
                                         "h_tabel where w_id=? and i_type=? and i_night=? and "
                                         "month=? and year=? and id_nom=?"),
                          {p, o, n, month, year, g})
                    .toInt();
            if (count != 0) {
                db.exec(QStringLiteral("update accounts_dep.h_tabel set d%1=? where w_id=? and "
                                       "i_type=? and i_night=? and month=? and year=? and id_nom=?")
                            .arg(day),
                        {t, p, o, n, month, year, g});
            } else {
                // id_p is written to w_id and id_o to i_type, matching the columns the count and
                // update statements look at.
                db.exec(QStringLiteral("insert into accounts_dep.h_tabel(i_type, w_id, i_night, "
                                       "month, year, d%1, id_nom) values(?, ?, ?, ?, ?, ?, ?)")
                            .arg(day),
                        {o, p, n, month, year, t, g});
            }
        }
    }
}
