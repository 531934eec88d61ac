/*
 * Declares the table model that turns a dataset's rows and a column list into cells for DataGrid.
 */
#pragma once

#include "platform/data_grid.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace platform {

class Dataset;

// Table model over a dataset's visible (filtered) rows and a column list.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetModel(QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    QString displayText(int row, const GridColumn &column) const;

private:
    // A QPointer, so a deleted dataset reads as null and rowCount and data return nothing instead
    // of touching it.
    QPointer<Dataset> m_dataset;
    QVector<GridColumn> m_columns;
    // The single live link to the dataset's reset signal, replaced by setDataset.
    QMetaObject::Connection m_resetConnection;
};

} // namespace platform
