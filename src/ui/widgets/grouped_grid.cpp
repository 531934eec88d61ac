/*
 * Puts a DataGrid over a grouped dataset model and forwards grouping and row-kind queries to that
 * model. After every model reset, each group's header row is stretched across all columns. Header
 * rows draw bold, and footer rows do too when asked.
 */
#include "ui/widgets/grouped_grid.h"

#include "db/dataset.h"

namespace widgets {

GroupedGrid::GroupedGrid(QWidget *parent) : GroupedGrid(new models::GroupedDatasetModel, parent) {}

GroupedGrid::GroupedGrid(models::GroupedDatasetModel *model, QWidget *parent)
    : DataGrid(model, parent), m_grouped(model)
{
    // A reset rebuilds the rows, so header rows may sit at new positions and their spans must be
    // laid out again.
    connect(m_grouped, &QAbstractItemModel::modelReset, this, [this] { spanHeaders(); });
}

void GroupedGrid::setGrouping(const models::Grouping &grouping)
{
    m_grouped->setGrouping(grouping);
}

const models::Grouping &GroupedGrid::grouping() const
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
    // With one column or none there is nothing to stretch over, so the spans just cleared stay
    // cleared.
    if (columns < 2)
        return;
    for (int group = 0; group < m_grouped->groupCount(); ++group)
        setSpan(m_grouped->groupHeaderRow(group), 0, 1, columns);
}

models::CellLook GroupedGrid::ownRowLook(int row, int) const
{
    models::CellLook look;
    if (m_grouped->rowKind(row) == RowKind::GroupHeader || m_footersBold)
        look.bold = true;
    return look;
}

} // namespace widgets
