/*
 * Lets the user edit a dataset in a grid, one row at a time. EditableGridModel lays the parsed
 * values typed into that row over the dataset's stored values and adds an empty row for new
 * entries when one is asked for or the dataset has no rows. Leaving the edited row, or calling
 * savePending, hands the row to the SaveRowFn callback. The dataset is then closed and opened
 * again, and the grid goes back to the target recorded beforehand. m_busy marks moves the grid
 * makes itself, so neither the dataset's currentChanged nor currentChanged starts another move or
 * save meanwhile.
 */
#include "ui/widgets/editable_grid.h"

#include "core/number_format.h"
#include "db/dataset.h"
#include "db/sql_error.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>

#include <cmath>

namespace widgets {

// Only these five settings are filled; every other EditColumn member keeps its default.
EditColumn editColumn(const QString &field, const QString &title, CellValue kind, bool required,
                      const QString &displayFormat)
{
    EditColumn column;
    column.field = field;
    column.title = title;
    column.kind = kind;
    column.required = required;
    column.displayFormat = displayFormat;
    return column;
}

namespace {

const QString kErrorTitle = QStringLiteral("Ошибка");

QString requiredMessage(const EditColumn &column)
{
    return QStringLiteral("Поле «%1» должно быть заполнено.").arg(column.title);
}

// A cell's value as the grid keeps it: an int or a number as text with a
// point, null for an empty cell. False when the text is not of the column's kind.
bool parseCell(const EditColumn &column, const QString &typed, QVariant *value)
{
    // Blank text is a valid null for any column; whether a required column may be empty is checked
    // elsewhere.
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        *value = QVariant();
        return true;
    }
    bool ok = false;
    if (column.kind == CellValue::Integer) {
        // An integer column takes only what toInt accepts, so "12" passes and "12.5" or "1,2" is
        // refused.
        const int i = text.toInt(&ok);
        if (ok)
            *value = i;
        return ok;
    }
    QString normal = text;
    // A comma counts as a decimal point, so "1,5" is kept as the text "1.5" (up to 15 significant
    // digits); infinity and NaN are refused.
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    const double d = normal.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    *value = QString::number(d, 'g', 15);
    return true;
}

// A stored value in the same form as a parsed one.
QVariant normalStored(const EditColumn &column, const QVariant &stored)
{
    const QString text = stored.toString().trimmed();
    if (stored.isNull() || text.isEmpty())
        return {};
    QVariant value;
    // A stored value that does not parse is kept as its trimmed text, so the cell still shows it.
    return parseCell(column, text, &value) ? value : QVariant(text);
}

bool sameValue(const EditColumn &column, const QVariant &a, const QVariant &b)
{
    // Null equals only null; numbers compare as doubles, so "1.50" and "1.5" count as the same.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (column.kind == CellValue::Integer)
        return a.toInt() == b.toInt();
    return a.toString().toDouble() == b.toString().toDouble();
}

} // namespace

// The dataset's visible rows, an appended row, and the typed values of the
// one row being edited laid over them.
class EditableGridModel : public QAbstractTableModel
{
public:
    explicit EditableGridModel(QObject *parent) : QAbstractTableModel(parent) {}

    void setDataset(db::Dataset *dataset)
    {
        // The dataset's reset hook moves with the dataset, and typed values and the appended row
        // are dropped in the same reset.
        beginResetModel();
        if (m_dataset)
            QObject::disconnect(m_dataset, &db::Dataset::reset, this, nullptr);
        m_dataset = dataset;
        dropEdits();
        if (dataset) {
            // Whatever the rows were, typed values no longer belong to them.
            QObject::connect(dataset, &db::Dataset::reset, this, [this] {
                beginResetModel();
                dropEdits();
                endResetModel();
            });
        }
        endResetModel();
    }
    db::Dataset *dataset() const { return m_dataset; }

    void setColumns(const QVector<EditColumn> &columns)
    {
        beginResetModel();
        m_columns = columns;
        endResetModel();
    }
    const QVector<EditColumn> &columns() const { return m_columns; }

    QString keyField;

