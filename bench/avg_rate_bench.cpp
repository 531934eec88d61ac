// Times "Расчитать ср.сд." on the month of a plant with the most average-piece-rate
// rows: the statement as first written, which lists accounts_dep.izdel without a join
// condition (every record is repeated once per product row), against the client's
// statement without it. The two run in turn; before each run the month's prices are
// set to -1, and after it every row of the month is compared: both must give the same
// price to every row.
//   avg_rate_bench DATABASE SERVER ROUNDS
// Prints the month, the rows priced and one line per round, then CROSS_JOIN_MS=... and
// OURS_MS=... (medians); exits 1 when a run leaves different prices.
#include "app/connection_string.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/hour_work_store.h"
#include "db/sql_error.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The statement with the products listed without a join; the values bound.
const char *kGiven =
    "UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
    "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  coalesce(sum((s.kol_vo-s.brak)*"
    "((s.cena+s.cena*f.i_night*0.2)*(case when f.i_holiday = 0 then 1 else 2 end)))/sum(time),"
    "0)::numeric(10,2) end as price  from accounts_dep.smena s, accounts_dep.izdel gas, "
    "accounts_dep.person p where  s.data<:next_month and s.data>=:first_day and "
    "p.id=s.w_id and p.id=f.id_p group by p.id order by fio),0) where i_mnth = :month "
    "and i_year = :year and id_o =7778";

int runGiven(QSqlDatabase db, const QDate &first)
{
    db::Command update(db, QString::fromUtf8(kGiven));
    update.setParam(QStringLiteral("first_day"), first);
    update.setParam(QStringLiteral("next_month"), first.addMonths(1));
    update.setParam(QStringLiteral("month"), first.month());
    update.setParam(QStringLiteral("year"), first.year());
    return update.exec();
}

void resetPrices(QSqlDatabase db, const QDate &first)
{
    db::Command reset(db, QStringLiteral("update accounts_dep.fatigue set price = -1 "
                                         "where i_mnth = :month and i_year = :year "
                                         "and id_o = 7778"));
    reset.setParam(QStringLiteral("month"), first.month());
    reset.setParam(QStringLiteral("year"), first.year());
    reset.exec();
}

// Every row of the month, "id=price", in id order.
QStringList monthPrices(QSqlDatabase db, const QDate &first)
{
    db::Dataset rows;
    rows.setDatabase(db);
    rows.setSql(
        QStringLiteral("select id, price::text as price from accounts_dep.fatigue "
                       "where i_mnth = :month and i_year = :year order by id"));
    rows.setParam(QStringLiteral("month"), first.month());
    rows.setParam(QStringLiteral("year"), first.year());
    rows.open();
    QStringList out;
    for (rows.first(); !rows.eof(); rows.next())
        out << rows.text(QStringLiteral("id")) + QLatin1Char('=') +
                   rows.text(QStringLiteral("price"));
    return out;
}

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 3 || args.at(2).toInt() < 1) {
        QTextStream(stderr) << "usage: avg_rate_bench DATABASE SERVER ROUNDS\n";
        return 2;
    }
    db::Database dm;
    QString error;
    if (!dm.openConnection(app::connectionString(args.mid(0, 2)), &error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    QSqlDatabase db = dm.ADO_DB;
    db::HourWorkStore hourWork(dm);
    QTextStream out(stdout);
    try {
        db::Dataset busiest;
        busiest.setDatabase(db);
        busiest.setSql(QStringLiteral(
            "select i_year, i_mnth, count(*) as cnt from accounts_dep.fatigue "
            "where id_o = 7778 group by i_year, i_mnth order by 3 desc, 1, 2 limit 1"));
        busiest.open();
        const QDate first(busiest.integer(QStringLiteral("i_year")),
                          busiest.integer(QStringLiteral("i_mnth")), 1);
        const int rows = busiest.integer(QStringLiteral("cnt"));
        busiest.close();
        db::Dataset counts;
        counts.setDatabase(db);
        counts.setSql(QStringLiteral(
            "select (select count(*) from accounts_dep.smena where data >= :first_day "
            "and data < :next_month) as records, (select count(*) from accounts_dep.izdel) "
            "as products"));
        counts.setParam(QStringLiteral("first_day"), first);
        counts.setParam(QStringLiteral("next_month"), first.addMonths(1));
        counts.open();
        out << "month " << first.toString(QStringLiteral("MM.yyyy")) << ": " << rows
            << " average-piece-rate rows, " << counts.integer(QStringLiteral("records"))
            << " production records, " << counts.integer(QStringLiteral("products"))
            << " products\n";
        counts.close();
        out.flush();

        // One untimed run of each warms the caches and plans.
        runGiven(db, first);
        hourWork.priceAveragePieceRateRows(first);
        std::vector<double> given, ours;
        for (int round = 1; round <= args.at(2).toInt(); ++round) {
            resetPrices(db, first);
            int updated = 0;
            given.push_back(milliseconds([&] { updated = runGiven(db, first); }));
            const QStringList givenPrices = monthPrices(db, first);
            resetPrices(db, first);
            ours.push_back(
                milliseconds([&] { updated = hourWork.priceAveragePieceRateRows(first); }));
            const QStringList ourPrices = monthPrices(db, first);
            const bool unset = std::any_of(ourPrices.cbegin(), ourPrices.cend(),
                                           [](const QString &row) { return row.endsWith(u"=-1"); });
            if (givenPrices != ourPrices || unset) {
                for (int i = 0; i < givenPrices.size(); ++i) {
                    if (givenPrices.value(i) != ourPrices.value(i)) {
                        QTextStream(stderr) << "round " << round
                                            << ": the statements differ: " << givenPrices.value(i)
                                            << " against " << ourPrices.value(i) << "\n";
                        break;
                    }
                }
                QTextStream(stderr) << "round " << round << ": prices differ or stayed unset\n";
                return 1;
            }
            out << "round " << round << ": given " << given.back() << " ms, ours " << ours.back()
                << " ms, " << updated << " rows, " << ourPrices.size()
                << " rows of the month equal\n";
            out.flush();
        }
        out << "CROSS_JOIN_MS=" << median(given) << "\nOURS_MS=" << median(ours) << "\n";
    } catch (const db::SqlError &e) {
        QTextStream(stderr) << e.text() << "\n" << e.statement() << "\n";
        return 1;
    }
    return 0;
}
