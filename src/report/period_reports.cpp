/*
 * Builds the four period report layouts out of shaded bands, group levels and positioned items
 * measured in millimetres on a portrait A4 page, then gives each one a dataset from the report
 * store. The small helpers in the anonymous namespace produce the band and item values that every
 * layout() assembles. Each report class passes its static layout() and its store dataset to
 * PeriodReport. setPeriod binds the period through ReportStore, and the title travels through the
 * label that reportHeader() names kTitleLabel, which every layout puts in its report header.
 */
#include "report/period_reports.h"

#include "db/dataset.h"
#include "db/report_store.h"

#include <QDate>

using report::ReportBand;
using report::ReportFrame;
using report::ReportGroup;
using report::ReportItem;
using report::ReportLayout;

namespace {

// setTitle() and title() find the title by this item name, so every layout's title label must
// carry it, and no other item may.
const QString kTitleLabel = QStringLiteral("QRLabel1");
// An expression evaluated on each row, not a dataset column: it prints one of two fixed texts
// depending on whether naimen is zero.
const QString kProductKind = QStringLiteral("IF(naimen=0,'Готовая продукция','Заготовки')");

const QColor kHeaderShade(235, 235, 235); // report header
const QColor kGroupShade(215, 215, 215);  // outer group header, report footer
const QColor kTotalShade(245, 245, 245);  // total cells

constexpr double kRow = 5;         // mm, one line of a band
constexpr double kPageWidth = 190; // mm, A4 portrait inside 10 mm margins

// The default shade is an invalid QColor, and paintPage() fills a band's background only when the
// colour is valid, so unshaded bands stay blank.
ReportBand band(double height, const QList<ReportItem> &items, const QColor &shade = {})
{
    ReportBand b;
    b.height = height;
    b.items = items;
    b.background = shade;
    return b;
}

// Footers print every item bold.
ReportBand boldBand(double height, QList<ReportItem> items, const QColor &shade = {})
{
    // The items arrive by value, so the caller's list is not altered.
    for (ReportItem &item : items)
        item.bolded();
    return band(height, items, shade);
}

// An item on line `line` (from 0) of a band of several lines.
ReportItem onLine(ReportItem item, int line)
{
    item.at(line * kRow, kRow);
    return item;
}

ReportItem label(const QString &text, double x, double width)
{
    return ReportItem::label(text, x, width);
}

ReportItem field(const QString &name, double x, double width)
{
    return ReportItem::field(name, x, width);
}

// Right-aligned dataset field; an empty mask is passed through unchanged.
ReportItem number(const QString &name, double x, double width, const QString &mask = {})
{
    return ReportItem::field(name, x, width).right().masked(mask);
}

// Right-aligned computed value, used for the sum() totals and for arithmetic on fields.
ReportItem expr(const QString &text, double x, double width, const QString &mask = {})
{
    return ReportItem::expression(text, x, width).right().masked(mask);
}

// A computed total: right-aligned on the lighter shade.
ReportItem total(const QString &text, double x, double width, const QString &mask = {})
{
    return expr(text, x, width, mask).shaded(kTotalShade);
}

ReportItem titleLabel()
{
    // Created with empty text, which setTitle() fills in later; it spans the whole printable width
    // at 11 pt, which paintPage() applies because the item's font size is above zero.
    return ReportItem::label(QString(), 0, kPageWidth).named(kTitleLabel).bolded().sized(11);
}

// The report header: the title, and the column titles under it when there are any.
ReportBand reportHeader(const QList<ReportItem> &columnTitles = {})
{
    // With no column titles the header is a single 9 mm line holding only the title.
    if (columnTitles.isEmpty())
        return band(9, {titleLabel()}, kHeaderShade);
    // The title takes the top 8 mm, and the column titles share the 5 mm line below it, giving a
    // 13 mm band.
    QList<ReportItem> items{titleLabel().at(0, 8)};
    // Each title is copied and then repositioned, so the caller's items keep their own y.
    for (ReportItem item : columnTitles)
        items << item.at(8, kRow).bolded();
    return band(8 + kRow, items, kHeaderShade);
}

ReportBand spacer()
{
    // An empty 2 mm band that separates the report header from the first group.
    return band(2, {});
}

// The page number alone, at the right.
ReportBand pageFooter()
{
    // "%1" becomes the page number when painting; the item covers x from 160 to 190 mm.
    return band(6, {ReportItem::pageNumber(QStringLiteral("%1"), kPageWidth - 30, 30).right()});
}

ReportLayout portrait(const QString &title)
{
    ReportLayout layout;
    layout.title = title;
    layout.orientation = QPageLayout::Portrait;
    // Margins are in mm, which leaves the 190 mm width kPageWidth assumes.
    layout.margin = 10;
    return layout;
}

ReportBand framedFooter(double height, const QList<ReportItem> &items)
{
    // Report footers take the outer group's shade and a frame on all four sides, and every item is
    // printed bold.
    ReportBand b = boldBand(height, items, kGroupShade);
    // Drawn after the items by paintPage(), so the frame lies over any item shading.
    b.frame = ReportFrame::all();
    return b;
}

// Lines 1 to 3 of the worker reports' footer: all utility work, all average
// piece rate and the grand total, each with and without the rate (÷ 1.2).
QList<ReportItem> hourWorkTotals(double grossX, double grossW, double netX, double netW)
{
    const QString m2 = QStringLiteral("#0.00");
    // The report's summed money plus the two amounts named f_sum7_all and f_sum8_all, which have
    // no sum() and so are read from the dataset's last row.
    const QString all = QStringLiteral("(sum(summa)+f_sum7_all+f_sum8_all)");
    return {onLine(label(QStringLiteral("Хоз.р.:"), 4, 40), 1),
            onLine(total(QStringLiteral("f_sum7_all"), grossX, grossW, m2), 1),
            onLine(total(QStringLiteral("f_sum7_all/1.2"), netX, netW, m2), 1),
            onLine(label(QStringLiteral("Ср.сд.:"), 4, 40), 2),
            onLine(total(QStringLiteral("f_sum8_all"), grossX, grossW, m2), 2),
            onLine(total(QStringLiteral("f_sum8_all/1.2"), netX, netW, m2), 2),
            onLine(label(QStringLiteral("Итого:"), 4, 40), 3),
            onLine(total(all, grossX, grossW, m2), 3),
            onLine(total(all + QStringLiteral("/1.2"), netX, netW, m2), 3)};
}

} // namespace