    int storedRows() const
    {
        // A closed dataset shows no stored rows at all.
        return m_dataset && m_dataset->isOpen() ? m_dataset->recordCount() : 0;
    }
    bool appendShown() const
    {
        // An open but empty dataset always shows the appended row, so there is a row to type into.
        return m_dataset && m_dataset->isOpen() && (m_appending || storedRows() == 0);
    }
    // The appended row is always the last one, at index storedRows().
    bool isAppended(int row) const { return appendShown() && row == storedRows(); }
    // Appended on request, not the row an empty dataset always shows.
    bool appendRequested() const { return m_appending; }

    void setAppending(bool on)
    {
        if (on == m_appending)
            return;
        const int row = storedRows();
        const bool shownBefore = appendShown();
        const bool shownAfter = m_dataset && m_dataset->isOpen() && (on || row == 0);
        // Rows are inserted or removed only when the row's visibility really changes; on an empty
        // dataset the row is shown either way, and only the flag changes.
        if (shownBefore == shownAfter) {
            m_appending = on;
            return;
        }
        if (on) {
            beginInsertRows({}, row, row);
            m_appending = true;
            endInsertRows();
            return;
        }
        // Typed values on the row being removed are dropped before it goes.
        if (m_editRow == row)
            forgetTyped();
        beginRemoveRows({}, row, row);
        m_appending = false;
        endRemoveRows();
    }

    int editRow() const { return m_editRow; }
    bool hasChange() const { return m_editRow >= 0 && !m_changed.isEmpty(); }

    // The first required column still empty in the row being edited.
    int missingRequired() const
    {
        if (!hasChange())
            return -1;
        for (int c = 0; c < m_columns.size(); ++c) {
            // -1 when nothing is typed, or when every required column of the edited row holds a
            // value.
            if (m_columns.at(c).required && value(m_editRow, c).isNull())
                return c;
        }
        return -1;
    }

    RowEdit pendingEdit() const
    {
        RowEdit edit;
        edit.isNew = isAppended(m_editRow);
        if (!edit.isNew)
            edit.key = m_dataset->value(m_editRow, keyField);
        for (int c = 0; c < m_columns.size(); ++c)
            edit.values.insert(m_columns.at(c).field.toLower(), value(m_editRow, c));
        edit.changed = m_changed;
        return edit;
    }

