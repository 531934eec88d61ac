#pragma once

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QString>

namespace report {

// The sides of a box that carry a line.
struct ReportFrame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;

    static ReportFrame all() { return {true, true, true, true}; }
    static ReportFrame topBottom() { return {false, true, false, true}; }
    static ReportFrame leftRight() { return {true, false, true, false}; }
    bool any() const { return left || top || right || bottom; }
};

// One thing printed in a band. Positions are millimetres from the band's top
// left corner; a height of 0 reaches down to the band's bottom.
struct ReportItem
{
    enum class Kind {
        Label,      // text: the fixed text
        Field,      // text: a field name, with or without the dataset prefix
        Expression, // text: an expression (see ReportExpression)
        PageNumber  // text: "%1" for the page number, "%2" for the page count
    };

    Kind kind = Kind::Label;
    QString text;
    QString name; // lets a window find the item, e.g. the title label "QRLabel1"
    double x = 0; // mm
    double y = 0;
    double width = 0;
    double height = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bold = false;
    double fontSize = 0; // points; 0 takes the layout's
    QString mask;        // "#0.00", "#0.000", "#0"; empty prints the value in its plain form
    ReportFrame frame;
    QColor background; // invalid: none

    static ReportItem label(const QString &text, double x, double width);
    static ReportItem field(const QString &name, double x, double width);
    static ReportItem expression(const QString &text, double x, double width);
    static ReportItem pageNumber(const QString &text, double x, double width);

    // Chained setters for writing layouts as data.
    ReportItem &named(const QString &n);
    ReportItem &at(double top, double h);
    ReportItem &aligned(Qt::Alignment a);
    ReportItem &right() { return aligned(Qt::AlignRight); }
    ReportItem &centred() { return aligned(Qt::AlignHCenter); }
    ReportItem &bolded(bool on = true);
    ReportItem &sized(double points);
    ReportItem &masked(const QString &m);
    ReportItem &framed(ReportFrame f = ReportFrame::all());
    ReportItem &shaded(const QColor &c);
};

// A horizontal strip of the page across the whole printable width. A band of
// height 0 is not printed.
struct ReportBand
{
    double height = 0; // mm
    QList<ReportItem> items;
    ReportFrame frame;      // lines on the band's own edges
    bool lineBelow = false; // a heavier rule under the band
    QColor background;      // invalid: none

    bool isPresent() const { return height > 0; }
};

// A level of grouping: a new group starts on each row where the key's value
// differs from the previous row's (the dataset comes sorted by the keys).
struct ReportGroup
{
    QString key; // expression, e.g. "t_Report.fio"
    ReportBand header;
    ReportBand footer;
};

// A banded report as data. Band order on the page: page header (top of every
// page), report header and spacer (once, first page), group headers from outer
// to inner, detail (one per row), group footers from inner to outer, report
// footer (once, at the end), page footer (bottom of every page).
//
// sum(x) adds x over the rows of the band's group: in a group header or footer
// over that group's rows, in the detail over the innermost group's rows, in the
// report, page header and footer bands over all rows. A field outside sum reads the group's last
// row in a footer, its first row in a header, the page's first row in the page bands.
struct ReportLayout
{
    QString title; // the preview's caption and the PDF's title
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double margin = 10; // mm, every side of an A4 sheet
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 8;      // points
    double frameWidth = 0.2;  // mm
    double ruleWidth = 0.5;   // mm, lineBelow
    double textPadding = 0.8; // mm, between a cell's side and its text

    ReportBand pageHeader;
    ReportBand reportHeader;
    ReportBand spacer;
    QList<ReportGroup> groups; // outer first
    ReportBand detail;
    ReportBand reportFooter;
    ReportBand pageFooter;

    // The printable area, mm.
    double contentWidth() const;
    double contentHeight() const;
    QPageLayout pageLayout() const;

    // The item called `name` in any band; nullptr when there is none.
    ReportItem *findItem(const QString &name);
    const ReportItem *findItem(const QString &name) const;
    // Sets a label's text (a report's title); false when there is no such item.
    bool setText(const QString &name, const QString &text);
};

} // namespace report
