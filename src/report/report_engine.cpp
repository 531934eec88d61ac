/*
 * Turns a report layout and an open dataset into positioned pages, then paints them to any
 * QPainter, a printer or a PDF. prepare() compiles every field and expression item against the
 * dataset's columns and gives each distinct sum() argument of a group level one shared slot. It
 * then walks the rows once, recording group breaks, the sequence of placed bands and exact decimal
 * totals per group instance, and splits that sequence into pages. paintPage(), print() and
 * writePdf() only read the resulting Prepared state. setLayout, setDataset and setText on
 * non-label items discard it, so prepare() has to run again after any of them.
 */
#include "report/report_engine.h"

#include "db/dataset.h"
#include "report/report_expression.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <vector>

namespace report {

namespace {

// Fixed band ids; group levels follow, a header and a footer each.
enum BandId : int {
    // Fixed bands come first so that group ids can be computed; these ids also index
    // Prepared::bands.
    PageHeader,
    ReportHeader,
    Spacer,
    Detail,
    ReportFooter,
    PageFooter,
    // With two groups, ids 6 and 7 are the header and footer of level 0, and ids 8 and 9 those of
    // level 1.
    FirstGroupBand
};

int headerOf(int level)
{
    return FirstGroupBand + 2 * level;
}

int footerOf(int level)
{
    return FirstGroupBand + 2 * level + 1;
}

// Even offsets from FirstGroupBand are headers, odd ones footers.
bool isGroupHeader(int band)
{
    return band >= FirstGroupBand && (band - FirstGroupBand) % 2 == 0;
}

// Decides whether two consecutive rows belong to the same group instance.
bool sameKey(const ReportValue &a, const ReportValue &b)
{
    // A null key matches only another null, so a change between null and a value starts a new
    // group.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    core::Decimal x;
    core::Decimal y;
    // When both keys read as numbers they compare by value, so different text for the same number
    // does not break the group; otherwise they compare as text.
    if (a.numeric(&x) && b.numeric(&y))
        return x == y;
    return a.toText() == b.toText();
}

// Looked up on each use: a layout's lists may detach and move their bands.
const ReportBand &bandOf(const ReportLayout &layout, int band)
{
    // Maps an id back to the band in the layout; for a group id the level is (id - 6) / 2, so id 9
    // is the footer of level 1.
    switch (band) {
        case PageHeader:
            return layout.pageHeader;
        case ReportHeader:
            return layout.reportHeader;
        case Spacer:
            return layout.spacer;
        case Detail:
            return layout.detail;
        case ReportFooter:
            return layout.reportFooter;
        case PageFooter:
            return layout.pageFooter;
        default:
            break;
    }
    // at() assumes the id was made from an existing group level.
    const ReportGroup &group = layout.groups.at((band - FirstGroupBand) / 2);
    return isGroupHeader(band) ? group.header : group.footer;
}

QString bandTitle(int band)
{
    switch (band) {
        case PageHeader:
            return QStringLiteral("заголовок страницы");
        case ReportHeader:
            return QStringLiteral("заголовок отчёта");
        case Spacer:
            return QStringLiteral("разделитель");
        case Detail:
            return QStringLiteral("строка данных");
        case ReportFooter:
            return QStringLiteral("итог отчёта");
        case PageFooter:
            return QStringLiteral("подвал страницы");
        default:
            break;
    }
    // Levels are shown to the user counting from 1 in error messages.
    const int level = (band - FirstGroupBand) / 2 + 1;
    return isGroupHeader(band) ? QStringLiteral("заголовок группы %1").arg(level)
                               : QStringLiteral("итог группы %1").arg(level);
}

} // namespace

// Everything prepare() computes, kept until the layout, dataset or a compiled text changes.
struct ReportEngine::Prepared
{
    // A field or expression item, in the order of the band's items.
    struct Item
    {
        ReportExpression expression;
        std::vector<int> slotOfSum; // the level's sum slot of each sum()
    };
    struct Band
    {
        int level = -1; // whose rows its sums cover: -1 the whole report
        std::vector<Item> items;
    };
    // One sum shared by every item of a level that adds the same argument.
    struct Slot
    {
        // The expression that owns this sum() and the position of the sum() within it, used to
        // evaluate its argument row by row.
        const ReportExpression *expression = nullptr;
        // Index of the sum() inside that expression.
        int aggregate = 0;
    };
    struct Level
    {
        // The distinct sums of this level, in the order they were first met.
        std::vector<Slot> sumSlots;
        // Case and spaces are removed, so "sum(Summa / 1.2)" and "sum(summa/1.2)" share one slot.
        QHash<QString, int> slotOf;      // normalised argument text -> slot
        // Instance-major: the totals of instance k start at k * sumSlots.size().
        std::vector<core::Decimal> sums; // instances x sumSlots, the totals
    };
    // A band printed at a place, with the row its fields read and the group
    // instance whose sums it shows.
    struct Placed
    {
        int band = 0;
        // -1 means no row, for a report with no rows; fields then read as empty.
        int row = -1;
        // Selects which block of the level's sums the band shows.
        int instance = 0;
        double y = 0; // mm below the top of the printable area
    };
    struct Page
    {
        // Half-open range [begin, end) into placed.
        int begin = 0; // range of placed bands
        int end = 0;
        // Row of the page's first placed band; the page header and footer read their fields from
        // it.
        int firstRow = -1;
    };

