// Times the payroll summary and the two nomenclature-group timesheets on the
// busiest month of a plant, through the client: the real windows, shown
// (offscreen), their month change reading the query and regrouping the grid.
// Writes the same statements, the month's values written in, as a psql
// script so that bench/grouped_timesheets.sh can time them bare.
//   grouped_timesheets_bench DATABASE SERVER month
//       "YEAR MONTH" of the busiest month (most production and hour-work records)
//   grouped_timesheets_bench DATABASE SERVER script YEAR MONTH FILE
//       the three statements in the order payroll, utility work, average piece rate
//   grouped_timesheets_bench DATABASE SERVER time YEAR MONTH REPETITIONS
//       a month change of each window to warm up, then REPETITIONS timed ones each:
//       "CLIENT_MS <payroll|utility|average> <ms>" and a summary of what the windows show
#include "app/connection_string.h"
#include "app/program.h"
#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/sql_error.h"
#include "db/timesheet_store.h"
#include "ui/timesheets/nomenclature_timesheet_window.h"
#include "ui/timesheets/payroll_summary_window.h"
#include "ui/widgets/grouped_grid.h"

#include <QApplication>

#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>
#include <memory>

#include <functional>
#include <optional>

namespace {

// The statement with its parameters written in as psql reads them.
QString filled(const QString &sql, const QMap<QString, QString> &values)
{
    static const QRegularExpression placeholder(QStringLiteral("(?<!:):(\\w+)"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        out += sql.mid(from, m.capturedStart() - from) + values.value(m.captured(1).toLower());
        from = m.capturedEnd();
    }
    return out + sql.mid(from);
}

bool writeScript(const QString &path, int year, int month)
{
    const QDate first(year, month, 1);
    const QString low = QStringLiteral("date '%1'").arg(first.toString(Qt::ISODate));
    const QString high = QStringLiteral("date '%1'").arg(first.addMonths(1).toString(Qt::ISODate));
    QMap<QString, QString> values{{QStringLiteral("data1"), low},
                                  {QStringLiteral("data3"), low},
                                  {QStringLiteral("data2"), high},
                                  {QStringLiteral("data4"), high},
                                  {QStringLiteral("i_year"), QString::number(year)},
                                  {QStringLiteral("i_month"), QString::number(month)}};
    for (int n = 1; n <= 8; n += 2) {
        values.insert(QStringLiteral("d_date%1").arg(n), high);
        values.insert(QStringLiteral("d_date%1").arg(n + 1), low);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << filled(db::TimesheetStore::payrollSummarySql(), values) << ";\n";
    for (int kind : {core::kUtilityWorkOperation, core::kAveragePieceRateOperation}) {
        values.insert(QStringLiteral("id_o"), QString::number(kind));
        out << filled(db::TimesheetStore::nomenclatureSheetSql(), values) << ";\n";
    }
    return true;
}

QString busiestMonth(db::Database &dm)
{
    std::unique_ptr<db::Dataset> control(dm.dataset(QStringLiteral("Control"), nullptr));
    control->setSql(
        QStringLiteral("select y, m from ("
                       " select extract(year from data)::int y, extract(month from data)::int m"
                       " from accounts_dep.smena"
                       " union all"
                       " select extract(year from d_date)::int, extract(month from d_date)::int"
                       " from accounts_dep.fatigue) t"
                       " group by y, m order by count(*) desc, y, m limit 1"));
    control->open();
    const QString month = QStringLiteral("%1 %2")
                              .arg(control->integer(QStringLiteral("y")))
                              .arg(control->integer(QStringLiteral("m")));
    control->close();
    return month;
}

// A month change as the user makes it: the month picked again in its list.
// A rejected statement is shown by the window.
void changeMonth(QWidget *window)
{
    auto *month = window->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    emit month->activated(month->currentIndex());
}

widgets::GroupedGrid *gridOf(QWidget *window)
{
    return window->findChild<widgets::GroupedGrid *>(QStringLiteral("DBGridEh1"));
}

// Runs `work` while the window's modal showing is up, then closes it. A
// rejected statement inside ends the work and is thrown again afterwards.
void whileShown(QDialog *window, const std::function<void()> &show,
                const std::function<void()> &work)
{
    std::optional<db::SqlError> failure;
    QTimer::singleShot(0, window, [window, &work, &failure] {
        try {
            work();
        } catch (const db::SqlError &e) {
            failure = e;
        }
        window->reject();
    });
    show();
    if (failure)
        throw *failure;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: grouped_timesheets_bench DATABASE SERVER "
                               "month | script YEAR MONTH FILE | time YEAR MONTH REPETITIONS\n";
        return 2;
    }
    QTextStream out(stdout);
    try {
        Program program;
        if (!program.start({args.at(0), args.at(1)}))
            return 1;
        const QString command = args.at(2);
        if (command == QLatin1String("month")) {
            out << busiestMonth(program.database()) << "\n";
            return 0;
        }
        const int year = args.value(3).toInt();
        const int month = args.value(4).toInt();
        if (command == QLatin1String("script"))
            return writeScript(args.value(5), year, month) ? 0 : 1;
        if (command != QLatin1String("time"))
            return 2;

        const int repetitions = qMax(1, args.value(5).toInt());
        const QDate day(year, month, 15);
        const auto timed = [&out, repetitions](const QString &name, widgets::GroupedGrid *grid,
                                               const std::function<void()> &monthChange) {
            monthChange(); // the showing's own, warms the server and the plans
            for (int i = 0; i < repetitions; ++i) {
                QElapsedTimer timer;
                timer.start();
                monthChange();
                // The grid's rows are laid out before the user sees them.
                QCoreApplication::processEvents();
                out << "CLIENT_MS " << name << " " << timer.nsecsElapsed() / 1e6 << "\n";
            }
            out << name << ": " << grid->model()->rowCount() << " grid rows, "
                << grid->groupedModel()->groupCount() << " groups\n";
        };

        db::TimesheetStore timesheets(program.database());
        PayrollSummaryWindow payrollWindow(timesheets);
        PayrollSummaryWindow *payroll = &payrollWindow;
        whileShown(
            payroll, [&] { payroll->showForMonth(day); },
            [&] {
                timed(QStringLiteral("payroll"), gridOf(payroll),
                      [payroll] { changeMonth(payroll); });
            });
        NomenclatureTimesheetWindow groupsWindow(timesheets);
        NomenclatureTimesheetWindow *groups = &groupsWindow;
        for (const auto &[mode, name] :
             {std::pair{NomenclatureTimesheetWindow::Mode::UtilityWork, "utility"},
              std::pair{NomenclatureTimesheetWindow::Mode::AveragePieceRate, "average"}}) {
            whileShown(
                groups, [&] { groups->showForMode(mode, day); },
                [&] {
                    timed(QString::fromLatin1(name), gridOf(groups),
                          [groups] { changeMonth(groups); });
                });
        }
    } catch (const db::SqlError &e) {
        QTextStream(stderr) << e.statement() << "\n" << e.text() << "\n";
        return 1;
    }
    return 0;
}
