#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTableView>
#include <QVector>

#include <functional>
#include <optional>

namespace platform {

class Dataset;
class DatasetModel;

// One column of a data grid.
struct GridColumn
{
    QString field;
    QString title;
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 0;         // pixels; 0 = fit the title and contents
    QString displayFormat; // e.g. "0.00"; empty = the field's text
};

// How one cell looks; what is not set stays as usual.
struct CellLook
{
    std::optional<QColor> text;
    std::optional<QColor> background;
    std::optional<bool> bold;
};

// A read-only grid over a dataset, configured from a column list; the grid's
// current row and the dataset's current record follow each other.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    using CellLookFn =
        std::function<CellLook(const Dataset &ds, int visibleRow, const GridColumn &column)>;

    explicit DataGrid(QWidget *parent = nullptr);

    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const;
    void setColumnShown(const QString &field, bool shown);
    bool isColumnShown(const QString &field) const;
    // A column's value and title colours (weekend days red, days past the
    // month's end faded); an invalid colour gives the usual one back.
    void setColumnTextColor(const QString &field, const QColor &color);
    void setColumnTitleColor(const QString &field, const QColor &color);

    // The grid shows this dataset (nullptr: nothing). The grid does not own it.
    void setDataset(Dataset *dataset);
    Dataset *dataset() const;

    // How cells look by their values (colours, bold, background). The callback
    // is asked about the rows that show a record, with the record's visible row.
    void setCellLook(CellLookFn fn);
    // How the cell of the grid's row and column looks.
    CellLook cellLook(int row, int column) const;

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
    DataGrid(DatasetModel *model, QWidget *parent);
    // How a row that shows no record looks (nothing special here).
    virtual CellLook ownRowLook(int row, int column) const;

private:
    void fitColumns();

    DatasetModel *m_model;
    CellLookFn m_cellLook;
    bool m_fitted = false;
};

} // namespace platform
