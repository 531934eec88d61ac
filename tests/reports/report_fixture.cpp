/*
 * Serves the report tests: it maps each report to its button, layout and name, seeds a plant whose
 * production and fatigue rows mostly fall in March 2025 with a few on the days just outside, and
 * presses a report button so the preview saves a PDF. pressReport registers a handler for the next
 * modal dialog before the click; the handler saves the PDF to a fixed path, and pdfPages then
 * reads its text back through pdftotext. pageLines and bodyLines reduce that text to plain lines
 * without page numbers or the title. verifyBlocks checks those lines against expected blocks in
 * order, ignoring the order of lines within a block.
 */
#include "report_fixture.h"

#include "db/dataset.h"
#include "report/period_reports.h"
#include "report/report_preview.h"
#include "support/modal_driver.h"
#include "support/pages_reports.h"
#include "support/test_database.h"
#include "ui/reports/reports_window.h"

#include <QAction>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

// Builds a fresh ReportsPage on each call; ProductDetail, and any value outside the listed cases,
// reaches the return after the switch.
ReportButton reportButton(Report which)
{
    const ReportsPage page;
    const ReportsWindow *w = page.window;
    switch (which) {
        case Workers:
            return {page.workers(), &w->workerSummaryReport(), QStringLiteral("Отчет по рабочим")};
        case Products:
            return {page.products(), &w->productSummaryReport(),
                    QStringLiteral("Отчет по продукции")};
        case WorkerDetail:
            return {page.workerDetail(), &w->workerDetailReport(),
                    QStringLiteral("Детальный отчет по рабочим")};
        case ProductDetail:
            break;
    }
    return {page.productDetail(), &w->productDetailReport(),
            QStringLiteral("Детальный отчет по продукции")};
}

QString expectedTitle(const QString &name, const QDate &from, const QDate &to)
{
    // Russian dates whatever the machine's locale.
    const QString format = QStringLiteral("dd.MM.yyyy");
    // Three leading blanks, then for example "Отчет по рабочим за период с 01.03.2025 по
    // 31.03.2025" for 1 to 31 March 2025.
    return QStringLiteral("   ") + name + QStringLiteral(" за период с ") + from.toString(format) +
           QStringLiteral(" по ") + to.toString(format);
}

void addFatigue(TestDatabase &db, int worker, int kind, int group, const QDate &date, int hours,
                const QString &price, int night)
{
    // Month and year are stored alongside the date, and shift 1 and holiday 0 are fixed; the price
    // is bound as text and cast to numeric in SQL, so its decimal digits arrive as written.
    db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, "
                           "i_year, i_smena, cnt, price, i_holiday, i_night) "
                           "values(?, ?, ?, ?, ?, ?, 1, ?, ?::numeric, 0, ?)"),
            {group, kind, worker, date, date.month(), date.year(), hours, price, night});
}

MarchPlant addMarchPlant(TestDatabase &db)
{
    MarchPlant p;
    p.alekseev = db.addWorker(QStringLiteral("Алексеев А.А."));
    p.borisov = db.addWorker(QStringLiteral("Борисов Б.Б."));
    p.vasiliev = db.addWorker(QStringLiteral("Васильев В.В."));
    p.dmitriev = db.addWorker(QStringLiteral("Дмитриев Д.Д."));
    const int cabinets = db.addGroup(QStringLiteral("Шкафы"));
    const int racks = db.addGroup(QStringLiteral("Стеллажи"));
    const int cabinet = db.addProduct(QStringLiteral("ШК-1"), cabinets, 2.5);
    const int rack = db.addProduct(QStringLiteral("СТ-2"), racks, 1.2);
    const int cutting = db.addKind(QStringLiteral("Резка"));
    const int welding = db.addKind(QStringLiteral("Сварка"));
    const int painting = db.addKind(QStringLiteral("Окраска"));
    const int cabinetCut = db.addOperation(cabinet, cutting, 1, QStringLiteral("2.5"));
    const int cabinetWeld = db.addOperation(cabinet, welding, 0, QStringLiteral("12.3"));
    const int cabinetPaint = db.addOperation(cabinet, painting, 0, QStringLiteral("3.15"));
    const int rackWeld = db.addOperation(rack, welding, 0, QStringLiteral("4.1"));
    const int rackCut = db.addOperation(rack, cutting, 1, QStringLiteral("1.05"));

    // Fills one TestDatabase::Record from the arguments in the order listed in the comment below
    // and stores it.
    auto record = [&db](int worker, const QDate &date, int product, int operation,
                        const QString &price, int pieces, int rejects, int hours, int color) {
        TestDatabase::Record r;
        r.date = date;
        r.workerId = worker;
        r.productId = product;
        r.operationId = operation;
        r.cena = price;
        r.kolVo = pieces;
        r.brak = rejects;
        r.time = hours;
        r.color = color;
        db.addRecord(r);
    };
    // worker, day, product, operation, price, pieces, rejects, hours, colour
    record(p.alekseev, {2025, 3, 3}, cabinet, cabinetCut, QStringLiteral("2.5"), 10, 1, 4, 0);
    record(p.alekseev, {2025, 3, 4}, cabinet, cabinetCut, QStringLiteral("2.5"), 6, 0, 2, 0);
    record(p.alekseev, {2025, 3, 31}, cabinet, cabinetWeld, QStringLiteral("12.3"), 5, 0, 3, 0);
    record(p.alekseev, {2025, 3, 15}, cabinet, cabinetPaint, QStringLiteral("3.15"), 4, 0, 2, 1);
    record(p.alekseev, {2025, 3, 20}, rack, rackWeld, QStringLiteral("4.1"), 8, 2, 5, 0);
    record(p.borisov, {2025, 3, 10}, cabinet, cabinetPaint, QStringLiteral("3.15"), 6, 0, 6, 7);
    record(p.borisov, {2025, 3, 11}, rack, rackCut, QStringLiteral("1.05"), 20, 0, 7, 0);
    // The 1 April and 28 February records fall just outside March, so a March period has to leave
    // them out.
    record(p.borisov, {2025, 4, 1}, cabinet, cabinetWeld, QStringLiteral("12.3"), 100, 0, 8, 0);
    record(p.borisov, {2025, 2, 28}, cabinet, cabinetWeld, QStringLiteral("12.3"), 50, 0, 8, 0);
    // No hours: the rate per hour has nothing to divide by.
    record(p.vasiliev, {2025, 3, 12}, rack, rackCut, QStringLiteral("1.1"), 3, 0, 0, 0);

    // worker, kind, group, day, hours, price, night
    addFatigue(db, p.alekseev, 7777, cabinets, {2025, 3, 5}, 8, QStringLiteral("150.25"), 0);
    addFatigue(db, p.alekseev, 7778, racks, {2025, 3, 6}, 4, QStringLiteral("180.10"), 1);
    addFatigue(db, p.alekseev, 7777, racks, {2025, 3, 18}, 1, QStringLiteral("99.90"), 0);
    addFatigue(db, p.borisov, 7777, cabinets, {2025, 3, 7}, 2, QStringLiteral("150.25"), 1);
    // Like Борисов's April record, this fatigue row lies outside March; Дмитриев appears only in
    // fatigue rows, with no production records.
    addFatigue(db, p.borisov, 7777, cabinets, {2025, 4, 1}, 8, QStringLiteral("150.25"), 0);
    addFatigue(db, p.dmitriev, 7778, racks, {2025, 3, 31}, 3, QStringLiteral("200"), 0);
    return p;
}

