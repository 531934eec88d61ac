/*
 * Lays out a dataset's visible records in groups: rebuild() walks the records once, starts a group
 * wherever the key field's trimmed text changes, and adds each sum field's values into an exact
 * decimal accumulator whose text becomes the footer when the group closes. Every group takes a
 * header row before its records and a footer row after them. Row lookups binary-search the groups
 * by header row or first record; data() answers records through the base model and builds header
 * and footer cells itself.
 */
#include "models/grouped_dataset_model.h"

#include "core/number_format.h"
#include "db/dataset.h"

#include <QtDebug>

#include <algorithm>

namespace models {

namespace {

// An exact sum of decimal texts ("83.33", "-0.1", "12"), held in whole units
// of the finest decimal seen. Doubles would drift off the server's sum().
class DecimalSum
{
public:
    // False when the value is not a number; a null or empty one adds nothing.
    bool add(const QVariant &value)
    {
        // A null value's text is empty, so both checks let it through adding nothing; a text that
        // does not parse as a double is refused before anything is added.
        const QString text = value.toString().trimmed();
        if (value.isNull() || text.isEmpty())
            return true;
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            return false;
        // The double sum is always kept so it can stand in once the exact sum overflows.
        m_approximate += d;
        m_any = true;
        // A float column's value may come in exponent form.
        if (!m_overflow && !addText(text) && !addText(core::plainNumber(d, QStringLiteral("C")))) {
            m_overflow = true;
            qWarning("Grouped grid: %s is beyond an exact sum; the sum is approximate",
                     qPrintable(text));
        }
        return true;
    }

    bool isEmpty() const { return !m_any; }

    QString text() const
    {
        if (m_overflow)
            return core::plainNumber(m_approximate, QStringLiteral("C"));
        // Digits come from the magnitude, least significant first; the sign is put back at the
        // end.
        __int128 units = m_units < 0 ? -m_units : m_units;
        QString digits;
        do {
            digits.prepend(QChar(u'0' + int(units % 10)));
            units /= 10;
        } while (units != 0);
        // Leading zeros keep at least one digit before the point: 5 units at scale 2 becomes
        // "005", then "0.05".
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        if (m_scale > 0)
            digits.insert(digits.size() - m_scale, u'.');
        return m_units < 0 ? QStringLiteral("-") + digits : digits;
    }

private:
    static constexpr int kMaxScale = 30;

    static __int128 power10(int n)
    {
        __int128 p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    }

    // False when the text is not plain decimal or leaves what 128 bits hold.
    bool addText(const QString &text)
    {
        int i = 0;
        bool negative = false;
        if (text.startsWith(u'-') || text.startsWith(u'+')) {
            negative = text.at(0) == u'-';
            ++i;
        }
        __int128 units = 0;
        int digits = 0;
        int scale = -1; // decimals after the point; -1 before it
        for (; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // Only the first point starts the decimals; a second point is not a digit and fails
            // the text.
            if (c == u'.' && scale < 0) {
                scale = 0;
                continue;
            }
            if (c < u'0' || c > u'9')
                return false;
            // The digits build one integer, so "83.33" becomes 8333 units at scale 2.
            if (__builtin_mul_overflow(units, 10, &units) ||
                __builtin_add_overflow(units, c.unicode() - u'0', &units))
                return false;
            ++digits;
            if (scale >= 0)
                ++scale;
        }
        // A trailing point ("12.") leaves scale 0 like a whole number; a text with no digits, or
        // with more than 30 decimals, is refused.
        scale = qMax(scale, 0);
        if (digits == 0 || scale > kMaxScale)
            return false;
        __int128 sum = m_units;
        // Both values go to the finer scale before adding: a running 12 at scale 0 plus "0.5" (5
        // at scale 1) becomes 120 + 5 = 125 at scale 1, which is 12.5.
        if (scale > m_scale) {
            if (__builtin_mul_overflow(sum, power10(scale - m_scale), &sum))
                return false;
        } else if (__builtin_mul_overflow(units, power10(m_scale - scale), &units)) {
            return false;
        }
        // The members change only after every step succeeded, so a refused text leaves the sum as
        // it was.
        if (__builtin_add_overflow(sum, negative ? -units : units, &sum))
            return false;
        m_units = sum;
        m_scale = qMax(scale, m_scale);
        return true;
    }

