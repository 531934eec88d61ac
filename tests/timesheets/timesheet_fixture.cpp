/*
 * Builds timesheet test data from compact text lines and reads timesheet rows back in the same
 * text form. addFixture parses each line and inserts it into smena, fatigue or h_tabel with bound
 * values through TestDatabase::exec. addGeneratedPlant produces such lines from a fixed-seed
 * generator and passes them to addFixture. timesheetLines selects every h_tabel row and formats it
 * like a "row" line. ClientConnection registers its own uniquely named ODBC connection and
 * unregisters it on destruction.
 */
#include "timesheet_fixture.h"

#include "support/test_database.h"

#include <QAtomicInt>
#include <QDate>
#include <QRegularExpression>
#include <QSqlError>

#include <random>
#include <stdexcept>

namespace {

[[noreturn]] void badLine(const QString &line)
{
    // Every parse failure ends here with the whole offending line in the message, so a test
    // failure shows which fixture line was rejected.
    throw std::invalid_argument(("bad fixture line: " + line).toStdString());
}

// "k7777" -> 7777; "g-" -> null.
QVariant tagged(const QString &word, QChar tag, const QString &line)
{
    // The tag must be the first character, so passing "w101" where the shift word "s..." is
    // expected throws instead of inserting a wrong column.
    if (!word.startsWith(tag))
        badLine(line);
    const QString value = word.mid(1);
    if (value == QLatin1String("-"))
        return QVariant();
    bool ok = false;
    // An empty or non-numeric rest such as "w" or "wx" fails this conversion and throws.
    const qlonglong n = value.toLongLong(&ok);
    if (!ok)
        badLine(line);
    return n;
}

void addRow(TestDatabase &db, const QString &line)
{
    // Each of the five tagged words must be non-blank, month and year are digits, and everything
    // after the colon is the list of day cells.
    static const QRegularExpression form(
        QStringLiteral("^row (w\\S+) (s\\S+) (t\\S+) (n\\S+) (g\\S+) (\\d+)\\.(\\d+):(.*)$"));
    const auto m = form.match(line);
    if (!m.hasMatch())
        badLine(line);
    // The seven fixed columns line up one-to-one with the seven values below, and each day cell
    // appends to both lists, so columns and values always stay the same length.
    QStringList columns{QStringLiteral("w_id"),   QStringLiteral("smena"),
                        QStringLiteral("i_type"), QStringLiteral("i_night"),
                        QStringLiteral("id_nom"), QStringLiteral("month"),
                        QStringLiteral("year")};
    QVariantList values{tagged(m.captured(1), QLatin1Char('w'), line),
                        tagged(m.captured(2), QLatin1Char('s'), line),
                        tagged(m.captured(3), QLatin1Char('t'), line),
                        tagged(m.captured(4), QLatin1Char('n'), line),
                        tagged(m.captured(5), QLatin1Char('g'), line),
                        m.captured(6).toInt(),
                        m.captured(7).toInt()};
    // " 4=8 5=0" yields the columns d4 and d5 with the values 8 and 0.
    for (const QString &cell : m.captured(8).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList dayValue = cell.split(QLatin1Char('='));
        // A cell without '=' or with two of them, such as "4" or "4=8=1", is rejected.
        if (dayValue.size() != 2)
            badLine(line);
        columns << QStringLiteral("d%1").arg(dayValue.at(0).toInt());
        values << dayValue.at(1).toInt();
    }
    // There is one placeholder per column, so a row with two cells binds 9 values.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("insert into accounts_dep.h_tabel(%1) values(%2)")
                .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
}

} // namespace

void addFixture(TestDatabase &db, const QStringList &lines)
{
    for (const QString &line : lines) {
        // QStringList::value returns an empty string past the end, so a blank line fails the date
        // check below and throws.
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.value(0) == QLatin1String("row")) {
            addRow(db, line);
            continue;
        }
        const QDate date = QDate::fromString(w.value(1), Qt::ISODate);
        if (!date.isValid())
            badLine(line);
        // i_id and o_id are always inserted as 1, so only date, shift, worker and hours vary
        // between records.
        if (w.value(0) == QLatin1String("record") && w.size() == 5) {
            db.exec(QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, "
                                   "time) values(?, ?, ?, 1, 1, ?)"),
                    {date, tagged(w.at(2), QLatin1Char('s'), line),
                     tagged(w.at(3), QLatin1Char('w'), line), w.at(4).toInt()});
        } else if (w.value(0) == QLatin1String("hours") && w.size() == 7) {
            // Month and year are derived from the date, so "hours 2024-02-29 ..." stores i_mnth 2
            // and i_year 2024.
            db.exec(
                QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, "
                               "i_mnth, i_year, cnt, i_night) values(?, ?, ?, ?, ?, ?, ?, ?)"),
                {tagged(w.at(5), QLatin1Char('g'), line), tagged(w.at(3), QLatin1Char('k'), line),
                 tagged(w.at(2), QLatin1Char('w'), line), date, date.month(), date.year(),
                 w.at(6).toInt(), tagged(w.at(4), QLatin1Char('n'), line)});
        } else {
            badLine(line);
        }
    }
}

