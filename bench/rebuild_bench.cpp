// Times the month rebuilds of the timesheet on the busiest month of a plant:
// the per-day algorithm (a day query per day, then a count and an update or
// insert per row and day, each statement on its own) against the set-based
// rebuild of the client, and writes the client's statements as psql scripts
// so that bench/rebuild.sh can time them bare.
//   rebuild_bench DATABASE SERVER run SCRIPT_DIR
//       the busiest month, the per-day algorithm's time, and the digests of the timesheet
//       after the per-day algorithm and after the client's rebuild, kind by kind
//   rebuild_bench DATABASE SERVER time shift|hourwork YEAR MONTH REPETITIONS
//       the client's rebuild, once to warm up, then the milliseconds of each repetition
//   rebuild_bench DATABASE SERVER hash
//       a digest of every timesheet row
#include "app/connection_string.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/sql_error.h"
#include "db/timesheet_rows.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <functional>

namespace {

// Turns a field into a 64-bit integer variant while keeping a null field null, so a missing shift,
// worker or sum is bound as SQL null rather than as 0.
QVariant number(const QVariant &field)
{
    return field.isNull() ? QVariant() : QVariant(field.toLongLong());
}

// Shift rows, one day at a time (the values bound).
void perDayShift(QSqlDatabase db, int year, int month)
{
    // Clears the month's shift rows (smena above 0) first, so each worker and shift pair is
    // inserted on the first day it appears and updated on every later day; the same command object
    // is then reused for each insert or update.
    db::Command command(
        db,
        QStringLiteral("delete from accounts_dep.h_tabel where smena>0 and month=:m and year=:y"));
    command.setParam(QStringLiteral("m"), month);
    command.setParam(QStringLiteral("y"), year);
    command.exec();
    db::Dataset dt;
    dt.setDatabase(db);
    // One result row per shift and worker of the bound day, with the day's hours summed.
    dt.setSql(
        QStringLiteral(" select smena, w_id, sum(time) as tim from accounts_dep.smena "
                       "where data=:data group by smena,w_id;"));
    db::Dataset control;
    control.setDatabase(db);
    const QDate first(year, month, 1);
    // Walks every calendar day of the month; for a 29-day February only columns d1 to d29 are
    // touched.
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        dt.setParam(QStringLiteral("data"), QDate(year, month, day));
        dt.open();
        for (dt.first(); !dt.eof(); dt.next()) {
            const QVariant s = number(dt.field(QStringLiteral("smena")));
            const QVariant w = number(dt.field(QStringLiteral("w_id")));
            const QVariant t = number(dt.field(QStringLiteral("tim")));
            // The statement text is set again for every result row, and each lookup is its own
            // round trip; a count of 0 chooses the insert below, anything else the update.
            control.setSql(
                QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel "
                               "h_tabel where w_id=:w and smena=:s and month=:m and "
                               "year=:y"));
            control.setParam(QStringLiteral("w"), w);
            control.setParam(QStringLiteral("s"), s);
            control.setParam(QStringLiteral("m"), month);
            control.setParam(QStringLiteral("y"), year);
            control.open();
            const int count = control.integer(QStringLiteral("cnt"));
            control.close();
            // The day goes into the column name, so day 7 writes column d7; only the value is
            // bound.
            command.setSql(count != 0
                               ? QStringLiteral("update accounts_dep.h_tabel set d%1=:t where "
                                                "w_id=:w and smena=:s and month=:m and year=:y")
                                     .arg(day)
                               : QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, "
                                                "month, year, d%1) values(:s, :w, :m, :y, :t)")
                                     .arg(day));
            // Parameters are bound again after each setSql, because the text alternates between
            // insert and update.
            command.setParam(QStringLiteral("t"), t);
            command.setParam(QStringLiteral("w"), w);
            command.setParam(QStringLiteral("s"), s);
            command.setParam(QStringLiteral("m"), month);
            command.setParam(QStringLiteral("y"), year);
            command.exec();
        }
        // Closed before the next day's date is bound and the dataset reopened.
        dt.close();
    }
}