    void clearEdits()
    {
        // The row is read before forgetTyped sets m_editRow to -1, so the right row and its
        // indicator are repainted.
        const int row = m_editRow;
        forgetTyped();
        if (row >= 0 && row < rowCount()) {
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, row, row);
        }
    }

    void setCurrentRow(int row)
    {
        const int before = m_currentRow;
        m_currentRow = row;
        // Both the old and the new current row repaint their indicator.
        for (int r : {before, row}) {
            if (r >= 0 && r < rowCount())
                emit headerDataChanged(Qt::Vertical, r, r);
        }
    }

    // Typed or stored, in the parsed form.
    QVariant value(int row, int column) const
    {
        const EditColumn &c = m_columns.at(column);
        const QString field = c.field.toLower();
        // A typed value in the edited row hides the stored one, even when it is null.
        if (row == m_editRow && m_typed.contains(field))
            return m_typed.value(field);
        if (row < 0 || row >= storedRows())
            return {};
        return normalStored(c, m_dataset->value(row, c.field));
    }

    QString displayText(int row, int column) const
    {
        const QVariant v = value(row, column);
        if (v.isNull())
            return {};
        const EditColumn &c = m_columns.at(column);
        // Only number columns with a display format go through formatNumber; other values show as
        // parsed.
        if (c.kind == CellValue::Number && !c.displayFormat.isEmpty())
            return core::formatNumber(v.toString().toDouble(), c.displayFormat);
        return v.toString();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return storedRows() + (appendShown() ? 1 : 0);
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
            return {};
        switch (role) {
            case Qt::DisplayRole:
                return displayText(index.row(), index.column());
            case Qt::EditRole: {
                const QVariant v = value(index.row(), index.column());
                // The editor opens on the parsed text, such as "1.5", not on the formatted
                // display.
                return v.isNull() ? QString() : v.toString();
            }
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(m_columns.at(index.column()).alignment);
            default:
                return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &typed, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
            return false;
        const int row = index.row();
        const EditColumn &column = m_columns.at(index.column());
        QVariant parsed;
        if (!parseCell(column, typed.toString(), &parsed)) {
            const QString kind = column.kind == CellValue::Integer
                                     ? QStringLiteral("введите целое число")
                                     : QStringLiteral("введите число");
            Messages::error(kErrorTitle, QStringLiteral("Поле «%1»: %2.").arg(column.title, kind));
            return false;
        }
        // Typing the value the cell already holds succeeds without starting an edit, so the row is
        // not marked changed.
        if (sameValue(column, parsed, value(row, index.column())))
            return true;
        // Emptying a required cell is refused at once, with the column's title in the message.
        if (parsed.isNull() && column.required) {
            Messages::error(kErrorTitle, requiredMessage(column));
            return false;
        }
        if (m_editRow != row) {
            // Only one row is edited at a time; leaving a row saves it first.
            clearEdits();
            m_editRow = row;
        }
        const QString field = column.field.toLower();
        m_typed.insert(field, parsed);
        m_changed.insert(field);
        emit dataChanged(index, index);
        // The vertical header is repainted so the row shows its changed indicator.
        emit headerDataChanged(Qt::Vertical, row, row);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Every cell is editable, including the appended row's.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (section < 0 || section >= m_columns.size())
                return {};
            if (role == Qt::DisplayRole)
                return m_columns.at(section).title;
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            return {};
        }
        if (role != Qt::DisplayRole || section < 0 || section >= rowCount())
            return {};
        // The row indicator: appended, changed, current.
        if (isAppended(section))
            return QStringLiteral("*");
        if (section == m_editRow && hasChange())
            return QStringLiteral("I");
        if (section == m_currentRow)
            return QStringLiteral("▶");
        return QString();
    }

private:
    // With the rows re-read nothing is appended or typed any more.
    void dropEdits()
    {
        forgetTyped();
        m_appending = false;
    }

    void forgetTyped()
    {
        m_editRow = -1;
        m_typed.clear();
        m_changed.clear();
    }

    // QPointer turns null when the dataset is destroyed.
    QPointer<db::Dataset> m_dataset;
    QVector<EditColumn> m_columns;
    bool m_appending = false;
    int m_editRow = -1;
    QVariantMap m_typed;     // lower-case field -> parsed value
    QSet<QString> m_changed; // lower-case fields
    int m_currentRow = -1;
};

// The model is a child of the grid and dies with it.
EditableGrid::EditableGrid(QWidget *parent)
    : QTableView(parent), m_model(new EditableGridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab moves between cells; closeEditor decides where editing goes on.
    setTabKeyNavigation(true);
    verticalHeader()->setVisible(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The header is kept wide enough for the indicator glyphs.
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) + 8);
    horizontalHeader()->setHighlightSections(false);
}

void EditableGrid::setColumns(const QVector<EditColumn> &columns)
{
    m_model->setColumns(columns);
}

void EditableGrid::setKeyField(const QString &field)
{
    m_model->keyField = field;
}

void EditableGrid::setSaveRow(SaveRowFn save)
{
    m_save = std::move(save);
}

void EditableGrid::setDataset(db::Dataset *dataset)
{
    if (db::Dataset *old = m_model->dataset())
        disconnect(old, &db::Dataset::currentChanged, this, nullptr);
    m_model->setDataset(dataset);
    if (!dataset)
        return;
    // Moves of the dataset (first row after opening) show in the grid.
    connect(dataset, &db::Dataset::currentChanged, this, [this](int row) {
        // Moves the grid makes itself, and moves to the row already current, are ignored, which
        // ends the echo.
        if (m_busy || row < 0 || row == currentIndex().row())
            return;
        m_busy = true;
        goTo(row, qMax(0, currentIndex().column()));
        m_busy = false;
    });
}

db::Dataset *EditableGrid::dataset() const
{
    return m_model->dataset();
}

