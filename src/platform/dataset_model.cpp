/*
 * Presents a dataset's visible rows and a GridColumn list as a flat, read-only table. Rows come
 * from the dataset's record count, columns from the list, and each cell's text from displayText.
 * Every reset the dataset emits, as when it filters or closes, becomes a full model reset.
 */
#include "platform/dataset_model.h"

#include "platform/dataset.h"
#include "platform/rounding.h"

#include <QDateTime>
#include <QFont>

namespace platform {

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset *dataset)
{
    // Setting the same dataset again does nothing, so no reset reaches the views.
    if (m_dataset == dataset)
        return;
    beginResetModel();
    // At most one dataset's reset is connected at a time; the old link is dropped before the new
    // one is made.
    if (m_resetConnection)
        disconnect(m_resetConnection);
    m_dataset = dataset;
    if (dataset) {
        m_resetConnection = connect(dataset, &Dataset::reset, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }
    endResetModel();
}

void DatasetModel::setColumns(const QVector<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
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

QString DatasetModel::displayText(int row, const GridColumn &column) const
{
    if (!m_dataset)
        return {};
    const QVariant v = m_dataset->value(row, column.field);
    if (v.isNull())
        return {};
    // The format is used only when the value's text reads as a number, such as "3.14159" with
    // "0.00". Text that does not read as a number falls through to the plain forms below.
    if (!column.displayFormat.isEmpty()) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (ok)
            return formatNumber(d, column.displayFormat);
    }
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A datetime at exactly midnight shows as the date alone, in dd.MM.yyyy.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString().trimmed();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the record count, so a stale index after a reset reads as empty.
    if (!index.isValid() || !m_dataset || index.row() >= m_dataset->recordCount() ||
        index.column() >= m_columns.size())
        return {};
    const GridColumn &column = m_columns.at(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return displayText(index.row(), column);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.alignment);
        default:
            return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

} // namespace platform
