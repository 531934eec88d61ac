#pragma once

#include "platform/data_grid.h"
#include "platform/grouped_dataset_model.h"

namespace platform {

// A data grid whose records come in groups: each group opens with a row
// holding its name (bold, across the row) and closes with a footer row (the
// label and the sums). Columns, the cell-look callback, column colours and the
// two-way following of the dataset's current record work as in DataGrid; the
// callback is asked about record rows only. Header and footer rows cannot be
// chosen (the model keeps them disabled): keys and the mouse pass over them.
class GroupedGrid : public DataGrid
{
    Q_OBJECT

public:
    using RowKind = GroupedDatasetModel::RowKind;

    explicit GroupedGrid(QWidget *parent = nullptr);

    void setGrouping(const Grouping &grouping);
    const Grouping &grouping() const;
    // Footer rows bold (headers always are).
    void setFootersBold(bool bold);

    RowKind rowKind(int row) const;
    GroupedDatasetModel *groupedModel() const { return m_grouped; }

protected:
    CellLook ownRowLook(int row, int column) const override;

private:
    GroupedGrid(GroupedDatasetModel *model, QWidget *parent);
    void spanHeaders();

    GroupedDatasetModel *m_grouped;
    bool m_footersBold = false;
};

} // namespace platform