    __int128 m_units = 0; // of 10^-m_scale
    int m_scale = 0;
    double m_approximate = 0; // shown only when the exact sum overflows
    bool m_overflow = false;
    bool m_any = false;
};

} // namespace

GroupedDatasetModel::GroupedDatasetModel(QObject *parent) : DatasetModel(parent) {}

void GroupedDatasetModel::setGrouping(const Grouping &grouping)
{
    beginResetModel();
    m_grouping = grouping;
    rebuild();
    endResetModel();
}

bool GroupedDatasetModel::isGrouped() const
{
    // Either field alone is enough; with only a name field, the name also serves as the key.
    return !m_grouping.keyField.isEmpty() || !m_grouping.nameField.isEmpty();
}

void GroupedDatasetModel::rebuild()
{
    m_groups.clear();
    m_rowCount = 0;
    const db::Dataset *ds = dataset();
    if (!ds)
        return;
    const int records = ds->recordCount();
    if (!isGrouped()) {
        m_rowCount = records;
        return;
    }
    const QString &keyField =
        m_grouping.keyField.isEmpty() ? m_grouping.nameField : m_grouping.keyField;
    const QStringList &sumFields = m_grouping.sumFields;
    if (records > 0) {
        // Unknown fields are only logged, once per reset and only when there are records; grouping
        // goes on.
        for (const QString &field : QStringList{keyField, m_grouping.nameField} + sumFields) {
            if (!field.isEmpty() && ds->fieldIndex(field) < 0)
                qWarning("Grouped grid over %s: no field %s", qPrintable(ds->objectName()),
                         qPrintable(field));
        }
    }

    QVector<DecimalSum> sums;
    // Turns the sums into the last group's footer texts, formatted by the column showing each
    // field; a field with no column keeps its plain text, and one with no numbers at all gives an
    // empty text.
    auto closeGroup = [this, &sums, &sumFields] {
        if (m_groups.isEmpty())
            return;
        Group &group = m_groups.last();
        for (int i = 0; i < sumFields.size(); ++i) {
            const int column = columnOf(sumFields.at(i));
            const QString text = sums.at(i).isEmpty() ? QString() : sums.at(i).text();
            group.sums << (column < 0 || text.isEmpty() ? text
                                                        : formatted(text, columns().at(column)));
        }
    };
    QString key;
    for (int r = 0; r < records; ++r) {
        const QString recordKey = ds->value(r, keyField).toString().trimmed();
        // Groups are runs of equal keys, so records must come sorted by the key; the same key
        // further down starts another group.
        if (r == 0 || recordKey != key) {
            closeGroup();
            key = recordKey;
            Group group;
            group.firstRecord = r;
            // Each earlier group adds a header and a footer row: a third group starting at record
            // 10 gets header row 10 + 2*2 = 14.
            group.headerRow = r + 2 * int(m_groups.size());
            group.name = ds->value(r, m_grouping.nameField).toString().trimmed();
            m_groups.append(group);
            sums = QVector<DecimalSum>(sumFields.size());
        }
        ++m_groups.last().recordCount;
        for (int i = 0; i < sumFields.size(); ++i) {
            const QVariant value = ds->value(r, sumFields.at(i));
            if (!sums[i].add(value))
                qWarning("Grouped grid: %s is not a number in %s", qPrintable(value.toString()),
                         qPrintable(sumFields.at(i)));
        }
    }
    closeGroup();
    // E.g. 5 records in 2 groups give 5 + 4 = 9 rows.
    m_rowCount = records + 2 * int(m_groups.size());
}

const GroupedDatasetModel::Group *GroupedDatasetModel::groupAt(int row) const
{
    if (row < 0 || row >= m_rowCount || m_groups.isEmpty())
        return nullptr;
    // Header rows ascend with the groups, so upper_bound finds the first group starting after the
    // row, and the one before it holds the row.
    const auto it = std::upper_bound(m_groups.cbegin(), m_groups.cend(), row,
                                     [](int r, const Group &g) { return r < g.headerRow; });
    return it == m_groups.cbegin() ? nullptr : &*(it - 1);
}

int GroupedDatasetModel::groupOfRow(int row) const
{
    const Group *group = groupAt(row);
    return group ? int(group - m_groups.constData()) : -1;
}

QString GroupedDatasetModel::groupName(int group) const
{
    return group >= 0 && group < m_groups.size() ? m_groups.at(group).name : QString();
}

int GroupedDatasetModel::groupHeaderRow(int group) const
{
    return group >= 0 && group < m_groups.size() ? m_groups.at(group).headerRow : -1;
}

QString GroupedDatasetModel::groupSum(int group, const QString &field) const
{
    if (group < 0 || group >= m_groups.size())
        return {};
    for (int i = 0; i < m_grouping.sumFields.size(); ++i) {
        if (m_grouping.sumFields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return m_groups.at(group).sums.at(i);
    }
    return {};
}

GroupedDatasetModel::RowKind GroupedDatasetModel::rowKind(int row) const
{
    const Group *group = groupAt(row);
    if (!group)
        return RowKind::Record;
    const int offset = row - group->headerRow;
    if (offset == 0)
        return RowKind::GroupHeader;
    // Offsets 1 to recordCount are records and the next is the footer: with a header at row 4 and
    // 3 records, rows 5 to 7 are records and row 8 the footer.
    return offset > group->recordCount ? RowKind::GroupFooter : RowKind::Record;
}

int GroupedDatasetModel::recordRow(int row) const
{
    if (!isGrouped())
        return row >= 0 && row < m_rowCount ? row : -1;
    const Group *group = groupAt(row);
    if (!group)
        return -1;
    const int offset = row - group->headerRow;
    // Header and footer give -1: with first record 3 and header row 5, row 7 (offset 2) shows
    // record 4.
    return offset >= 1 && offset <= group->recordCount ? group->firstRecord + offset - 1 : -1;
}

int GroupedDatasetModel::rowOfRecord(int record) const
{
    if (!isGrouped())
        return record >= 0 && record < m_rowCount ? record : -1;
    if (record < 0 || m_groups.isEmpty())
        return -1;
    const auto it = std::upper_bound(m_groups.cbegin(), m_groups.cend(), record,
                                     [](int r, const Group &g) { return r < g.firstRecord; });
    if (it == m_groups.cbegin())
        return -1;
    const Group &group = *(it - 1);
    if (record >= group.firstRecord + group.recordCount)
        return -1;
    // Inverse of recordRow: record 4 in a group with first record 3 and header row 5 sits at 5 + 1
    // + 1 = 7.
    return group.headerRow + 1 + record - group.firstRecord;
}

int GroupedDatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

QVariant GroupedDatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= columnCount())
        return {};
    const RowKind kind = rowKind(index.row());
    // The kind is answered for every row, so a view can style header and footer rows too.
    if (role == RowKindRole)
        return int(kind);
    if (kind == RowKind::Record)
        return DatasetModel::data(index, role);

    const Group *group = groupAt(index.row());
    const GridColumn &column = columns().at(index.column());
    if (kind == RowKind::GroupHeader) {
        // The name heads the row from its first cell, which the grid spans
        // over the whole row.
        if (role == Qt::DisplayRole)
            return index.column() == 0 ? group->name : QString();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }
    if (role != Qt::DisplayRole)
        return columnData(index.column(), role);
    // The label column wins over a sum field of the same name.
    if (column.field.compare(m_grouping.labelField, Qt::CaseInsensitive) == 0)
        return m_grouping.label;
    for (int i = 0; i < m_grouping.sumFields.size(); ++i) {
        if (m_grouping.sumFields.at(i).compare(column.field, Qt::CaseInsensitive) == 0)
            return group->sums.at(i);
    }
    return QString();
}

Qt::ItemFlags GroupedDatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A header or footer cannot be chosen: the grid's current row always
    // shows the dataset's current record.
    if (rowKind(index.row()) != RowKind::Record)
        return Qt::ItemNeverHasChildren;
    return DatasetModel::flags(index);
}

} // namespace models