    // Indexed by band id, so its size is FirstGroupBand + 2 × the number of groups.
    std::vector<Band> bands;
    // levels.back() holds the whole report's sums, which band level -1 refers to.
    std::vector<Level> levels; // groups, then the report at the back
    std::vector<ReportExpression> keys;
    std::vector<Placed> placed;
    std::vector<Page> pages;
    // Kept so that paintPage() can build row contexts without the dataset's metadata.
    QStringList columns;             // dataset field names by column
    std::vector<bool> numberColumns; // by column

    // Level -1 maps to the report level at the back.
    Level &levelOf(int level) { return level < 0 ? levels.back() : levels[size_t(level)]; }
    const Level &levelOf(int level) const
    {
        return level < 0 ? levels.back() : levels[size_t(level)];
    }
};

namespace {

// Serves one row's field values and one item's sums to expression evaluation.
class RowContext : public ReportExpression::Context
{
public:
    // Columns are the dataset's own: prepare() resolves names in fieldNames() order.
    RowContext(const db::Dataset *dataset, const std::vector<bool> &numberColumns, int row)
        : m_dataset(dataset), m_numberColumns(numberColumns), m_row(row)
    {
    }

    // Set once per item before evaluation, because each item maps its own sum() indices onto the
    // level's slots.
    void setSums(const core::Decimal *sums, const std::vector<int> *slotOfSum)
    {
        m_sums = sums;
        m_slots = slotOfSum;
    }

