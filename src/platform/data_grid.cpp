/*
 * Shows a dataset's visible rows read-only through a DatasetModel the grid creates as its child,
 * one selected row at a time, with columns set up from a GridColumn list. The current row follows
 * the dataset both ways. A grid row change calls setRecNo with a 1-based number, and the dataset's
 * currentChanged signal moves the grid's current index. Each side first checks that the row
 * actually differs, so the two never call each other in a loop. Cell colours and bold come from an
 * optional callback, which the delegate reads through cellLook whenever a cell is styled.
 */
#include "platform/data_grid.h"

#include "platform/dataset.h"
#include "platform/dataset_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// Draws cells as the grid's look callback says; everything else as usual.
class CellLookDelegate : public QStyledItemDelegate
{
public:
    explicit CellLookDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    // Runs after the base so the callback's values override the defaults. The text colour is also
    // set for highlighted text, so a selected row keeps the callback's colour. Fields the callback
    // leaves unset keep what the base set.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const CellLook look = m_grid->cellLook(index.row(), index.column());
        if (look.text) {
            option->palette.setColor(QPalette::Text, *look.text);
            option->palette.setColor(QPalette::HighlightedText, *look.text);
        }
        if (look.background)
            option->backgroundBrush = QBrush(*look.background);
        if (look.bold)
            option->font.setBold(*look.bold);
    }

private:
    // The grid is also the delegate's QObject parent, so this pointer stays valid for as long as
    // the delegate exists.
    DataGrid *m_grid;
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new DatasetModel(this))
{
    setModel(m_model);
    setItemDelegate(new CellLookDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);

    // Columns without a set width fit the first rows the grid shows, once, so
    // that later searches do not make them jump.
    horizontalHeader()->setResizeContentsPrecision(200);
    horizontalHeader()->setStretchLastSection(true);
    // Fits at most once per grid: only the first reset that brings rows sets m_fitted. Resets with
    // no rows, as from an empty or closed dataset, leave the fit for later. Only visible columns
    // of width 0 are resized, measured over up to 200 rows.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_fitted || m_model->rowCount() == 0)
            return;
        m_fitted = true;
        const auto &cols = m_model->columns();
        for (int i = 0; i < cols.size(); ++i) {
            if (cols.at(i).width <= 0 && cols.at(i).visible)
                resizeColumnToContents(i);
        }
    });

    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowDoubleClicked();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                Dataset *ds = m_model->dataset();
                // Dataset records are 1-based and grid rows 0-based, so grid row 4 is record 5.
                // The equality check skips the call when the change came from the dataset itself.
                if (ds && current.isValid() && ds->recNo() != current.row() + 1)
                    ds->setRecNo(current.row() + 1);
            });
}

// The model is reset first, so the hide and width calls below act on the new columns by position.
// A width of 0 keeps the column's current width, which the one-time fit may set.
void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        setColumnHidden(i, !columns.at(i).visible);
        if (columns.at(i).width > 0)
            setColumnWidth(i, columns.at(i).width);
    }
}

const QVector<GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

// Every column whose field matches case-insensitively changes; a name that matches nothing does
// nothing.
void DataGrid::setColumnShown(const QString &field, bool shown)
{
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            setColumnHidden(i, !shown);
    }
}

// Reports the first matching column, and false when no column has that field.
bool DataGrid::isColumnShown(const QString &field) const
{
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return !isColumnHidden(i);
    }
    return false;
}

// Cuts the old dataset's currentChanged from every slot of this grid before the model switches, so
// a dataset no longer shown cannot move the grid.
void DataGrid::setDataset(Dataset *dataset)
{
    if (Dataset *old = m_model->dataset())
        disconnect(old, &Dataset::currentChanged, this, nullptr);
    m_model->setDataset(dataset);
    if (dataset) {
        connect(dataset, &Dataset::currentChanged, this, [this](int row) {
            const QModelIndex current = currentIndex();
            // A row of -1 (dataset closed or empty) leaves the grid's index as it is. Otherwise
            // the current column is kept, so moving between records does not jump sideways.
            if (row < 0 || (current.isValid() && current.row() == row))
                return;
            const int column = current.isValid() ? current.column() : 0;
            setCurrentIndex(m_model->index(row, qMax(0, column)));
        });
        if (dataset->recNo() > 0)
            setCurrentIndex(m_model->index(dataset->recNo() - 1, 0));
    }
}

Dataset *DataGrid::dataset() const
{
    return m_model->dataset();
}

void DataGrid::setCellLook(CellLookFn fn)
{
    m_cellLook = std::move(fn);
    viewport()->update();
}

CellLook DataGrid::cellLook(int visibleRow, int column) const
{
    Dataset *ds = m_model->dataset();
    // An all-unset CellLook, drawn as usual, comes back when there is no callback, no dataset or
    // the column is out of range. The row is passed on unchecked.
    if (!m_cellLook || !ds || column < 0 || column >= m_model->columns().size())
        return {};
    return m_cellLook(*ds, visibleRow, m_model->columns().at(column));
}

QString DataGrid::cellText(int visibleRow, const QString &field) const
{
    for (const GridColumn &column : m_model->columns()) {
        if (column.field.compare(field, Qt::CaseInsensitive) == 0)
            return m_model->displayText(visibleRow, column);
    }
    return {};
}

void DataGrid::setTitlesBold(bool bold)
{
    QFont f = horizontalHeader()->font();
    f.setBold(bold);
    horizontalHeader()->setFont(f);
}

} // namespace platform
