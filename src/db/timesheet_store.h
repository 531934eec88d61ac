#pragma once

#include "db/timesheet_rows.h"

#include <QDate>
#include <QString>

class QObject;

namespace db {
class Database;
class Dataset;

// The timesheet windows' data: the month datasets they show, the print's
// statement and the month rebuilds. Datasets are made on the one connection
// and owned by the window that asks; the window opens and closes them.
class TimesheetStore
{
public:
    explicit TimesheetStore(Database &dm);

    // The lines of the piecework timesheet window's modes.
    enum class WorkerSheet {
        Piecework,        // H_Tabel0: shift rows with the production pay
        UtilityWork,      // H_Tabel7777: utility work per worker and night flag
        AveragePieceRate, // H_Tabel7778: average piece rate, the same
        General,          // H_Tabel_all: every row, production and hour-work pay added
    };
    // The month's pay totals, one field `price` each.
    enum class MonthPay {
        All,              // all_price: production and hour work
        Production,       // price
        UtilityWork,      // price7
        AveragePieceRate, // price8
    };
    // The kinds of hour work a nomenclature-group timesheet shows.
    enum class HourWork { UtilityWork, AveragePieceRate };

    // "q_year": the years present in the timesheet table, field `year`.
    Dataset *yearList(QObject *owner) const;
    Dataset *workerSheet(WorkerSheet sheet, QObject *owner) const;
    Dataset *monthPay(MonthPay pay, QObject *owner) const;
    // "H_Tabel_7777" or "H_Tabel_7778": one line per worker, night flag and
    // nomenclature group with the day hours, the hours, pay and pay per hour,
    // and the group's pay over all its records (f_price_nom); sorted by group
    // name and worker.
    Dataset *nomenclatureSheet(HourWork kind, QObject *owner) const;
    // "H_Tabel": one line per worker and nomenclature group (fio, s_nom,
    // id_nom, sum_all, sum_all_12), sorted by group name and worker.
    Dataset *payrollSummary(QObject *owner) const;

    // Binds the month (its first day `first`) into every month parameter the
    // statement of a timesheet dataset has, this store's or a shared one.
    static void bindMonth(Dataset &ds, const QDate &first);

    // The print's statement: every row of a month summed per worker name
    // (fio, sd1 ... sd31); parameters mnth, yea.
    static QString workerMonthSumsSql();
    // The statements of the grouped windows, for the benchmark that times them
    // bare.
    static QString payrollSummarySql();
    static QString nomenclatureSheetSql();

    // The month's shift or hour-work rows again from the records, each in one
    // transaction; on failure nothing changed and db::SqlError is thrown.
    void rebuildShiftMonth(int year, int month, const db::RebuildProgress &progress);
    void rebuildHourWorkMonth(int year, int month, const db::RebuildProgress &progress);

private:
    Database &m_dm;
};

} // namespace db
