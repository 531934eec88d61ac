#pragma once

#include "models/dataset_model.h"

#include <QStringList>

namespace models {

// How the records of a dataset sorted by a group form groups.
struct Grouping
{
    // Consecutive records with the same value form one group (e.g. "id_nom");
    // empty: the name field decides.
    QString keyField;
    // The group's name heads the group (e.g. "s_nom"); usually a hidden column.
    QString nameField;
    // The footer's label stands in this column (e.g. "fio").
    QString labelField;
    QString label = QStringLiteral("ИТОГО:");
    // The footer sums these columns (e.g. "sum_all", "sum_all_12").
    QStringList sumFields;
};

// A dataset's visible records with a header row before each group (its name,
// in the first column) and a footer row after it (the label and the sums).
// Rows, boundaries and sums are worked out once per reset in one pass over the
// dataset's rows, which stay the only copy of the data. Without a key or name
// field the records show as they are.
//
// Sums are exact: every value is taken as its decimal text and added in whole
// units of its last decimal, so a footer equals the server's sum() to the cent.
class GroupedDatasetModel : public DatasetModel
{
    Q_OBJECT

public:
    enum class RowKind { Record, GroupHeader, GroupFooter };
    // data() answers the row's kind (an int of RowKind) under this role.
    static constexpr int RowKindRole = Qt::UserRole + 1;

    explicit GroupedDatasetModel(QObject *parent = nullptr);

    void setGrouping(const Grouping &grouping);
    const Grouping &grouping() const { return m_grouping; }

    RowKind rowKind(int row) const;
    int groupCount() const { return int(m_groups.size()); }
    // The group a row belongs to (its header, records and footer), -1 for none.
    int groupOfRow(int row) const;
    QString groupName(int group) const;
    int groupHeaderRow(int group) const;
    // The footer's sum of a field as the footer shows it; empty when the field
    // is not summed or all its values are null.
    QString groupSum(int group, const QString &field) const;

    int recordRow(int row) const override;
    int rowOfRecord(int record) const override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    void rebuild() override;

private:
    struct Group
    {
        int firstRecord = 0;
        int recordCount = 0;
        int headerRow = 0;
        QString name;
        QStringList sums; // one per sum field, formatted as its column
    };

    bool isGrouped() const;
    const Group *groupAt(int row) const;

    Grouping m_grouping;
    QVector<Group> m_groups;
    int m_rowCount = 0;
};

} // namespace models