void addGeneratedPlant(TestDatabase &db)
{
    // The fixed seed yields the same lines and the same database contents on every run.
    std::mt19937 rng(20240229);
    const auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };
    // pick(n) returns 0..n-1, and chance(p) is true when a draw of 0..99 is below p.
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    QStringList lines;
    const QDate from(2023, 11, 25), to(2024, 3, 5);
    for (int w = 201; w <= 212; ++w) {
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            const QString day = d.toString(Qt::ISODate);
            if (chance(55)) {
                const int shifts = chance(15) ? 2 : 1;
                for (int s = 0; s < shifts; ++s) {
                    // Shift numbers are drawn independently, so a worker's two shifts on one day
                    // may coincide.
                    const int shift = 1 + pick(4);
                    // Each shift gets 1..3 records of 0..12 hours.
                    for (int n = 1 + pick(3); n > 0; --n)
                        lines << QStringLiteral("record %1 s%2 w%3 %4")
                                     .arg(day)
                                     .arg(shift)
                                     .arg(w)
                                     .arg(pick(13));
                }
            }
            if (chance(25)) {
                const QString what = QStringLiteral("hours %1 w%2 k%3 n%4 g%5")
                                         .arg(day)
                                         .arg(w)
                                         .arg(chance(50) ? 7777 : 7778)
                                         .arg(pick(2))
                                         .arg(501 + pick(3));
                // The second copy repeats the same fact with fresh hours, giving duplicate hour
                // work on a single day.
                for (int n = chance(30) ? 2 : 1; n > 0; --n)
                    lines << QStringLiteral("%1 %2").arg(what).arg(pick(11));
            }
        }
    }
    for (const auto &[month, year] : {std::pair{11, 2023}, {12, 2023}, {1, 2024}, {2, 2024}}) {
        for (int n = 0; n < 4; ++n) {
            // A worker may be drawn more than once per month, so several timesheet rows can share
            // a worker.
            const int w = 201 + pick(12);
            // The second cell alternates between day 29 and day 30 as n goes 0, 1, 2, 3.
            lines << QStringLiteral("row w%1 s%2 t0 n0 g- %3.%4: %5=%6 %7=%8")
                         .arg(w)
                         .arg(1 + pick(3))
                         .arg(month)
                         .arg(year)
                         .arg(1 + pick(28))
                         .arg(pick(12))
                         .arg(29 + n % 2)
                         .arg(pick(12));
            lines << QStringLiteral("row w%1 s0 t7777 n%2 g%3 %4.%5: %6=%7")
                         .arg(w)
                         .arg(pick(2))
                         .arg(501 + pick(3))
                         .arg(month)
                         .arg(year)
                         .arg(1 + pick(28))
                         .arg(pick(12));
        }
    }
    // Everything is inserted in one pass: records and hour work first, then the timesheet rows.
    addFixture(db, lines);
}

QStringList timesheetLines(TestDatabase &db)
{
    // The day columns follow the seven fixed ones, so day d sits at index 6+d in each result row.
    QString days;
    for (int d = 1; d <= 31; ++d)
        days += QStringLiteral(", d%1").arg(d);
    QStringList lines;
    const auto rows =
        db.rows(QStringLiteral("select w_id, smena, i_type, i_night, id_nom, month, year%1 "
                               "from accounts_dep.h_tabel")
                    .arg(days));
    for (const QVariantList &r : rows) {
        const auto id = [](const QVariant &v) {
            // Null maps back to "-", which matches the input form, so lines round-trip through
            // addFixture.
            return v.isNull() ? QStringLiteral("-") : QString::number(v.toLongLong());
        };
        QString line = QStringLiteral("w%1 s%2 t%3 n%4 g%5 %6.%7:")
                           .arg(id(r.at(0)), id(r.at(1)), id(r.at(2)), id(r.at(3)), id(r.at(4)),
                                id(r.at(5)), id(r.at(6)));
        // Only non-null cells are printed, so a stored 0 shows as "5=0" while empty days vanish.
        for (int d = 1; d <= 31; ++d) {
            const QVariant cell = r.at(6 + d);
            if (!cell.isNull())
                line += QStringLiteral(" %1=%2").arg(d).arg(cell.toLongLong());
        }
        lines << line;
    }
    // The query has no ORDER BY, so sorting makes the result comparable between runs.
    lines.sort();
    return lines;
}

ClientConnection::ClientConnection(const TestDatabase &db)
{
    static QAtomicInt counter;
    // The shared counter gives every instance a distinct registry name, such as timesheet_client_0
    // and then timesheet_client_1, so connections never replace each other.
    m_name = QStringLiteral("timesheet_client_%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase created = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    created.setDatabaseName(db.connectionString());
    if (!created.open())
        throw std::runtime_error(created.lastError().text().toStdString());
}

ClientConnection::~ClientConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ClientConnection::db() const
{
    // Passing false returns the registered connection without trying to reopen it.
    return QSqlDatabase::database(m_name, false);
}
