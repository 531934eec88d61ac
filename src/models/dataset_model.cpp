/*
 * Presents a dataset's records as a table: each model row asks recordRow() for its record, and
 * each column reads its field from the dataset. Any change of dataset or columns, and every reset
 * signal of the dataset, resets the model and runs rebuild() between the reset's begin and end, so
 * a subclass recomputes its rows before views read again. Text and title colours are kept per
 * column beside the column list.
 */
#include "models/dataset_model.h"

#include "core/number_format.h"
#include "db/dataset.h"

#include <QBrush>
#include <QDateTime>

namespace models {

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DatasetModel::resetModel()
{
    beginResetModel();
    rebuild();
    endResetModel();
}

void DatasetModel::setDataset(db::Dataset *dataset)
{
    if (m_dataset == dataset)
        return;
    beginResetModel();
    // The old dataset's reset signal must stop resetting this model, or a dataset replaced here
    // would still trigger resets.
    if (m_resetConnection)
        disconnect(m_resetConnection);
    m_dataset = dataset;
    if (dataset)
        m_resetConnection = connect(dataset, &db::Dataset::reset, this, [this] { resetModel(); });
    rebuild();
    endResetModel();
}

void DatasetModel::setColumns(const QVector<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // Colours are indexed by column, so a new column list starts with invalid colours, meaning the
    // usual look, in every column.
    m_colors = QVector<ColumnColors>(columns.size());
    rebuild();
    endResetModel();
}

int DatasetModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DatasetModel::setColumnTextColor(const QString &field, const QColor &color)
{
    const int column = columnOf(field);
    if (column < 0 || m_colors.at(column).text == color)
        return;
    m_colors[column].text = color;
    // With no rows there is no range to report; views pick up the colour when they next read.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::ForegroundRole});
}

void DatasetModel::setColumnTitleColor(const QString &field, const QColor &color)
{
    const int column = columnOf(field);
    if (column < 0 || m_colors.at(column).title == color)
        return;
    m_colors[column].title = color;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset)
        return 0;
    return m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DatasetModel::formatted(const QString &number, const GridColumn &column)
{
    return column.displayFormat.isEmpty() ? number
                                          : core::formatNumber(number, column.displayFormat);
}

QString DatasetModel::displayText(int record, const GridColumn &column) const
{
    if (!m_dataset)
        return {};
    const QVariant v = m_dataset->value(record, column.field);
    if (v.isNull())
        return {};
    // A date-time whose time is exactly midnight shows as its date only; any other time adds
    // hours, minutes and seconds.
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Everything else is trimmed and passed through the column's display format; with no format
    // the trimmed text is returned as it is.
    return formatted(v.toString().trimmed(), column);
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataset || index.row() >= rowCount() ||
        index.column() >= m_columns.size())
        return {};
    // A subclass may map this row to no record (a header or footer row), and then the cell is
    // empty for every role.
    const int record = recordRow(index.row());
    if (record < 0)
        return {};
    const GridColumn &column = m_columns.at(index.column());
    if (role == Qt::DisplayRole)
        return displayText(record, column);
    // Roles other than the text come from the column alone, so every row of a column shares its
    // alignment and colour.
    return columnData(index.column(), role);
}

QVariant DatasetModel::columnData(int column, int role) const
{
    switch (role) {
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_columns.at(column).alignment);
        case Qt::ForegroundRole: {
            const QColor &color = m_colors.at(column).text;
            return color.isValid() ? QVariant(QBrush(color)) : QVariant();
        }
        default:
            return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections past the last column fall back to the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
        case Qt::DisplayRole:
            return m_columns.at(section).title;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        case Qt::ForegroundRole: {
            const QColor &color = m_colors.at(section).title;
            return color.isValid() ? QVariant(QBrush(color)) : QVariant();
        }
        default:
            return {};
    }
}

} // namespace models
