#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class TestDatabase;

namespace report {
class PeriodReport;
}

// A small plant with production in March 2025 whose report figures are
// worked out by hand in the tests:
//   workers Алексеев А.А., Борисов Б.Б., Васильев В.В. (production) and
//   Дмитриев Д.Д. (average piece rate only);
//   nomenclature groups "Шкафы" (product ШК-1, 2.5 boxes a piece) and
//   "Стеллажи" (СТ-2, 1.2 boxes a piece);
//   operations ШК-1 Резка (blanks), Сварка, Окраска; СТ-2 Сварка, Резка (blanks).
// Records on 28 February and 1 April, and utility work on 1 April, lie just
// outside the period 01.03.2025 - 01.04.2025; records of 31 March inside it.
struct MarchPlant
{
    int alekseev = 0;
    int borisov = 0;
    int vasiliev = 0;
    int dmitriev = 0;
};
MarchPlant addMarchPlant(TestDatabase &db);

// The four reports of the reports window, by the button that prints them.
enum Report { Workers, Products, WorkerDetail, ProductDetail };
Q_DECLARE_METATYPE(Report)

struct ReportButton
{
    QPushButton *button;
    const report::PeriodReport *layout;
    QString name; // as the title names it
};
// The button of the program's reports window.
ReportButton reportButton(Report which);

// "   <name> за период с <from> по <to>", the dates in the short format.
QString expectedTitle(const QString &name, const QDate &from, const QDate &to);

// A utility-work (7777) or average-piece-rate (7778) row.
void addFatigue(TestDatabase &db, int worker, int kind, int group, const QDate &date, int hours,
                const QString &price, int night);

// A report as it came out of the reports window.
struct PrintedReport
{
    bool previewShown = false;
    int previewPages = -1; // pages the preview laid out
    QString title;         // QRLabel1 while the preview was open
    QStringList pages;     // text of each page of the PDF saved from the preview
    bool datasetOpenAfter = true;
};

// Presses a report button of the reports window; while the preview is open,
// saves the report as PDF through the preview's own button and closes it.
// Returns once the preview has come, or has not come within the timeout.
PrintedReport pressReport(QPushButton *button, const report::PeriodReport *layout,
                          const QString &pdfPath, int previewTimeoutMs = 10000);

// The text of every page of a PDF, as `pdftotext -layout` reads it.
QStringList pdfPages(const QString &path);
// The non-empty lines of a page with their blanks collapsed to one.
QStringList pageLines(const QString &page);
// Lines of all pages without the title and the page numbers.
QStringList bodyLines(const QStringList &pages);

// Compares lines with the expected blocks in order: a block of one line is
// that line; a block of several is a set of lines in any order (detail rows
// whose order the statement leaves open).
void verifyBlocks(const QStringList &lines, const QList<QStringList> &blocks);