// Hour-work rows, one day at a time (the values bound).
void perDayHourWork(QSqlDatabase db, int year, int month)
{
    // Hour-work rows are the ones with smena 0, so this delete leaves the shift rows alone.
    db::Command command(
        db,
        QStringLiteral("delete from accounts_dep.h_tabel where smena=0 and month=:m and year=:y"));
    command.setParam(QStringLiteral("m"), month);
    command.setParam(QStringLiteral("y"), year);
    command.exec();
    db::Dataset dt;
    dt.setDatabase(db);
    // The key is person, operation, night flag and nomenclature, so one person can give several
    // rows on the same day.
    dt.setSql(
        QStringLiteral(" select f.id_p, f.id_o, f.i_night, sum(f.cnt) as tim, f.id_nom "
                       "from accounts_dep.fatigue f where f.d_date =:data group by f.id_p, "
                       "f.id_o, f.i_night, f.id_nom order by id_p;"));
    db::Dataset control;
    control.setDatabase(db);
    const QDate first(year, month, 1);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        dt.setParam(QStringLiteral("data"), QDate(year, month, day));
        dt.open();
        for (dt.first(); !dt.eof(); dt.next()) {
            // Keyed by the placeholder names of both statements below, so each statement takes
            // only the values it names; month and year are the same for every row.
            const QVariantMap row{
                {QStringLiteral("p"), number(dt.field(QStringLiteral("id_p")))},
                {QStringLiteral("o"), number(dt.field(QStringLiteral("id_o")))},
                {QStringLiteral("n"), number(dt.field(QStringLiteral("i_night")))},
                {QStringLiteral("t"), number(dt.field(QStringLiteral("tim")))},
                {QStringLiteral("g"), number(dt.field(QStringLiteral("id_nom")))},
                {QStringLiteral("m"), month},
                {QStringLiteral("y"), year}};
            // Looks up the row with the same person, operation, night flag, nomenclature, month
            // and year that the update below would change.
            control.setSql(
                QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel "
                               "h_tabel where w_id=:p and i_type=:o and i_night=:n and "
                               "month=:m and year=:y and id_nom=:g"));
            // Binds exactly the names that appear in the statement text; a name absent from the
            // map would bind an empty variant.
            for (const QString &name : db::parameterNames(control.sql()))
                control.setParam(name, row.value(name));
            control.open();
            const int count = control.integer(QStringLiteral("cnt"));
            control.close();
            command.setSql(
                count != 0
                    ? QStringLiteral("update accounts_dep.h_tabel set d%1=:t where w_id=:p and "
                                     "i_type=:o and i_night=:n and month=:m and year=:y and "
                                     "id_nom=:g")
                          .arg(day)
                    : QStringLiteral("insert into accounts_dep.h_tabel(i_type, w_id, i_night, "
                                     "month, year, d%1, id_nom) values(:o, :p, :n, :m, :y, :t, :g)")
                          .arg(day));
            for (const QString &name : db::parameterNames(command.sql()))
                command.setParam(name, row.value(name));
            command.exec();
        }
        dt.close();
    }
}

// Every timesheet row but its id, as one digest and a count.
QString tableDigest(QSqlDatabase db)
{
    // Builds ", d1, ..., d31", so every day column takes part in the digest even in shorter
    // months.
    QString days;
    for (int d = 1; d <= 31; ++d)
        days += QStringLiteral(", d%1").arg(d);
    db::Dataset digest;
    digest.setDatabase(db);
    // The id is left out, and the row texts are sorted before they are joined, so two tables with
    // the same rows give the same digest whatever their ids or insert order; an empty table gives
    // a count of 0 and still produces a digest.
    digest.setSql(
        QStringLiteral("select count(*) as cnt, md5(coalesce(string_agg(r, ';' order by r), '')) "
                       "as digest from (select (w_id, smena, i_type, i_night, id_nom, month, "
                       "year%1)::text as r from accounts_dep.h_tabel) t")
            .arg(days));
    digest.open();
    // Gives "N rows <md5>", which the run mode prints as one value.
    return QStringLiteral("%1 rows %2")
        .arg(digest.integer(QStringLiteral("cnt")))
        .arg(digest.text(QStringLiteral("digest")));
}

