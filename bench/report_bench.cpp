// Times "Детальный отчет по рабочим" over a plant's whole year of records as the reports
// window makes it: the report's dataset opened alone (the statement and the fetch), then
// the pages prepared and laid out in the print preview, which paints every page once.
//   report_bench SERVER DATABASE RUNS
// One untimed run warms the server and the fonts first. Prints each timed run as
// "QUERY_MS <ms>" and "PAGES_MS <ms>", then ROWS=, PAGES=, FROM= and TO=.
#include "app/program.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/report_store.h"
#include "db/sql_error.h"
#include "report/period_reports.h"
#include "report/report_preview.h"

#include <QApplication>

#include <QDate>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QTextStream>
#include <memory>

#include <algorithm>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: report_bench SERVER DATABASE RUNS\n";
        return 2;
    }
    const int runs = std::max(1, args.at(2).toInt());
    QTextStream out(stdout);
    QTextStream err(stderr);

    Program program;
    if (!program.start({args.at(1), args.at(0)}))
        return 1;
    try {
        std::unique_ptr<db::Dataset> control(
            program.database().dataset(QStringLiteral("Control"), nullptr));
        control->setSql(
            QStringLiteral("select min(data) as d1, max(data) as d2 "
                           "from accounts_dep.smena"));
        control->open();
        const QDate from = control->field(QStringLiteral("d1")).toDate();
        const QDate to = control->field(QStringLiteral("d2")).toDate().addDays(1);
        control->close();

        const db::ReportStore store(program.database());
        report::WorkerDetailReport report(store);
        db::Dataset *dataset = report.dataset();
        report.setPeriod(from, to);
        dataset->setFiltered(false);
        int rows = 0;
        int pages = 0;
        for (int run = 0; run <= runs; ++run) {
            dataset->close();
            QElapsedTimer timer;
            timer.start();
            dataset->open();
            const double queryMs = timer.nsecsElapsed() / 1e6;
            rows = dataset->recordCount();

            timer.restart();
            report.setTitle(QStringLiteral("   Детальный отчет по рабочим за период с ") +
                            from.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" по ") +
                            to.toString(QStringLiteral("dd.MM.yyyy")));
            if (!report.preparePages()) {
                err << report.errorText() << "\n";
                return 1;
            }
            report::ReportPreview preview(report.pages());
            preview.previewWidget()->updatePreview();
            const double pagesMs = timer.nsecsElapsed() / 1e6;
            pages = preview.previewWidget()->pageCount();
            if (pages != report.pages().pageCount()) {
                err << "the preview laid out " << pages << " pages of "
                    << report.pages().pageCount() << "\n";
                return 1;
            }
            if (run > 0)
                out << "QUERY_MS " << queryMs << "\nPAGES_MS " << pagesMs << "\n";
        }
        dataset->close();
        out << "ROWS=" << rows << "\nPAGES=" << pages
            << "\nFROM=" << from.toString(QStringLiteral("dd.MM.yyyy"))
            << "\nTO=" << to.toString(QStringLiteral("dd.MM.yyyy")) << "\n";
    } catch (const db::SqlError &e) {
        err << e.text() << "\n";
        return 1;
    }
    return 0;
}
