/*
 * Shows a dataset read-only through a DatasetModel that the grid owns, with one whole row chosen
 * at a time. The grid's current row and the dataset's current record follow each other through two
 * handlers. One moves the dataset when the selection moves, the other moves the selection when the
 * dataset moves, and each returns early when the other side is already there, so neither echoes
 * back. Cell colours, background and bold come from cellLook, which the delegate asks for every
 * cell. Widths of columns without a set width are fitted once, on the first model reset that
 * brings rows.
 */
#include "ui/widgets/data_grid.h"

#include "db/dataset.h"
#include "models/dataset_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace widgets {

namespace {

// Draws cells as the grid's look callback says; everything else as usual.
class CellLookDelegate : public QStyledItemDelegate
{
public:
    // The delegate is a child of the grid, so the grid pointer it keeps lives as long as it does.
    explicit CellLookDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Rows that show no record cannot be chosen, yet read as plainly as
        // the others.
        if (!(index.flags() & Qt::ItemIsEnabled)) {
            // Disabled rows get the enabled state and the Normal colour group, so their text is
            // not drawn greyed.
            option->state |= QStyle::State_Enabled;
            option->palette.setCurrentColorGroup(QPalette::Normal);
        }
        // A column's colour holds in the chosen row too.
        const QVariant columnColor = index.data(Qt::ForegroundRole);
        // The column's foreground replaces the highlighted-text colour, so a red column stays red
        // in the chosen row.
        if (columnColor.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, columnColor.value<QBrush>());
        // Applied after the column colour, so a look from the callback wins over it; look fields
        // left empty keep the style's defaults.
        const models::CellLook look = m_grid->cellLook(index.row(), index.column());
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
    DataGrid *m_grid;
};

} // namespace

// Without a model of its own the grid makes a plain DatasetModel and takes it like any other.
DataGrid::DataGrid(QWidget *parent) : DataGrid(new models::DatasetModel, parent) {}

DataGrid::DataGrid(models::DatasetModel *model, QWidget *parent)
    : QTableView(parent), m_model(model)
{
    // Made a child of the grid, so the model is deleted with it.
    m_model->setParent(this);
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
    // Runs on every reset, but m_fitted lets only the first reset that has rows change widths.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { fitColumns(); });

    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowDoubleClicked();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                db::Dataset *ds = m_model->dataset();
                // recordRow gives the 0-based record a grid row shows, or -1 for a row without
                // one; the dataset counts from 1, so record 4 becomes setRecNo(5). The comparison
                // skips a move the dataset has already made.
                const int record = current.isValid() ? m_model->recordRow(current.row()) : -1;
                if (ds && record >= 0 && ds->recNo() != record + 1)
                    ds->setRecNo(record + 1);
            });
}

void DataGrid::fitColumns()
{
    // An empty model leaves m_fitted false, so the next reset that brings rows fits the columns.
    if (m_fitted || m_model->rowCount() == 0)
        return;
    m_fitted = true;
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        // A hidden column has nothing to fit to; it is fitted when a later
        // fitting finds it shown.
        if (cols.at(i).width <= 0 && !isColumnHidden(i))
            resizeColumnToContents(i);
    }
}

void DataGrid::refitColumns()
{
    m_fitted = false;
    fitColumns();
}

void DataGrid::setColumns(const QVector<models::GridColumn> &columns)
{
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        // Hiding and widths go by position, i in the list being column i of the model.
        setColumnHidden(i, !columns.at(i).visible);
        if (columns.at(i).width > 0)
            setColumnWidth(i, columns.at(i).width);
    }
}

const QVector<models::GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

void DataGrid::setColumnShown(const QString &field, bool shown)
{
    const int column = m_model->columnOf(field);
    // An unknown field changes nothing.
    if (column >= 0)
        setColumnHidden(column, !shown);
}

bool DataGrid::isColumnShown(const QString &field) const
{
    const int column = m_model->columnOf(field);
    return column >= 0 && !isColumnHidden(column);
}

void DataGrid::setColumnTextColor(const QString &field, const QColor &color)
{
    m_model->setColumnTextColor(field, color);
}

void DataGrid::setColumnTitleColor(const QString &field, const QColor &color)
{
    m_model->setColumnTitleColor(field, color);
}

void DataGrid::setDataset(db::Dataset *dataset)
{
    // Unhooks this grid from the old dataset, so that dataset's moves stop moving the grid.
    if (db::Dataset *old = m_model->dataset())
        disconnect(old, &db::Dataset::currentChanged, this, nullptr);
    m_model->setDataset(dataset);
    if (dataset) {
        connect(dataset, &db::Dataset::currentChanged, this, [this](int record) {
            const QModelIndex current = currentIndex();
            const int row = m_model->rowOfRecord(record);
            // -1 means the record has no row here; the same row is already current, which also
            // ends the echo from the selection handler.
            if (row < 0 || (current.isValid() && current.row() == row))
                return;
            const int column = current.isValid() ? current.column() : 0;
            // The grid keeps its column while changing row, or starts at column 0 when nothing was
            // current.
            setCurrentIndex(m_model->index(row, qMax(0, column)));
        });
        // recNo 0 means no current record; recNo 5 makes record 4 current, at whatever row shows
        // it.
        if (dataset->recNo() > 0)
            setCurrentIndex(m_model->index(m_model->rowOfRecord(dataset->recNo() - 1), 0));
    }
}

db::Dataset *DataGrid::dataset() const
{
    return m_model->dataset();
}

void DataGrid::setCellLook(CellLookFn fn)
{
    m_cellLook = std::move(fn);
    // The look changed for every cell, so the visible ones are repainted.
    viewport()->update();
}

models::CellLook DataGrid::cellLook(int row, int column) const
{
    db::Dataset *ds = m_model->dataset();
    // Outside the model, or with no dataset, the empty look leaves the cell as the style draws it.
    if (!ds || row < 0 || row >= m_model->rowCount() || column < 0 ||
        column >= m_model->columns().size())
        return {};
    const int record = m_model->recordRow(row);
    if (record < 0)
        return ownRowLook(row, column);
    if (!m_cellLook)
        return {};
    // The callback gets the record's row in the dataset, not the grid row, together with the
    // column's settings.
    return m_cellLook(*ds, record, m_model->columns().at(column));
}

models::CellLook DataGrid::ownRowLook(int, int) const
{
    return {};
}

QString DataGrid::cellText(int row, const QString &field) const
{
    const int column = m_model->columnOf(field);
    if (column < 0)
        return {};
    // Reads the display role, so the text comes back formatted the way the cell shows it.
    return m_model->data(m_model->index(row, column)).toString();
}

void DataGrid::setTitlesBold(bool bold)
{
    QFont f = horizontalHeader()->font();
    f.setBold(bold);
    horizontalHeader()->setFont(f);
}

} // namespace widgets
