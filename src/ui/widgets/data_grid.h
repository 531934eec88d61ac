#pragma once

#include "models/grid_column.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTableView>
#include <QVector>

#include <functional>
#include <optional>

namespace db {
class Dataset;
}
namespace models {
class DatasetModel;
}

namespace widgets {

// A read-only grid over a dataset, configured from a column list; the grid's
// current row and the dataset's current record follow each other.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    using CellLookFn = std::function<models::CellLook(const db::Dataset &ds, int visibleRow,
                                                      const models::GridColumn &column)>;

    explicit DataGrid(QWidget *parent = nullptr);

    void setColumns(const QVector<models::GridColumn> &columns);
    const QVector<models::GridColumn> &columns() const;
    void setColumnShown(const QString &field, bool shown);
    bool isColumnShown(const QString &field) const;
    // A column's value and title colours (weekend days red, days past the
    // month's end faded); an invalid colour gives the usual one back.
    void setColumnTextColor(const QString &field, const QColor &color);
    void setColumnTitleColor(const QString &field, const QColor &color);

    // The grid shows this dataset (nullptr: nothing). The grid does not own it.
    void setDataset(db::Dataset *dataset);
    db::Dataset *dataset() const;

    // How cells look by their values (colours, bold, background). The callback
    // is asked about the rows that show a record, with the record's visible row.
    void setCellLook(CellLookFn fn);
    // How the cell of the grid's row and column looks.
    models::CellLook cellLook(int row, int column) const;

    // The text the grid shows in a cell of its row (as formatted for display).
    QString cellText(int row, const QString &field) const;

    void setTitlesBold(bool bold);

    // Columns without a set width fit the rows shown next (or now, when there
    // are rows) once more: for a grid that shows other columns or another
    // dataset from one showing to the next.
    void refitColumns();

signals:
    void rowDoubleClicked();

protected:
    // A grid over a model that may add rows of its own; takes the model.
    DataGrid(models::DatasetModel *model, QWidget *parent);
    // How a row that shows no record looks (nothing special here).
    virtual models::CellLook ownRowLook(int row, int column) const;

private:
    void fitColumns();

    models::DatasetModel *m_model;
    CellLookFn m_cellLook;
    bool m_fitted = false;
};

} // namespace widgets
