// Times the daily sheet's activation and refresh on the busiest day of a plant:
// the four shift datasets opened through the client's own data module.
//   daily_sheet_bench DATABASE SERVER [repetitions]
#include "app/connection_string.h"
#include "app/data_module.h"
#include "platform/sql_error.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: daily_sheet_bench DATABASE SERVER [repetitions]\n";
        return 2;
    }
    const int repetitions = args.value(2, QStringLiteral("20")).toInt();
    TDataModule6 dm;
    QString error;
    if (!dm.openConnection(app::connectionString(args.mid(0, 2)), &error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    QTextStream out(stdout);
    try {
        dm.Control->setSql(
            QStringLiteral("select data, count(*) as cnt from accounts_dep.smena "
                           "group by data order by count(*) desc, data limit 1"));
        dm.Control->open();
        const QDate day = dm.Control->field(QStringLiteral("data")).toDate();
        const int total = dm.Control->integer(QStringLiteral("cnt"));
        dm.Control->close();
        const QList<platform::Dataset *> shifts{dm.Smena1, dm.Smena2, dm.Smena3, dm.Smena4};
        for (platform::Dataset *ds : shifts) {
            ds->setParam(QStringLiteral("data"), day);
            ds->setParam(QStringLiteral("ok"), QStringLiteral("ta"));
        }
        std::vector<double> times; // milliseconds per refresh of the four shifts
        int rows = 0;
        for (int i = 0; i < repetitions + 1; ++i) {
            QElapsedTimer timer;
            timer.start();
            rows = 0;
            for (platform::Dataset *ds : shifts) {
                ds->close();
                ds->open();
                rows += ds->recordCount();
            }
            if (i > 0) // the first run warms the server's caches and prepared plans
                times.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        out << "busiest day " << day.toString(Qt::ISODate) << ": " << total << " records, " << rows
            << " rows shown in the four shifts\n";
        out << "daily sheet refresh (4 shift datasets): min " << times.front() << " ms, median "
            << times[times.size() / 2] << " ms, max " << times.back() << " ms over " << repetitions
            << " runs\n";
        out << "BUSIEST_DAY=" << day.toString(QStringLiteral("dd.MM.yyyy")) << "\n";
        out << "CLIENT_MEDIAN_MS=" << times[times.size() / 2] << "\n";
    } catch (const platform::SqlError &e) {
        QTextStream(stderr) << e.text() << "\n";
        return 1;
    }
    return 0;
}