int EditableGrid::shownRowCount() const
{
    return m_model->rowCount();
}

bool EditableGrid::isAppendedRow(int row) const
{
    return m_model->isAppended(row);
}

bool EditableGrid::hasPendingChange() const
{
    return m_model->hasChange();
}

QVariant EditableGrid::currentKey() const
{
    const int row = currentIndex().row();
    // Only stored rows have a key; the appended row and no current cell give an empty QVariant.
    if (row < 0 || row >= m_model->storedRows())
        return {};
    return m_model->dataset()->value(row, m_model->keyField);
}

QString EditableGrid::cellText(int row, const QString &field) const
{
    const auto &columns = m_model->columns();
    for (int c = 0; c < columns.size(); ++c) {
        // Fields match regardless of case; a row outside the grid gives empty text.
        if (columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return row >= 0 && row < m_model->rowCount() ? m_model->displayText(row, c) : QString();
    }
    return {};
}

void EditableGrid::goTo(int row, int column)
{
    // The column is clamped into range, and for a stored row the dataset moves to it (1-based);
    // the appended row leaves the dataset where it is.
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    setCurrentIndex(m_model->index(row, qBound(0, column, m_model->columnCount() - 1)));
    m_model->setCurrentRow(row);
    db::Dataset *ds = m_model->dataset();
    if (row < m_model->storedRows() && ds->recNo() != row + 1)
        ds->setRecNo(row + 1);
}

void EditableGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class commits an open editor of the previous cell first.
    QTableView::currentChanged(current, previous);
    m_model->setCurrentRow(current.isValid() ? current.row() : -1);
    // During the grid's own moves neither the dataset is synced nor the left cell saved.
    if (m_busy || !current.isValid())
        return;
    db::Dataset *ds = m_model->dataset();
    if (ds && current.row() < m_model->storedRows() && ds->recNo() != current.row() + 1) {
        // The dataset move is made under m_busy, so its currentChanged does not move the grid
        // back.
        m_busy = true;
        ds->setRecNo(current.row() + 1);
        m_busy = false;
    }
    if (previous.isValid() && current != previous)
        leaveCell(current, previous);
}

void EditableGrid::leaveCell(const QModelIndex &current, const QModelIndex &previous)
{
    // Only leaving a cell of the row that holds typed changes can save; any other move at most
    // drops an untouched appended row.
    if (m_model->hasChange() && m_model->editRow() == previous.row()) {
        const bool sameRow = current.row() == previous.row();
        const int missing = m_model->missingRequired();
        if (missing >= 0) {
            // A new row waits for its required cells while the user stays on it.
            if (sameRow)
                return;
            // Leaving a row that lacks a required value is refused, and the cursor goes back to
            // the missing cell.
            Messages::error(kErrorTitle, requiredMessage(m_model->columns().at(missing)));
            returnToPendingRow(missing);
            return;
        }
        // The destination is noted before saving, because the reload can reorder rows. Staying in
        // the row follows the key the save returns, going to the appended row appends again, and
        // any other row is found by its key read now.
        Target after;
        after.column = current.column();
        after.row = current.row();
        if (sameRow)
            after.savedRow = true;
        else if (m_model->isAppended(current.row()))
            after.appended = true;
        else
            after.key = m_model->dataset()->value(current.row(), m_model->keyField);
        if (!saveRow(after))
            returnToPendingRow(previous.column());
        return;
    }
    // An appended row left untouched disappears.
    if (m_model->appendRequested() && m_model->isAppended(previous.row()) &&
        current.row() != previous.row() && !m_model->hasChange())
        m_model->setAppending(false);
}

void EditableGrid::returnToPendingRow(int column)
{
    const int row = m_model->editRow();
    // Moving back is done under m_busy, so it saves nothing and starts no other leave.
    m_busy = true;
    // An empty row appended on the way out goes again.
    if (m_model->appendRequested() && !m_model->isAppended(row))
        m_model->setAppending(false);
    goTo(row, column);
    m_busy = false;
}