PrintedReport pressReport(QPushButton *button, const report::PeriodReport *layout,
                          const QString &pdfPath, int previewTimeoutMs)
{
    PrintedReport printed;
    // The handler is registered before the click because the click blocks in the preview's exec;
    // any other dialog that opens is rejected.
    onNextModal(
        [&printed, layout, pdfPath](QDialog *d) {
            auto *preview = qobject_cast<report::ReportPreview *>(d);
            if (!preview)
                return d->reject();
            printed.previewShown = true;
            printed.title = layout->title();
            // The preview is updated before reading pageCount so the count reflects the laid-out
            // report.
            preview->previewWidget()->updatePreview();
            printed.previewPages = preview->previewWidget()->pageCount();
            // The path chooser is replaced with the fixed pdfPath, so saving opens no file dialog.
            preview->setPdfPathChooser([pdfPath](QWidget *) { return pdfPath; });
            preview->savePdfAction()->trigger();
            preview->reject();
        },
        previewTimeoutMs);
    button->click();
    // Without a preview, the wait for it has to run out before `printed` goes.
    if (!QTest::qWaitFor([] { return !modalPending(); }, previewTimeoutMs + 1000))
        qFatal("pressReport: the wait for a preview did not end");
    // The PDF is read only when a preview was shown; otherwise pages stays empty.
    if (printed.previewShown)
        printed.pages = pdfPages(pdfPath);
    // Shows whether the report left its dataset open after the preview closed.
    printed.datasetOpenAfter = layout->dataset()->isOpen();
    return printed;
}

QStringList pdfPages(const QString &path)
{
    QProcess process;
    // "-layout" keeps the columns in place, and the "-" output name sends the text to standard
    // output.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                   QStringLiteral("-")});
    // A run longer than 60 s or a non-zero exit gives an empty list.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so the split leaves an empty last piece, which
    // the next step drops.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList pageLines(const QString &page)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList lines;
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        // Runs of blanks become one space and the ends are trimmed, so "  Алексеев   А.А.   12 "
        // becomes "Алексеев А.А. 12"; lines left empty are skipped.
        const QString simple = line.trimmed().replace(blanks, QStringLiteral(" "));
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

QStringList bodyLines(const QStringList &pages)
{
    static const QRegularExpression pageNumber(QStringLiteral("^\\d+$"));
    QStringList lines;
    for (const QString &page : pages) {
        QStringList onPage = pageLines(page);
        // A last line made only of digits is taken as the page number and dropped.
        if (!onPage.isEmpty() && pageNumber.match(onPage.last()).hasMatch())
            onPage.removeLast();
        lines << onPage;
    }
    // The title opens the first page.
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}

void verifyBlocks(const QStringList &lines, const QList<QStringList> &blocks)
{
    int at = 0;
    for (const QStringList &block : blocks) {
        // Each block is checked against the next block.size() lines; mid returns fewer, or none,
        // past the end, so a short printout fails the comparison.
        QStringList found = lines.mid(at, block.size());
        QStringList wanted = block;
        // Both sides of a multi-line block are sorted, so lines within a block may print in any
        // order; a one-line block must match exactly.
        if (block.size() > 1) {
            std::sort(found.begin(), found.end());
            std::sort(wanted.begin(), wanted.end());
        }
        // Printed before QCOMPARE because a failed QCOMPARE returns from this function at once.
        if (found != wanted) {
            qWarning().noquote() << "printed from line" << at + 1 << ":\n  "
                                 << lines.mid(at).join(QStringLiteral("\n  "));
        }
        QCOMPARE(found, wanted);
        at += int(block.size());
    }
    // Nothing may be printed after the last block.
    QCOMPARE(lines.mid(at), QStringList());
}
