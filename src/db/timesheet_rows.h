#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <optional>

// The rows of the monthly timesheet (accounts_dep.h_tabel) as the windows keep
// them: a whole month rebuilt from the records, or one day recomputed after a
// record or an hour-work row changed. Shift rows have smena > 0 (one per
// worker, shift and month); hour-work rows have smena 0 (one per worker, kind,
// night flag and nomenclature group). A cell holds the day's summed hours, 0
// when the day's records sum to 0, NULL when the day has no records.
//
// Statements the server rejects throw db::SqlError.
namespace db {

// Day columns d1 ... d31 of a timesheet row, whatever the month's length.
constexpr int kDays = 31;

// Called between the statements of a rebuild with the steps done so far and
// the total, so a window can move its progress bar. Runs inside the rebuild's
// transaction: it must not process events or touch the database.
using RebuildProgress = std::function<void(int step, int steps)>;

// Replaces the month's shift rows with rows computed from the production
// records of that month: one row per shift number and worker found, each day's
// cell the sum of `time`. Hour-work rows are left alone. Runs in a transaction
// of its own; on failure the month stays as it was and the error is thrown.
void rebuildShiftMonth(QSqlDatabase db, int year, int month, const RebuildProgress &progress = {});

// The same for the hour-work rows, from accounts_dep.fatigue grouped by worker,
// kind, night flag and nomenclature group (a row without a group gives a
// timesheet row without a group). Shift rows are left alone.
void rebuildHourWorkMonth(QSqlDatabase db, int year, int month,
                          const RebuildProgress &progress = {});

enum class RowKind { Shift, HourWork };

// The statements a month rebuild sends, in order, inside its transaction; their
// named parameters are :month, :year (integers), :first_day and :next_month
// (dates). For the benchmark that runs them without the client.
QStringList monthRebuildStatements(RowKind kind);

// Recomputes the cell of `date` in the shift row (workerId, shift, month of the
// date) from the worker's production records of that shift and date. A missing
// row is inserted when the day has records; a row left without hours on any
// day is deleted. `shift` is 1 or more.
//
// Runs inside the caller's db::Transaction (together with the change of
// the records that made it necessary) and opens none itself. It locks the row's
// identity until that transaction ends, so two workstations cannot both insert
// the row; an action that recomputes two days should do them in date order.
void recomputeShiftDay(QSqlDatabase db, int workerId, int shift, const QDate &date);

// The same for the hour-work row (workerId, kind, night flag, nomenclature
// group or none, month of the date), from the worker's accounts_dep.fatigue
// rows of that kind, night flag, group and date (sum of `cnt`). An inserted row
// carries the kind as i_type, the night flag and the group.
void recomputeHourWorkDay(QSqlDatabase db, int workerId, int kind, int night,
                          std::optional<qint64> nomenclatureId, const QDate &date);

} // namespace db
