/*
 * Adds groups to DataGrid by forwarding grouping and row kinds to a GroupedDatasetModel. After
 * each model reset, every group's header row is spanned across all columns.
 */
#include "platform/grouped_grid.h"

#include "platform/dataset.h"

namespace platform {

GroupedGrid::GroupedGrid(QWidget *parent) : GroupedGrid(new GroupedDatasetModel, parent) {}

GroupedGrid::GroupedGrid(GroupedDatasetModel *model, QWidget *parent)
    : DataGrid(model, parent), m_grouped(model)
{
    connect(m_grouped, &QAbstractItemModel::modelReset, this, [this] { spanHeaders(); });
}

void GroupedGrid::setGrouping(const Grouping &grouping)
{
    m_grouped->setGrouping(grouping);
}

const Grouping &GroupedGrid::grouping() const
{
    return m_grouped->grouping();
}

void GroupedGrid::setFootersBold(bool bold)
{
    m_footersBold = bold;
    viewport()->update();
}

GroupedGrid::RowKind GroupedGrid::rowKind(int row) const
{
    return m_grouped->rowKind(row);
}

void GroupedGrid::spanHeaders()
{
    clearSpans();
    const int columns = m_grouped->columnCount();
    // With a single column there is nothing to span, so no span is set.
    if (columns < 2)
        return;
    for (int group = 0; group < m_grouped->groupCount(); ++group)
        setSpan(m_grouped->groupHeaderRow(group), 0, 1, columns);
}

CellLook GroupedGrid::ownRowLook(int row, int) const
{
    CellLook look;
    // Group headers are always bold; with footers set bold, every row handled here is bold.
    if (m_grouped->rowKind(row) == RowKind::GroupHeader || m_footersBold)
        look.bold = true;
    return look;
}

} // namespace platform
