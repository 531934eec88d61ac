/*
 * Builds report items and layouts as data. Each static item constructor fills kind, text, x and
 * width through makeItem. Each chained setter changes one attribute and returns the same item, so
 * a whole item reads as one expression. ReportLayout derives the A4 page and its printable area
 * from orientation and margin. It also finds items by name across every band, so a caller can
 * change an item's text after the layout is built.
 */
#include "report/report_layout.h"

#include <QMarginsF>
#include <QPageSize>
#include <QRectF>

#include <utility>

namespace report {

namespace {

// The vertical position, height and style keep their member defaults here; at() and the other
// setters fill them in afterwards.
ReportItem makeItem(ReportItem::Kind kind, const QString &text, double x, double width)
{
    ReportItem item;
    item.kind = kind;
    item.text = text;
    item.x = x;
    item.width = width;
    return item;
}

} // namespace

ReportItem ReportItem::label(const QString &text, double x, double width)
{
    return makeItem(Kind::Label, text, x, width);
}

ReportItem ReportItem::field(const QString &name, double x, double width)
{
    return makeItem(Kind::Field, name, x, width);
}

ReportItem ReportItem::expression(const QString &text, double x, double width)
{
    return makeItem(Kind::Expression, text, x, width);
}

ReportItem ReportItem::pageNumber(const QString &text, double x, double width)
{
    return makeItem(Kind::PageNumber, text, x, width);
}

ReportItem &ReportItem::named(const QString &n)
{
    name = n;
    return *this;
}

ReportItem &ReportItem::at(double top, double h)
{
    y = top;
    height = h;
    return *this;
}

ReportItem &ReportItem::aligned(Qt::Alignment a)
{
    alignment = a;
    return *this;
}

ReportItem &ReportItem::bolded(bool on)
{
    bold = on;
    return *this;
}

ReportItem &ReportItem::sized(double points)
{
    fontSize = points;
    return *this;
}

ReportItem &ReportItem::masked(const QString &m)
{
    mask = m;
    return *this;
}

ReportItem &ReportItem::framed(ReportFrame f)
{
    frame = f;
    return *this;
}

ReportItem &ReportItem::shaded(const QColor &c)
{
    background = c;
    return *this;
}

QPageLayout ReportLayout::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

double ReportLayout::contentWidth() const
{
    // The margin is taken off both sides: with the default 10 mm, portrait A4 (210 mm wide) leaves
    // 190 mm and landscape (297 mm) leaves 277 mm.
    return pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double ReportLayout::contentHeight() const
{
    return pageLayout().paintRect(QPageLayout::Millimeter).height();
}

const ReportItem *ReportLayout::findItem(const QString &name) const
{
    // The fixed bands are searched in this order, then each group's header and footer, outer group
    // first; the first item with the name wins, so a repeated name reaches only the earliest one.
    QList<const ReportBand *> bands{&pageHeader, &reportHeader, &spacer,
                                    &detail,     &reportFooter, &pageFooter};
    for (const ReportGroup &g : groups) {
        bands << &g.header << &g.footer;
    }
    for (const ReportBand *band : bands) {
        for (const ReportItem &item : band->items) {
            if (item.name == name)
                return &item;
        }
    }
    return nullptr;
}

ReportItem *ReportLayout::findItem(const QString &name)
{
    // The cast only removes the const this call itself added, since the object is not const here.
    return const_cast<ReportItem *>(std::as_const(*this).findItem(name));
}

bool ReportLayout::setText(const QString &name, const QString &text)
{
    ReportItem *item = findItem(name);
    if (!item)
        return false;
    // Whatever the item's kind, its text is replaced, so a field name or expression changes just
    // as a label's fixed text does.
    item->text = text;
    return true;
}

} // namespace report
