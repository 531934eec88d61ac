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

    // The grid shows this dataset (nullptr: nothing). The grid does not own it.
    void setDataset(Dataset *dataset);
    Dataset *dataset() const;

    // Plays the role of the old custom cell drawing.
    void setCellLook(CellLookFn fn);
    CellLook cellLook(int visibleRow, int column) const;

    // The text the grid shows in a cell (as formatted for display).
    QString cellText(int visibleRow, const QString &field) const;

    void setTitlesBold(bool bold);

signals:
    void rowDoubleClicked();

private:
    DatasetModel *m_model;
    CellLookFn m_cellLook;
    bool m_fitted = false;
};

} // namespace platform