    QVariant field(int column) const override
    {
        // Rows below 0 come from bands placed for an empty dataset and read as empty.
        if (m_row < 0)
            return {};
        return m_dataset->value(m_row, column);
    }
    bool isNumberColumn(int column) const override
    {
        return column >= 0 && size_t(column) < m_numberColumns.size() &&
               m_numberColumns[size_t(column)];
    }
    core::Decimal aggregate(int index) const override
    {
        // With no sums attached the result is the default Decimal.
        if (!m_sums || !m_slots)
            return {};
        // index is the position of the sum() inside the item's expression; slotOfSum turns it into
        // the level's slot within the block of the current instance.
        return m_sums[(*m_slots)[size_t(index)]];
    }

private:
    const db::Dataset *m_dataset;
    // Held by reference: the vector must outlive the context, which holds because both live inside
    // one call.
    const std::vector<bool> &m_numberColumns;
    int m_row;
    const core::Decimal *m_sums = nullptr;
    const std::vector<int> *m_slots = nullptr;
};

} // namespace

// Without a layout or dataset, prepare() fails with the no-dataset message.
ReportEngine::ReportEngine() = default;

ReportEngine::ReportEngine(const ReportLayout &layout, const db::Dataset *dataset)
    : m_layout(layout), m_dataset(dataset)
{
}

ReportEngine::~ReportEngine() = default;

// Any prepared pages refer to the old layout's bands, so they are dropped.
void ReportEngine::setLayout(const ReportLayout &layout)
{
    m_layout = layout;
    m_prepared.reset();
}

void ReportEngine::setDataset(const db::Dataset *dataset)
{
    m_dataset = dataset;
    m_prepared.reset();
}

// Returns false when no item has that name, leaving everything unchanged.
bool ReportEngine::setText(const QString &itemName, const QString &text)
{
    ReportItem *item = m_layout.findItem(itemName);
    if (!item)
        return false;
    // Labels are read when painting; anything else is bound by prepare().
    if (item->kind != ReportItem::Kind::Label)
        m_prepared.reset();
    // Written even for compiled kinds, whose new text prepare() will compile the next time it
    // runs.
    item->text = text;
    return true;
}

// Zero until prepare() succeeds; a successful prepare() always makes at least one page.
int ReportEngine::pageCount() const
{
    return m_prepared ? int(m_prepared->pages.size()) : 0;
}

// Returns false with errorText() set at the first error; the earlier prepared state is already
// gone by then.
bool ReportEngine::prepare()
{
    // A failure must leave no stale pages behind, so paintPage() and print() then do nothing.
    m_prepared.reset();
    m_error.clear();
    if (!m_dataset) {
        m_error = QStringLiteral("Отчёту не задан набор данных");
        return false;
    }
    if (!m_dataset->isOpen()) {
        m_error = QStringLiteral("Набор данных отчёта не открыт");
        return false;
    }

    // Built aside and installed only at the end, so a failure part way through leaves m_prepared
    // empty.
    auto p = std::make_unique<Prepared>();
    p->columns = m_dataset->fieldNames();
    for (int i = 0; i < p->columns.size(); ++i)
        p->numberColumns.push_back(m_dataset->isNumberColumn(i));
    // Names are matched ignoring case: a layout's "Summa" finds the column "summa".
    QHash<QString, int> columnOf;
    for (int i = 0; i < p->columns.size(); ++i)
        columnOf.insert(p->columns.at(i).toLower(), i);
    const auto resolver = [&columnOf](const QString &name) {
        return columnOf.value(name.toLower(), -1);
    };

    // One sums level per group plus one for the whole report, and two bands per group.
    const int groupCount = int(m_layout.groups.size());
    p->levels.resize(size_t(groupCount) + 1);
    p->bands.resize(size_t(FirstGroupBand + 2 * groupCount));
    // The detail's sums belong to the innermost group; with no groups this is -1, the report
    // level.
    p->bands[Detail].level = groupCount - 1;
    for (int level = 0; level < groupCount; ++level) {
        const ReportGroup &group = m_layout.groups.at(level);
        p->bands[size_t(headerOf(level))].level = level;
        p->bands[size_t(footerOf(level))].level = level;

        // A key is evaluated once per row, so a sum() in it has nothing to add up and is rejected.
        ReportExpression key = ReportExpression::parse(group.key);
        if (key.isValid() && key.aggregateCount() > 0)
            m_error = QStringLiteral("sum в ключе не вычисляется");
        else if (!key.resolve(resolver))
            m_error = key.errorText();
        // Both failures get the group's 1-based level and its key text in front of the error.
        if (!m_error.isEmpty()) {
            m_error =
                QStringLiteral("Ключ группы %1 («%2»): %3").arg(level + 1).arg(group.key, m_error);
            return false;
        }
        // Kept in level order so that the row loop can evaluate keys outer first.
        p->keys.push_back(std::move(key));
    }

    // Compile every item; equal sum() arguments of one level share a slot.
    for (size_t b = 0; b < p->bands.size(); ++b) {
        // Only field and expression items are compiled; labels and page numbers are skipped, and
        // paintPage() walks the same items in the same order to match them up.
        Prepared::Band &band = p->bands[b];
        const QList<ReportItem> &items = bandOf(m_layout, int(b)).items;
        band.items.reserve(size_t(items.size()));
        for (int i = 0; i < items.size(); ++i) {
            const ReportItem &item = items.at(i);
            if (item.kind != ReportItem::Kind::Field && item.kind != ReportItem::Kind::Expression)
                continue;
            // A field item may name only a column, so a parsed text with sum() is reported as an
            // expression placed in a field.
            Prepared::Item compiled;
            compiled.expression = ReportExpression::parse(item.text);
            if (compiled.expression.isValid() && item.kind == ReportItem::Kind::Field &&
                compiled.expression.aggregateCount() > 0)
                m_error = QStringLiteral("в поле записано выражение");
            else if (!compiled.expression.resolve(resolver))
                m_error = compiled.expression.errorText();
            // The error gives the band's name, the item's 1-based position among all the band's
            // items, and its text.
            if (!m_error.isEmpty()) {
                m_error = QStringLiteral("Полоса «%1», элемент %2 («%3»): %4")
                              .arg(bandTitle(int(b)))
                              .arg(i + 1)
                              .arg(item.text, m_error);
                return false;
            }
            // push_back may move the items already compiled, which is why the slots are taken only
            // in the next loop.
            band.items.push_back(std::move(compiled));
        }
    }
    // Slots point at the compiled expressions, so they are taken once the
    // items have stopped moving.
    for (Prepared::Band &band : p->bands) {
        // Header, footer and detail bands of a level add into that level's sums; the other fixed
        // bands add into the report's.
        Prepared::Level &level = p->levelOf(band.level);
        for (Prepared::Item &item : band.items) {
            for (int a = 0; a < item.expression.aggregateCount(); ++a) {
                // Normalised by lower case and removed spaces so that equal arguments written
                // differently are counted once.
                QString key = item.expression.aggregateArgumentText(a).toLower();
                key.remove(QLatin1Char(' '));
                auto it = level.slotOf.constFind(key);
                int slot = 0;
                // The first occurrence creates a slot pointing at this item's expression; later
                // ones reuse it, so each value is added only once per row.
                if (it == level.slotOf.constEnd()) {
                    slot = int(level.sumSlots.size());
                    level.sumSlots.push_back({&item.expression, a});
                    level.slotOf.insert(key, slot);
                } else {
                    slot = *it;
                }
                item.slotOfSum.push_back(slot);
            }
        }
    }

    // One pass over the rows: group breaks, the band sequence and every sum.
    const int rows = m_dataset->recordCount();
    // Absent bands are never placed, so they take no room and never start a page.
    auto present = [this](int band) { return bandOf(m_layout, band).isPresent(); };
    auto place = [&p, &present](int band, int row, int instance) {
        if (present(band))
            p->placed.push_back({band, row, instance, 0});
    };
    // Exact sums: a group's total is the server's sum of the same values.
    std::vector<std::vector<core::Decimal>> running(p->levels.size());
    // Current instance index per level, starting at -1 before the first open.
    std::vector<int> instance(p->levels.size(), -1);
    // Starts a new instance of a level: it resets the running sums and reserves a fresh block in
    // sums.
    auto openInstance = [&](int level) {
        Prepared::Level &l = p->levelOf(level);
        const size_t at = size_t(level < 0 ? groupCount : level);
        running[at].assign(l.sumSlots.size(), core::Decimal());
        // The new index equals the number of blocks already reserved, so with 3 slots and 6 stored
        // sums it is 2; a level with no sums just counts up.
        instance[at] =
            l.sumSlots.empty() ? instance[at] + 1 : int(l.sums.size() / l.sumSlots.size());
        l.sums.resize(l.sums.size() + l.sumSlots.size());
    };
    // Copies the running totals into the block of the level's current instance.
    auto closeInstance = [&](int level) {
        Prepared::Level &l = p->levelOf(level);
        const size_t at = size_t(level < 0 ? groupCount : level);
        const size_t base = size_t(instance[at]) * l.sumSlots.size();
        for (size_t s = 0; s < l.sumSlots.size(); ++s)
            l.sums[base + s] = running[at][s];
    };

    // The report level has one instance, 0, spanning every row.
    openInstance(-1);
    // Header and spacer read the first row, or no row when the dataset is empty.
    place(ReportHeader, rows > 0 ? 0 : -1, 0);
    place(Spacer, rows > 0 ? 0 : -1, 0);
    // Default values, never compared: row 0 skips the comparison by starting breakLevel at 0.
    std::vector<ReportValue> previousKeys(static_cast<size_t>(groupCount));
    std::vector<ReportValue> keys(static_cast<size_t>(groupCount));
    for (int row = 0; row < rows; ++row) {
        const RowContext context(m_dataset, p->numberColumns, row);
        // groupCount means no break. The first differing level breaks that level and every level
        // inside it.
        int breakLevel = row == 0 ? 0 : groupCount;
        for (int level = 0; level < groupCount; ++level) {
            keys[size_t(level)] = p->keys[size_t(level)].evaluate(context);
            // Every key is still evaluated after a break so that keys holds a full set for the
            // next row.
            if (breakLevel == groupCount &&
                !sameKey(keys[size_t(level)], previousKeys[size_t(level)]))
                breakLevel = level;
        }
        if (row > 0) {
            // Innermost footers first; each reads the previous row, the last row of its group, so
            // non-sum fields show that row's values.
            for (int level = groupCount - 1; level >= breakLevel; --level) {
                closeInstance(level);
                place(footerOf(level), row - 1, instance[size_t(level)]);
            }
        }
        // Headers open outer to inner and read the group's first row.
        for (int level = breakLevel; level < groupCount; ++level) {
            openInstance(level);
            place(headerOf(level), row, instance[size_t(level)]);
        }
        // The detail shows the innermost group's sums; with no groups this is the report's
        // instance 0.
        place(Detail, row, groupCount > 0 ? instance[size_t(groupCount - 1)] : 0);
        // Added after the instances are opened, so the row counts toward the groups it starts.
        for (size_t at = 0; at < p->levels.size(); ++at) {
            const Prepared::Level &l = p->levels[at];
            for (size_t s = 0; s < l.sumSlots.size(); ++s) {
                const Prepared::Slot &slot = l.sumSlots[s];
                // Decimal addition, so the totals match the server's sums of the same values
                // without floating-point drift.
                running[at][s] =
                    running[at][s] + slot.expression->aggregateArgument(slot.aggregate, context);
            }
        }
        // Puts the current keys into previousKeys; the stale values left in keys are overwritten
        // on the next row.
        previousKeys.swap(keys);
    }
    // Closes every group still open at the end; with no rows none were opened.
    if (rows > 0) {
        for (int level = groupCount - 1; level >= 0; --level) {
            closeInstance(level);
            place(footerOf(level), rows - 1, instance[size_t(level)]);
        }
    }
    // The report's totals are stored only here, after the last row has been added.
    closeInstance(-1);
    place(ReportFooter, rows > 0 ? rows - 1 : -1, 0);

    // Pages. A group header goes to the next page unless it fits together with
    // the headers under it and the first detail row.
    const double top = m_layout.pageHeader.isPresent() ? m_layout.pageHeader.height : 0;
    // Bands are laid out between the page header's height and the start of the page footer.
    const double bottom = m_layout.contentHeight() -
                          (m_layout.pageFooter.isPresent() ? m_layout.pageFooter.height : 0);
    // Keeps a band that fits to within rounding from being pushed onto the next page.
    constexpr double tolerance = 1e-6; // mm
    auto height = [this](const Prepared::Placed &b) { return bandOf(m_layout, b.band).height; };
    // begin 0 and firstRow -1 until the first band is placed on the page.
    Prepared::Page page;
    double y = top;
    const int count = int(p->placed.size());
    for (int i = 0; i < count; ++i) {
        Prepared::Placed &b = p->placed[size_t(i)];
        const double h = height(b);
        double need = h;
        // A header is measured together with the headers that follow it and their first detail
        // row, so it never ends a page on its own: with y at 260 mm, a 6 mm header plus a 5 mm row
        // against a 270 mm bottom starts a new page.
        if (isGroupHeader(b.band)) {
            int j = i + 1;
            while (j < count && isGroupHeader(p->placed[size_t(j)].band))
                need += height(p->placed[size_t(j++)]);
            if (j < count && p->placed[size_t(j)].band == Detail)
                need += height(p->placed[size_t(j)]);
        }
        // A page breaks only when it already holds a band, so a band taller than the page still
        // prints instead of producing endless empty pages.
        if (y + need > bottom + tolerance && i > page.begin) {
            page.end = i;
            p->pages.push_back(page);
            page = Prepared::Page();
            page.begin = i;
            y = top;
        }
        // The first band that lands on the page sets the row the page header and footer read.
        if (page.firstRow < 0)
            page.firstRow = b.row;
        b.y = y;
        y += h;
    }
    // The last page is always pushed, even when no band was placed.
    page.end = count;
    p->pages.push_back(page);

    m_prepared = std::move(p);
    return true;
}

// Out-of-range pages and an unprepared engine paint nothing. Coordinates are millimetres from the
// top left of the printable area.
void ReportEngine::paintPage(int pageIndex, QPainter &painter) const
{
    if (!m_prepared || pageIndex < 0 || pageIndex >= pageCount())
        return;
    const Prepared &p = *m_prepared;
    const Prepared::Page &page = p.pages[size_t(pageIndex)];
    QPaintDevice *device = painter.device();
    // At 600 dpi, as writePdf() uses, this is about 23.6 device units per mm.
    const double kx = device->logicalDpiX() / 25.4; // device units per mm
    const double ky = device->logicalDpiY() / 25.4;
    const double width = m_layout.contentWidth();
    auto rectOf = [kx, ky](double x, double y, double w, double h) {
        return QRectF(x * kx, y * ky, w * kx, h * ky);
    };

    QFont base(m_layout.fontFamily);
    base.setPointSizeF(m_layout.fontSize);
    // Rebuilt for the device so that point sizes are measured at the device's resolution.
    base = QFont(base, device);
    QFont bold = base;
    bold.setBold(true);
    // Line widths are in mm in the layout and converted with the horizontal scale.
    const QPen framePen(Qt::black, m_layout.frameWidth * kx, Qt::SolidLine, Qt::FlatCap);
    const QPen rulePen(Qt::black, m_layout.ruleWidth * kx, Qt::SolidLine, Qt::FlatCap);
    const QPen textPen(Qt::black);

    auto drawFrame = [&painter](const QRectF &r, const ReportFrame &f) {
        if (f.top)
            painter.drawLine(r.topLeft(), r.topRight());
        if (f.bottom)
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        if (f.left)
            painter.drawLine(r.topLeft(), r.bottomLeft());
        if (f.right)
            painter.drawLine(r.topRight(), r.bottomRight());
    };

    // Paints one band at y mm: background first, then each item's shading, text and frame, and
    // finally the band frame and rule on top.
    auto paintBand = [&](int bandId, int row, int instance, double y) {
        const Prepared::Band &band = p.bands[size_t(bandId)];
        const ReportBand &b = bandOf(m_layout, bandId);
        const QRectF bandRect = rectOf(0, y, width, b.height);
        if (b.background.isValid())
            painter.fillRect(bandRect, b.background);

        // Field values come from the placed row, and the sums from the band's level for the placed
        // instance.
        RowContext context(m_dataset, p.numberColumns, row);
        const Prepared::Level &level = p.levelOf(band.level);
        // Points at the block of the placed instance; null when the level has no sums.
        const core::Decimal *sums =
            level.sumSlots.empty() ? nullptr
                                   : level.sums.data() + size_t(instance) * level.sumSlots.size();
        // Advances only for field and expression items, in the same order prepare() compiled them,
        // so band.items[compiled] is this item's compiled form.
        size_t compiled = 0;
        for (int i = 0; i < b.items.size(); ++i) {
            const ReportItem &item = b.items.at(i);
            QString text;
            switch (item.kind) {
                case ReportItem::Kind::Label:
                    text = item.text;
                    break;
                case ReportItem::Kind::PageNumber:
                    // "%1" becomes the 1-based page number and "%2" the page count.
                    text = QString(item.text)
                               .replace(QLatin1String("%1"), QString::number(pageIndex + 1))
                               .replace(QLatin1String("%2"), QString::number(pageCount()));
                    break;
                case ReportItem::Kind::Field:
                case ReportItem::Kind::Expression: {
                    const Prepared::Item &c = band.items[compiled++];
                    context.setSums(sums, &c.slotOfSum);
                    text = c.expression.evaluate(context).format(item.mask);
                    break;
                }
            }
            // An item without its own height reaches from its y down to the bottom of the band.
            const double h = item.height > 0 ? item.height : b.height - item.y;
            const QRectF r = rectOf(item.x, y + item.y, item.width, h);
            if (item.background.isValid())
                painter.fillRect(r, item.background);
            if (!text.isEmpty()) {
                QFont font = item.bold ? bold : base;
                if (item.fontSize > 0)
                    font.setPointSizeF(item.fontSize);
                painter.setFont(font);
                painter.setPen(textPen);
                Qt::Alignment align = item.alignment;
                // Without a vertical alignment the text is centred in its line.
                if (!(align & Qt::AlignVertical_Mask))
                    align |= Qt::AlignVCenter;
                // Padding is applied only left and right, in mm scaled to the device.
                const double pad = m_layout.textPadding * kx;
                painter.drawText(r.adjusted(pad, 0, -pad, 0), int(align) | Qt::TextSingleLine,
                                 text);
            }
            // Item frames are drawn after their text.
            if (item.frame.any()) {
                painter.setPen(framePen);
                drawFrame(r, item.frame);
            }
        }
        if (b.frame.any()) {
            painter.setPen(framePen);
            drawFrame(bandRect, b.frame);
        }
        // The rule is drawn with its own pen width along the band's bottom edge.
        if (b.lineBelow) {
            painter.setPen(rulePen);
            painter.drawLine(bandRect.bottomLeft(), bandRect.bottomRight());
        }
    };

    // Saved and restored so the caller's painter state survives the page.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The page header is painted at the top of every page, reading the page's first row and the
    // report's sums.
    if (m_layout.pageHeader.isPresent())
        paintBand(PageHeader, page.firstRow, 0, 0);
    for (int i = page.begin; i < page.end; ++i) {
        const Prepared::Placed &b = p.placed[size_t(i)];
        paintBand(b.band, b.row, b.instance, b.y);
    }
    // The page footer sits flush with the bottom of the printable area.
    if (m_layout.pageFooter.isPresent())
        paintBand(PageFooter, page.firstRow, 0,
                  m_layout.contentHeight() - m_layout.pageFooter.height);
    painter.restore();
}

// Prints the prepared pages, or the printer's chosen range, and returns false when there is
// nothing prepared, no printer, or painting fails.
bool ReportEngine::print(QPrinter *printer) const
{
    if (!m_prepared || !printer)
        return false;
    // Applied only when it differs, so a printer already set up the same way keeps its settings.
    const QPageLayout wanted = pageLayout();
    if (!printer->pageLayout().isEquivalentTo(wanted))
        printer->setPageLayout(wanted);
    if (!m_layout.title.isEmpty())
        printer->setDocName(m_layout.title);
    // A fromPage of 0 means the whole report.
    int from = 0;
    int to = pageCount() - 1;
    if (printer->fromPage() > 0) {
        // The printer counts pages from 1; the range is clamped to the pages that exist, so 2 to 0
        // on a five-page report prints indices 1 to 4.
        from = qBound(0, printer->fromPage() - 1, to);
        to = printer->toPage() > 0 ? qBound(from, printer->toPage() - 1, to) : to;
    }
    QPainter painter;
    // begin() fails when the printer cannot be opened, before any page is painted.
    if (!painter.begin(printer))
        return false;
    for (int page = from; page <= to; ++page) {
        // newPage() goes between pages only, so no blank page follows the last one.
        if (page > from)
            printer->newPage();
        paintPage(page, painter);
    }
    // The final result reflects whether ending the painter succeeded.
    return painter.end();
}

// Writes every prepared page to the file at path, setting *error when error is given and the write
// fails.
bool ReportEngine::writePdf(const QString &path, QString *error) const
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // Without prepared pages, the last prepare() error is reported when there is one.
    if (!m_prepared)
        return fail(m_error.isEmpty() ? QStringLiteral("Отчёт не подготовлен") : m_error);
    QPdfWriter writer(path);
    writer.setPageLayout(pageLayout());
    // The painting scale follows from this: about 23.6 device units per mm.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("tabel"));
    writer.setTitle(m_layout.title);
    QPainter painter;
    // begin() fails when the file cannot be written, for example when its folder does not exist.
    if (!painter.begin(&writer))
        return fail(QStringLiteral("Не удалось записать файл «%1»").arg(path));
    // newPage() between pages only, as in print().
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        paintPage(page, painter);
    }
    // end() finishes the file, and its failure is reported like a failed begin().
    if (!painter.end())
        return fail(QStringLiteral("Не удалось записать файл «%1»").arg(path));
    return true;
}

} // namespace report
