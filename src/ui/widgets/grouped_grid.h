#pragma once

#include "models/grouped_dataset_model.h"
#include "ui/widgets/data_grid.h"

namespace widgets {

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
    using RowKind = models::GroupedDatasetModel::RowKind;

    explicit GroupedGrid(QWidget *parent = nullptr);

    void setGrouping(const models::Grouping &grouping);
    const models::Grouping &grouping() const;
    // Footer rows bold (headers always are).
    void setFootersBold(bool bold);

    RowKind rowKind(int row) const;
    models::GroupedDatasetModel *groupedModel() const { return m_grouped; }

protected:
    models::CellLook ownRowLook(int row, int column) const override;

private:
    GroupedGrid(models::GroupedDatasetModel *model, QWidget *parent);
    void spanHeaders();

    models::GroupedDatasetModel *m_grouped;
    bool m_footersBold = false;
};

} // namespace widgets
