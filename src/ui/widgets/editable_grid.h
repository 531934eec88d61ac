#pragma once

#include <QSet>
#include <QString>
#include <QTableView>
#include <QVariantMap>
#include <QVector>

#include <functional>

namespace db {
class Dataset;
}

namespace widgets {

class EditableGridModel;

// What a cell of an editable column accepts.
enum class CellValue {
    Integer,
    Number, // a point or a comma as the decimal separator
};

struct EditColumn
{
    QString field;
    QString title;
    CellValue kind = CellValue::Integer;
    bool required = false; // an empty cell is refused
    QString displayFormat; // "#0.00#": two decimals at least, three at most
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
};

EditColumn editColumn(const QString &field, const QString &title,
                      CellValue kind = CellValue::Integer, bool required = false,
                      const QString &displayFormat = {});

// The row a save function writes.
struct RowEdit
{
    bool isNew = false; // appended in the grid, not in the table yet
    QVariant key;       // the key field of an existing row
    // Every editable field (lower-case name): the stored value overlaid by the
    // typed one. A Number is text with a point; an empty cell is null.
    QVariantMap values;
    QSet<QString> changed;
};

// A grid that edits the rows of a dataset in place. Typed values are checked
// by column kind as they are entered (a refused value gets a message and the
// cell keeps its old one). A changed row is written through the save function
// as soon as the user leaves the changed cell, then the dataset is re-read.
// Down on the last row appends an empty row (an empty dataset always shows
// one); an appended row left untouched disappears again, and one whose
// required cells are still empty waits for them while the user stays on it.
class EditableGrid : public QTableView
{
    Q_OBJECT

public:
    // Writes the row and answers its key, or an invalid value when it was not
    // written (the function has told the user why). May throw SqlError: the
    // standard error box shows it and the change stays pending.
    using SaveRowFn = std::function<QVariant(const RowEdit &)>;

    explicit EditableGrid(QWidget *parent = nullptr);

    void setColumns(const QVector<EditColumn> &columns);
    void setKeyField(const QString &field);
    void setSaveRow(SaveRowFn save);
    // The grid does not own the dataset; the dataset's current record follows
    // the grid's row.
    void setDataset(db::Dataset *dataset);
    db::Dataset *dataset() const;

    // Rows shown, an appended one included.
    int shownRowCount() const;
    bool isAppendedRow(int row) const;
    bool hasPendingChange() const;
    // The key of the current row; invalid on an appended row.
    QVariant currentKey() const;

    // Commits an open cell editor and writes a pending change now. True when
    // nothing is left pending; an untouched appended row is dropped.
    bool savePending();
    // Forgets typed values and an appended row.
    void discardPending();
    // Adds an empty row at the end and makes it current.
    void appendRow();
    // Re-reads the dataset and returns to the same row number and column
    // (the last row when there are fewer rows now).
    void reload();

    // The text a cell shows.
    QString cellText(int row, const QString &field) const;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // Where the current cell goes after the rows are re-read.
    struct Target
    {
        bool savedRow = false; // the row just written, by the key it got
        bool appended = false; // a new appended row
        QVariant key;          // this row
        int row = 0;           // else this row number
        int column = 0;
    };

    void leaveCell(const QModelIndex &current, const QModelIndex &previous);
    bool saveRow(const Target &after);
    void reloadTo(const Target &target);
    void goTo(int row, int column);
    void returnToPendingRow(int column);

    EditableGridModel *m_model;
    SaveRowFn m_save;
    bool m_busy = false; // moves made by the grid itself are not the user's
};

} // namespace widgets