namespace report {

// Only forwards to DatasetReport; the derived constructors supply both arguments.
PeriodReport::PeriodReport(std::unique_ptr<db::Dataset> dataset, const ReportLayout &layout)
    : DatasetReport(std::move(dataset), layout)
{
}

void PeriodReport::setPeriod(const QDate &from, const QDate &to)
{
    // Binds the dates to the owned dataset's parameters through the store; it must be called
    // before the dataset is opened for the bounds to apply.
    db::ReportStore::setPeriod(*dataset(), from, to);
}

void PeriodReport::setTitle(const QString &title)
{
    // Goes through DatasetReport::setText, so the title is kept for every later printing.
    setText(kTitleLabel, title);
}

QString PeriodReport::title() const
{
    return text(kTitleLabel);
}

// Money per worker, nomenclature group and operation, with the worker's utility
// work and average piece rate.
ReportLayout WorkerSummaryReport::layout()
{
    // The report header carries only the title, and the column heading sits in the worker header.
    ReportLayout layout = portrait(QStringLiteral("Отчет по рабочим"));
    layout.reportHeader = reportHeader();
    layout.spacer = spacer();

    // Columns: quantity, money, money without the district coefficient.
    const double qtyX = 100, qtyW = 20;
    const double sumX = 120, sumW = 30;
    const double netX = 150, netW = 40;
    const QString m2 = QStringLiteral("#0.00");
    const QString m3 = QStringLiteral("#0.000");

    // The outer group: a new instance begins whenever the worker key changes from one row to the
    // next.
    ReportGroup worker;
    // Group keys are resolved to dataset columns ignoring case, in prepare(), and prepare() fails
    // when the key cannot be resolved.
    worker.key = QStringLiteral("t_Report.fio");
    worker.header = band(6,
                         {field(QStringLiteral("fio"), 0, 120).bolded(),
                          label(QStringLiteral("Сумма без Р/К"), netX, netW).right()},
                         kGroupShade);
    worker.footer = boldBand(
        2 * kRow, {onLine(total(QStringLiteral("sum(summa)"), sumX, sumW, m2), 0),
                   onLine(total(QStringLiteral("sum(summa/1.2)"), netX, netW, m2), 0),
                   onLine(total(QStringLiteral("sum(summa)+ t_Report.f_sum78"), sumX, sumW, m3), 1),
                   onLine(total(QStringLiteral("(sum(summa)+f_sum78)/1.2"), netX, netW, m3), 1)});
    // Draws a rule under the worker footer to separate one worker from the next.
    worker.footer.lineBelow = true;

    // The inner group, nested inside each worker; it restarts whenever either the worker or the
    // nomenclature group changes.
    ReportGroup group;
    group.key = QStringLiteral("t_Report.nom");
    group.header = band(kRow, {field(QStringLiteral("nom"), 4, 120).bolded()});
    group.footer = boldBand(
        2 * kRow,
        {onLine(label(QStringLiteral("Хоз.р.:"), 8, 14), 0),
         onLine(expr(QStringLiteral("f_sum7"), 22, 22), 0),
         onLine(label(QStringLiteral("Ср. сд.:"), 48, 14), 0),
         onLine(expr(QStringLiteral("f_sum8"), 62, 22), 0),
         onLine(total(QStringLiteral("sum(kolvo)"), qtyX, qtyW), 0),
         onLine(total(QStringLiteral("sum(summa)"), sumX, sumW, m3), 0),
         onLine(total(QStringLiteral("sum(summa/1.2)"), netX, netW, m3), 0),
         onLine(label(QStringLiteral("Итого:"), qtyX, qtyW).right(), 1),
         onLine(total(QStringLiteral("sum(summa) + t_Report.f_sum7 + t_Report.f_sum8"), sumX, sumW,
                      m3),
                1),
         onLine(total(QStringLiteral("(sum(summa) + t_Report.f_sum7+ t_Report.f_sum8)/1.2"), netX,
                      netW, m3),
                1)});
    // The order sets the nesting: index 0 is the outer group.
    layout.groups = {worker, group};

    // The detail band has no sums; it prints each row's kind, operation, quantity and money, with
    // the money shown to three decimals.
    layout.detail = band(
        kRow, {ReportItem::expression(kProductKind, 8, 32), field(QStringLiteral("vid"), 40, 60),
               number(QStringLiteral("kolvo"), qtyX, qtyW),
               number(QStringLiteral("summa"), sumX, sumW, m3)});

    layout.reportFooter = framedFooter(
        4 * kRow,
        QList<ReportItem>{onLine(total(QStringLiteral("sum(summa)"), sumX, sumW, m2), 0),
                          onLine(total(QStringLiteral("sum(summa/1.2)"), netX, netW, m2), 0)} +
            hourWorkTotals(sumX, sumW, netX, netW));
    layout.pageFooter = pageFooter();
    return layout;
}

// layout() is static, so it is built before the base class receives it.
WorkerSummaryReport::WorkerSummaryReport(const db::ReportStore &store)
    : PeriodReport(store.workerSummary(), layout())
{
}

// Quantities and boxes per nomenclature group and operation.
ReportLayout ProductSummaryReport::layout()
{
    ReportLayout layout = portrait(QStringLiteral("Отчет по продукции"));
    const double massX = 130, massW = 30;
    const double qtyX = 160, qtyW = 30;
    // Column titles sit at the same x and width as the totals below them, so each title is
    // right-aligned above its column.
    layout.reportHeader = reportHeader({label(QStringLiteral("Коробки"), massX, massW).right(),
                                        label(QStringLiteral("Количество"), qtyX, qtyW).right()});
    layout.spacer = spacer();

    ReportGroup group;
    // One level of grouping; its footer's sums cover one nomenclature group.
    group.key = QStringLiteral("nom");
    group.header = band(6, {field(QStringLiteral("nom"), 0, 120).bolded()}, kGroupShade);
    // No mask, so the values print in their default format.
    group.footer = boldBand(kRow, {total(QStringLiteral("sum(mass)"), massX, massW),
                                   total(QStringLiteral("sum(kolvo)"), qtyX, qtyW)});
    layout.groups = {group};

    // The color expression prints one fixed text for color 1, "RAL" followed by the number for any
    // other positive color, and a single space otherwise.
    layout.detail =
        band(kRow,
             {ReportItem::expression(kProductKind, 4, 32), field(QStringLiteral("vid"), 36, 50),
              ReportItem::expression(
                  QStringLiteral("if(color>0,if(color=1,' (грунт)',' (RAL: '+STR(color)+')'),' ')"),
                  86, 40),
              number(QStringLiteral("mass"), massX, massW),
              number(QStringLiteral("kolvo"), qtyX, qtyW)});

    // Boxes print with no decimals here, while the group footer above prints them unmasked.
    layout.reportFooter =
        framedFooter(6, {label(QStringLiteral("Итого:"), 4, 40),
                         total(QStringLiteral("sum(mass)"), massX, massW, QStringLiteral("#0")),
                         total(QStringLiteral("sum(kolvo)"), qtyX, qtyW)});
    layout.pageFooter = pageFooter();
    return layout;
}

// Same construction as the other reports, on the store's product summary dataset.
ProductSummaryReport::ProductSummaryReport(const db::ReportStore &store)
    : PeriodReport(store.productSummary(), layout())
{
}

// Per worker and operation: hours, rejects, quantities and money, then the
// worker's utility work and average piece rate by day and night.
ReportLayout WorkerDetailReport::layout()
{
    // The header carries only the title; the worker header repeats the column names for each
    // worker.
    ReportLayout layout = portrait(QStringLiteral("Детальный отчет по рабочим"));
    layout.reportHeader = reportHeader();
    layout.spacer = spacer();

    // The detail's last four columns.
    const double timeX = 105, timeW = 17;
    const double brkX = 122, brkW = 17;
    const double qtyX = 139, qtyW = 23;
    const double sumX = 162, sumW = 28;
    // The footer's table: label, hours, money, money without the coefficient.
    const double labelX = 20, labelW = 65;
    const double hoursX = 85, hoursW = 30;
    const double grossX = 115, grossW = 37;
    const double netX = 152, netW = 38;
    const QString m2 = QStringLiteral("#0.00");

    // The only group, so the detail band's sums and the worker footer's sums both cover one
    // worker's rows.
    ReportGroup worker;
    worker.key = QStringLiteral("fio");
    worker.header = band(6,
                         {field(QStringLiteral("fio"), 0, 100).bolded(),
                          label(QStringLiteral("Часы"), timeX, timeW).right().bolded(),
                          label(QStringLiteral("Брак"), brkX, brkW).right().bolded(),
                          label(QStringLiteral("Количество"), qtyX, qtyW).right().bolded(),
                          label(QStringLiteral("Сумма"), sumX, sumW).right().bolded()},
                         kGroupShade);

    // One row of the worker footer's table: hours, money and money without the rate. A null hours
    // leaves that cell empty, and masked selects the two-decimal mask for the hours and gross
    // cells.
    struct Line
    {
        const char *label;
        const char *hours;
        const char *gross;
        const char *net;
        bool masked;
    };
    // Entries without sum() read their fields from the worker's last row. The final entry divides
    // the summed money by the summed hours.
    static const Line lines[] = {
        {"Хоз. раб. (дн.)", "f_sum7h", "f_sum7", "f_sum7/1.2", false},
        {"Хоз. раб. (нч.)", "f_sum7h_n", "f_sum7_n", "f_sum7_n/1.2", false},
        {"Ср. сд. (дн.)", "f_sum8h", "f_sum8", "f_sum8/1.2", false},
        {"Ср. сд. (нч.)", "f_sum8h_n", "f_sum8_n", "f_sum8_n/1.2", false},
        {"Сдел.", "sum(sum_time)", "sum(summa)", "sum(summa)/1.2", true},
        {"Итого:", "sum(sum_time)+f_sum7h+f_sum7h_n+f_sum8h+f_sum8h_n",
         "sum(summa)+w_Report.f_sum7+w_Report.f_sum7_n + w_Report.f_sum8 + w_Report.f_sum8_n",
         "(sum(summa)+w_Report.f_sum7+w_Report.f_sum7_n + w_Report.f_sum8 + "
         "w_Report.f_sum8_n)/1.2",
         true},
        {"Цена ср. сд. за 1 ч.:", nullptr, "sum(summa)/sum(sum_time)",
         "sum(summa)/sum(sum_time)/1.2", true},
    };
    QList<ReportItem> footer{
        onLine(total(QStringLiteral("sum(brk)"), brkX, brkW), 0),
        onLine(total(QStringLiteral("sum(kolvo)"), qtyX, qtyW), 0),
        onLine(total(QStringLiteral("sum(summa)"), sumX, sumW, m2), 0),
        onLine(label(QStringLiteral("Часы"), hoursX, hoursW).right(), 1),
        onLine(label(QStringLiteral("Сумма с р/к (р.)"), grossX, grossW).right(), 1),
        onLine(label(QStringLiteral("Сумма без р/к (р.)"), netX, netW).right(), 1)};
    int line = 2;
    for (const Line &l : lines) {
        // An empty mask leaves the server's values in their default format.
        const QString mask = l.masked ? m2 : QString();
        footer << onLine(label(QString::fromUtf8(l.label), labelX, labelW), line);
        // Skips the hours cell on the hourly price line, whose hours are null.
        if (l.hours)
            footer << onLine(total(QString::fromUtf8(l.hours), hoursX, hoursW, mask), line);
        // The hour-work lines print the server's amounts in their plain form;
        // their share without the district rate is money too, shown to the
        // kopeck rather than with every digit of the division.
        footer << onLine(total(QString::fromUtf8(l.gross), grossX, grossW, mask), line)
               << onLine(total(QString::fromUtf8(l.net), netX, netW, m2), line);
        ++line;
    }
    // Its height follows the number of lines the loop actually produced, so adding an entry to
    // lines[] grows the footer by itself.
    worker.footer = boldBand(line * kRow, footer);
    layout.groups = {worker};

    // The detail prints the money to two decimals, the same as the footer totals.
    layout.detail =
        band(kRow, {field(QStringLiteral("marka"), 0, 38), field(QStringLiteral("vid"), 38, 35),
                    ReportItem::expression(kProductKind, 73, 32),
                    number(QStringLiteral("sum_time"), timeX, timeW),
                    number(QStringLiteral("brk"), brkX, brkW),
                    number(QStringLiteral("kolvo"), qtyX, qtyW),
                    number(QStringLiteral("summa"), sumX, sumW, m2)});

    layout.reportFooter = framedFooter(
        4 * kRow,
        QList<ReportItem>{onLine(total(QStringLiteral("sum(kolvo)"), grossX, grossW), 0),
                          onLine(total(QStringLiteral("sum(summa)"), netX, netW, m2), 0)} +
            hourWorkTotals(grossX, grossW, netX, netW));
    layout.pageFooter = pageFooter();
    return layout;
}

// Same construction, on the store's worker detail dataset.
WorkerDetailReport::WorkerDetailReport(const db::ReportStore &store)
    : PeriodReport(store.workerDetail(), layout())
{
}

// Per nomenclature group, mark and operation: rejects, boxes, quantities, money.
ReportLayout ProductDetailReport::layout()
{
    ReportLayout layout = portrait(QStringLiteral("Детальный отчет по продукции"));
    const double brkX = 112, brkW = 15;
    const double massX = 127, massW = 20;
    const double qtyX = 147, qtyW = 18;
    const double sumX = 165, sumW = 25;
    const QString m2 = QStringLiteral("#0.00");
    // Each column title sits at its column's x and width.
    layout.reportHeader = reportHeader({label(QStringLiteral("Брак"), brkX, brkW).right(),
                                        label(QStringLiteral("Коробки"), massX, massW).right(),
                                        label(QStringLiteral("Кол-во"), qtyX, qtyW).right(),
                                        label(QStringLiteral("Сумма"), sumX, sumW).right()});
    layout.spacer = spacer();

    ReportGroup group;
    group.key = QStringLiteral("nom");
    group.header = band(6, {field(QStringLiteral("nom"), 0, 120).bolded()}, kGroupShade);
    // Sums of one nomenclature group; boxes and money show two decimals.
    group.footer = boldBand(kRow, {total(QStringLiteral("sum(brk)"), brkX, brkW),
                                   total(QStringLiteral("sum(mass)"), massX, massW, m2),
                                   total(QStringLiteral("sum(kolvo)"), qtyX, qtyW),
                                   total(QStringLiteral("sum(summa)"), sumX, sumW, m2)});
    layout.groups = {group};

    // Each row's money shows three decimals, while the totals show two.
    layout.detail = band(
        kRow,
        {field(QStringLiteral("marka"), 0, 35), field(QStringLiteral("vid"), 35, 33),
         number(QStringLiteral("color"), 68, 10), ReportItem::expression(kProductKind, 80, 32),
         number(QStringLiteral("brk"), brkX, brkW), number(QStringLiteral("mass"), massX, massW),
         number(QStringLiteral("kolvo"), qtyX, qtyW),
         number(QStringLiteral("summa"), sumX, sumW, QStringLiteral("#0.000"))});

    // Totals over all rows; boxes here carry no mask, unlike the group footer.
    layout.reportFooter = framedFooter(
        6, {label(QStringLiteral("Итого:"), 4, 40), total(QStringLiteral("sum(brk)"), brkX, brkW),
            total(QStringLiteral("sum(mass)"), massX, massW),
            total(QStringLiteral("sum(kolvo)"), qtyX, qtyW),
            total(QStringLiteral("sum(summa)"), sumX, sumW, m2)});
    layout.pageFooter = pageFooter();
    return layout;
}

// Same construction, on the store's product detail dataset.
ProductDetailReport::ProductDetailReport(const db::ReportStore &store)
    : PeriodReport(store.productDetail(), layout())
{
}

} // namespace report