// The client's statements for one month with the values written in, in one
// transaction, for psql.
bool writeScript(const QString &path, db::RowKind kind, int year, int month)
{
    // Dates are written as SQL date literals; first_day and next_month bound a half-open month, so
    // 2024-03 gives 2024-03-01 up to 2024-04-01.
    const QDate first(year, month, 1);
    const QMap<QString, QString> values{
        {QStringLiteral("month"), QString::number(month)},
        {QStringLiteral("year"), QString::number(year)},
        {QStringLiteral("first_day"), QStringLiteral("date '%1'").arg(first.toString(Qt::ISODate))},
        {QStringLiteral("next_month"),
         QStringLiteral("date '%1'").arg(first.addMonths(1).toString(Qt::ISODate))}};
    // The lookbehind skips casts: in "::date" the second colon follows a colon, and the first is
    // not followed by a word character, so only names like ":month" are replaced.
    static const QRegularExpression placeholder(QStringLiteral("(?<!:):(\\w+)"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    // Begin and commit make psql run the delete and the rebuild of the month as one transaction,
    // as the client's rebuild runs them.
    out << "begin;\n";
    for (const QString &sql : db::monthRebuildStatements(kind)) {
        QString filled;
        qsizetype from = 0;
        for (auto it = placeholder.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            // Each placeholder is replaced by its literal; a name that is not in the map is
            // replaced by nothing.
            filled += sql.mid(from, m.capturedStart() - from) + values.value(m.captured(1));
            from = m.capturedEnd();
        }
        // Adds the text after the last placeholder, then the statement terminator psql needs.
        out << filled << sql.mid(from) << ";\n";
    }
    out << "commit;\n";
    return true;
}

// Uses nanoseconds divided by a million, so the result keeps fractions of a millisecond.
double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString mode = args.value(2);
    // Each mode has a fixed argument count: run takes a script folder, time takes a kind, year,
    // month and repetitions, and hash takes nothing more.
    const bool valid = (mode == QLatin1String("run") && args.size() == 4) ||
                       (mode == QLatin1String("time") && args.size() == 7) ||
                       (mode == QLatin1String("hash") && args.size() == 3);
    if (!valid) {
        QTextStream(stderr)
            << "usage: rebuild_bench DATABASE SERVER run SCRIPT_DIR\n"
               "       rebuild_bench DATABASE SERVER time shift|hourwork YEAR MONTH REPETITIONS\n"
               "       rebuild_bench DATABASE SERVER hash\n";
        return 2;
    }
    db::Database dm;
    QString error;
    // The first two arguments, database and server, make up the connection string.
    if (!dm.openConnection(app::connectionString(args.mid(0, 2)), &error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    QSqlDatabase db = dm.ADO_DB;
    QTextStream out(stdout);
    // Runs the client's set-based rebuild of one kind for one month.
    const auto ours = [&db](db::RowKind kind, int year, int month) {
        if (kind == db::RowKind::Shift)
            db::rebuildShiftMonth(db, year, month);
        else
            db::rebuildHourWorkMonth(db, year, month);
    };
    try {
        if (mode == QLatin1String("hash")) {
            out << tableDigest(db) << "\n";
            return 0;
        }
        if (mode == QLatin1String("time")) {
            const db::RowKind kind =
                args.at(3) == QLatin1String("shift") ? db::RowKind::Shift : db::RowKind::HourWork;
            const int year = args.at(4).toInt(), month = args.at(5).toInt();
            // Each timed repetition rebuilds the same month again, so every timed run starts from
            // a table the warm-up has already rebuilt.
            ours(kind, year, month); // warms the session's caches and plans
            // Counts down from REPETITIONS; zero, a negative number or text that is not a number
            // prints nothing.
            for (int i = args.at(6).toInt(); i > 0; --i)
                out << milliseconds([&ours, kind, year, month] { ours(kind, year, month); })
                    << "\n";
            return 0;
        }

        db::Dataset busiest;
        busiest.setDatabase(db);
        // Only production records decide the month, and a tie goes to the earliest month.
        busiest.setSql(
            QStringLiteral("select date_trunc('month', data)::date as month_start, count(*) as cnt "
                           "from accounts_dep.smena group by 1 order by 2 desc, 1 limit 1"));
        busiest.open();
        const QDate first = busiest.field(QStringLiteral("month_start")).toDate();
        out << "busiest month " << first.toString(QStringLiteral("MM.yyyy")) << ": "
            << busiest.integer(QStringLiteral("cnt")) << " production records\n";
        busiest.close();
        const int year = first.year(), month = first.month();
        out << "YEAR=" << year << "\nMONTH=" << month << "\n";
        out << "BEFORE_DIGEST=" << tableDigest(db) << "\n";
        struct Kind
        {
            QString name;
            db::RowKind kind;
            void (*perDay)(QSqlDatabase, int, int);
        };
        // Shift comes before hour work. For each kind: the per-day algorithm is timed, the table
        // is digested, then the client's rebuild runs over the same month and the table is
        // digested again, so the two digests can be compared.
        for (const Kind &k :
             {Kind{QStringLiteral("shift"), db::RowKind::Shift, perDayShift},
              Kind{QStringLiteral("hourwork"), db::RowKind::HourWork, perDayHourWork}}) {
            // The keys come out as SHIFT_PERDAY_MS, HOURWORK_OURS_DIGEST and so on.
            const QString name = k.name.toUpper();
            out << name << "_PERDAY_MS="
                << milliseconds([&db, &k, year, month] { k.perDay(db, year, month); }) << "\n";
            out << name << "_PERDAY_DIGEST=" << tableDigest(db) << "\n";
            ours(k.kind, year, month);
            out << name << "_OURS_DIGEST=" << tableDigest(db) << "\n";
            // Writes e.g. SCRIPT_DIR/rebuild_shift.sql, one file per kind.
            const QString script = QStringLiteral("%1/rebuild_%2.sql").arg(args.at(3), k.name);
            if (!writeScript(script, k.kind, year, month)) {
                QTextStream(stderr) << "cannot write " << script << "\n";
                return 1;
            }
        }
        // The table after both kinds have been rebuilt by the client.
        out << "FINAL_DIGEST=" << tableDigest(db) << "\n";
    } catch (const db::SqlError &e) {
        // Prints the rejected statement and the server's message, then exits with 1.
        QTextStream(stderr) << e.statement() << "\n" << e.text() << "\n";
        return 1;
    }
    return 0;
}
