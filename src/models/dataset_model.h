#pragma once

#include "db/dataset.h"
#include "models/grid_column.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace models {

// Table model over a dataset's visible (filtered) rows and a column list.
// Each model row shows one record; a model that adds rows of its own (a
// group's header or footer) maps its rows to records through recordRow().
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetModel(QObject *parent = nullptr);

    void setDataset(db::Dataset *dataset);
    db::Dataset *dataset() const { return m_dataset; }
    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return m_columns; }
    // The column showing the field (case-insensitive), -1 when none does.
    int columnOf(const QString &field) const;

    // Colours of a column's values and of its title, kept until the columns
    // are set again; an invalid colour gives the usual one back.
    void setColumnTextColor(const QString &field, const QColor &color);
    void setColumnTitleColor(const QString &field, const QColor &color);

    // The dataset's visible row a model row shows, -1 when it shows none.
    virtual int recordRow(int row) const { return row; }
    // The model row showing the dataset's visible row, -1 when none does.
    virtual int rowOfRecord(int record) const { return record; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The text of a record's field as the column shows it.
    QString displayText(int record, const GridColumn &column) const;
    // A number's text under the column's display format (the text as it is
    // without one).
    static QString formatted(const QString &number, const GridColumn &column);

protected:
    // Runs inside every reset (dataset, rows or columns changed), before the
    // views ask again.
    virtual void rebuild() {}
    // What a cell of the column answers for a role other than its text.
    QVariant columnData(int column, int role) const;

private:
    void resetModel();

    QPointer<db::Dataset> m_dataset;
    QVector<GridColumn> m_columns;
    struct ColumnColors
    {
        QColor text;
        QColor title;
    };
    QVector<ColumnColors> m_colors; // one per column
    QMetaObject::Connection m_resetConnection;
};

} // namespace models
