// Times the daily sheet's refresh on the busiest day of a plant: the four shift datasets
// opened through the client's own data module. With several databases (copies of one plant
// that differ in their indexes) the refreshes alternate between them, so a busy machine
// slows every side alike.
//   daily_sheet_bench SERVER REPETITIONS DATABASE...
// Prints every timed refresh as "REFRESH_MS <database> <ms>", a summary per database, and
// "BUSIEST_DAY=dd.MM.yyyy".
#include "app/connection_string.h"
#include "db/database.h"
#include "db/sql_error.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Side
{
    QString database;
    std::unique_ptr<db::Database> dm;
    QList<db::Dataset *> shifts;
    std::vector<double> times; // milliseconds per refresh of the four shifts
    int rows = 0;
};

// Closes and opens the four shift datasets; the rows they hold.
int refresh(const Side &side)
{
    int rows = 0;
    for (db::Dataset *ds : side.shifts) {
        ds->close();
        ds->open();
        rows += ds->recordCount();
    }
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: daily_sheet_bench SERVER REPETITIONS DATABASE...\n";
        return 2;
    }
    const QString server = args.at(0);
    const int repetitions = std::max(1, args.at(1).toInt());
    QTextStream out(stdout);
    std::vector<Side> sides;
    try {
        QDate day;
        for (const QString &database : args.mid(2)) {
            Side side{database, std::make_unique<db::Database>(), {}, {}, 0};
            QString error;
            if (!side.dm->openConnection(app::connectionString({database, server}), &error)) {
                QTextStream(stderr) << database << ": " << error << "\n";
                return 1;
            }
            if (!day.isValid()) {
                std::unique_ptr<db::Dataset> control(
                    side.dm->dataset(QStringLiteral("Control"), nullptr));
                control->setSql(
                    QStringLiteral("select data, count(*) as cnt from accounts_dep.smena "
                                   "group by data order by count(*) desc, data limit 1"));
                control->open();
                day = control->field(QStringLiteral("data")).toDate();
                out << "busiest day " << day.toString(Qt::ISODate) << ": "
                    << control->integer(QStringLiteral("cnt")) << " records\n";
                control->close();
            }
            side.shifts = {side.dm->Smena1, side.dm->Smena2, side.dm->Smena3, side.dm->Smena4};
            for (db::Dataset *ds : side.shifts) {
                ds->setParam(QStringLiteral("data"), day);
                ds->setParam(QStringLiteral("ok"), QStringLiteral("ta"));
            }
            // The first refresh warms the server's caches and the prepared plans.
            side.rows = refresh(side);
            sides.push_back(std::move(side));
        }
        for (int i = 0; i < repetitions; ++i) {
            for (Side &side : sides) {
                QElapsedTimer timer;
                timer.start();
                refresh(side);
                side.times.push_back(timer.nsecsElapsed() / 1e6);
                out << "REFRESH_MS " << side.database << " " << side.times.back() << "\n";
            }
        }
        for (Side &side : sides) {
            std::vector<double> &t = side.times;
            std::sort(t.begin(), t.end());
            const double median =
                t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
            out << side.database << ": daily sheet refresh (4 shift datasets, " << side.rows
                << " rows): min " << t.front() << " ms, median " << median << " ms, max "
                << t.back() << " ms over " << repetitions << " runs\n";
        }
        out << "BUSIEST_DAY=" << day.toString(QStringLiteral("dd.MM.yyyy")) << "\n";
    } catch (const db::SqlError &e) {
        QTextStream(stderr) << e.text() << "\n";
        return 1;
    }
    return 0;
}