bool EditableGrid::saveRow(const Target &after)
{
    // Without a save callback no save succeeds, and the edits remain.
    if (!m_save)
        return false;
    const RowEdit edit = m_model->pendingEdit();
    QVariant key;
    // A false from guarded or an invalid returned key counts as a failed save; the dataset is then
    // not reloaded.
    if (!guarded([&] { key = m_save(edit); }) || !key.isValid())
        return false;
    Target target = after;
    if (target.savedRow)
        target.key = key;
    reloadTo(target);
    return true;
}

void EditableGrid::reloadTo(const Target &target)
{
    db::Dataset *ds = m_model->dataset();
    if (!ds)
        return;
    m_busy = true;
    // Typed values are dropped before the re-read, and the dataset's reset drops them again along
    // with the appended row.
    m_model->clearEdits();
    guarded([ds] {
        ds->close();
        ds->open();
    });
    int row = -1;
    // Targets are tried in order: the appended row, the row whose trimmed key text matches, then
    // the old row index clamped to the last row, so row 10 of 7 rows becomes row 6.
    if (target.appended) {
        m_model->setAppending(true);
        row = m_model->storedRows();
    } else if (target.key.isValid()) {
        const QString wanted = target.key.toString().trimmed();
        for (int r = 0; r < m_model->storedRows() && row < 0; ++r) {
            if (ds->value(r, m_model->keyField).toString().trimmed() == wanted)
                row = r;
        }
    }
    if (row < 0)
        row = qMin(target.row, m_model->rowCount() - 1);
    goTo(row, target.column);
    m_busy = false;
}

bool EditableGrid::savePending()
{
    if (state() == QAbstractItemView::EditingState) {
        // An open editor is committed first so its text reaches setData; NoHint closes it without
        // moving on.
        if (QWidget *editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // With nothing typed, a requested appended row is dropped and the call succeeds.
    if (!m_model->hasChange()) {
        if (m_model->appendRequested())
            m_model->setAppending(false);
        return true;
    }
    const int missing = m_model->missingRequired();
    if (missing >= 0) {
        Messages::error(kErrorTitle, requiredMessage(m_model->columns().at(missing)));
        returnToPendingRow(missing);
        return false;
    }
    Target after;
    after.savedRow = true;
    after.row = m_model->editRow();
    // After the save the grid stays on the same row and column.
    after.column = qMax(0, currentIndex().column());
    return saveRow(after);
}

void EditableGrid::discardPending()
{
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget *editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    m_model->clearEdits();
    m_model->setAppending(false);
}

void EditableGrid::appendRow()
{
    const int column = qMax(0, currentIndex().column());
    // The appended row is added only when it is not shown already, for example on an empty
    // dataset.
    if (!m_model->appendShown())
        m_model->setAppending(true);
    // Leaving a changed row on the way saves it.
    setCurrentIndex(m_model->index(m_model->storedRows(), column));
}

void EditableGrid::reload()
{
    Target target;
    // A plain reload keeps the cursor at the same row index and column, not at the same key.
    target.row = qMax(0, currentIndex().row());
    target.column = qMax(0, currentIndex().column());
    reloadTo(target);
}

void EditableGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool toNextCell = hint == QAbstractItemDelegate::EditNextItem ||
                            hint == QAbstractItemDelegate::EditPreviousItem;
    if (!toNextCell) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // Tab moves on here rather than in the view: leaving the cell may save and
    // re-read the rows, and the cell to edit is then the one the grid went to.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The next cell is worked out only after closing the editor, which may have saved and re-read
    // the rows.
    const QModelIndex next = moveCursor(
        hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!next.isValid())
        return;
    setCurrentIndex(next);
    // Editing starts in the new cell unless moving there already opened an editor.
    if (currentIndex().isValid() && state() != QAbstractItemView::EditingState)
        edit(currentIndex());
}

void EditableGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    // Down with no modifiers on the last row, when it is not the appended row, appends one and
    // moves to it instead of stopping at the end.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && current.isValid() &&
        current.row() == m_model->rowCount() - 1 && !m_model->isAppended(current.row())) {
        appendRow();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace widgets
