/*
 * Edits the price rows (norm, price, bonus) of one operation in an editable grid bound to a
 * dataset that is narrowed by the parameter o_id. showFor stores the operation, reopens the
 * dataset for it and runs the window modally. The grid hands each row it writes to saveRow, which
 * adds new rows under the stored operation and changes existing rows by their key. "Сохранить",
 * Esc and the window's close button all go through the same save click, which closes the window
 * only when the grid's pending edits are saved. Delete never removes the last stored row.
 */
#include "ui/reference/price_grid_window.h"

#include "db/dataset.h"
#include "db/price_store.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/editable_grid.h"
#include "ui/widgets/guard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An empty norm or bonus is stored as NULL: no norm is not a norm of 0.
QVariant integerOrNull(const QVariant &value)
{
    // A null value of any type becomes a null int, so the integer column gets a typed NULL; any
    // non-null value passes through unchanged.
    return value.isNull() ? QVariant(QMetaType::fromType<int>()) : value;
}

} // namespace

PriceGridWindow::PriceGridWindow(db::PriceStore &store, QWidget *parent)
    : widgets::Form(parent), m_store(store)
{
    setObjectName(QStringLiteral("TForm22"));
    setWindowTitle(QStringLiteral("Норматив"));

    m_rows = m_store.createPriceRows(this);

    m_grid = new widgets::EditableGrid;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    using widgets::CellValue;
    using widgets::editColumn;
    m_grid->setColumns({editColumn(QStringLiteral("norma"), QStringLiteral("Норматив")),
                        editColumn(QStringLiteral("price"), QStringLiteral("Цена"),
                                   CellValue::Number, true, QStringLiteral("#0.00#")),
                        editColumn(QStringLiteral("prize"), QStringLiteral("Премия, %"))});
    // The "id" column is what arrives as row.key in saveRow and what currentKey answers in
    // deleteRow.
    m_grid->setKeyField(QStringLiteral("id"));
    m_grid->setDataset(m_rows);
    // The answer is the row's key: the store's answer for a new row, the unchanged key for a
    // changed one.
    m_grid->setSaveRow([this](const widgets::RowEdit &row) { return saveRow(row); });
    widgets::setBold(m_grid->horizontalHeader());
    m_grid->setMinimumSize(380, 260);

    m_deleteButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Удалить"));
    m_saveButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Сохранить"));
    m_saveButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    buttons->addWidget(m_saveButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    using widgets::guard;
    connect(m_saveButton, &QPushButton::clicked, this, guard([this] { saveAndClose(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, guard([this] { deleteRow(); }));
    connect(this, &widgets::Form::activated, this, [this] { m_grid->setFocus(); });
    setFixedSize(sizeHint());
}

QVariant PriceGridWindow::saveRow(const widgets::RowEdit &row)
{
    // The price as typed, with a point: no binary rounding on the way.
    const db::PriceRowValues values{integerOrNull(row.values.value(QStringLiteral("norma"))),
                                    row.values.value(QStringLiteral("price")).toString(),
                                    integerOrNull(row.values.value(QStringLiteral("prize")))};
    // New rows go under m_operationId, which showFor sets, so showFor must run before the grid can
    // save anything.
    if (row.isNew)
        return m_store.addRow(m_operationId, values);
    m_store.changeRow(row.key, values);
    return row.key;
}

int PriceGridWindow::showFor(int operationId)
{
    m_operationId = operationId;
    // The dataset is closed before the parameter changes, so the new o_id takes effect when it
    // opens again.
    m_rows->close();
    m_rows->setParam(QStringLiteral("o_id"), operationId);
    m_rows->open();
    exec();
    // Counted after exec, so rows added and deleted during the showing are included.
    return m_rows->recordCount();
}

void PriceGridWindow::saveAndClose()
{
    // A false answer means some row could not be written; the window stays open with its edits.
    if (!m_grid->savePending())
        return;
    accept();
}

void PriceGridWindow::deleteRow()
{
    const int row = m_grid->currentIndex().row();
    // With no current row, or with only one row shown, there is nothing to delete.
    if (row < 0 || m_grid->shownRowCount() <= 1)
        return;
    // With one stored row plus an appended blank row, shownRowCount is 2: the blank row is simply
    // discarded without a store call, while Delete on the stored row is refused by the recordCount
    // check below.
    if (m_grid->isAppendedRow(row)) {
        m_grid->discardPending();
        return;
    }
    // An operation keeps at least one price row.
    if (m_rows->recordCount() <= 1)
        return;
    // The key is read before discardPending, so it names the row that was current when Delete was
    // pressed.
    const QVariant id = m_grid->currentKey();
    m_grid->discardPending();
    m_store.deleteRow(id);
    // Reloaded so the grid stops showing the deleted row.
    m_grid->reload();
}

void PriceGridWindow::keyPressEvent(QKeyEvent *event)
{
    // "Сохранить" is the cancel button too.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The click runs the guarded save handler, so a failed save leaves the window open just as
        // it does for the button.
        m_saveButton->click();
        return;
    }
    widgets::Form::keyPressEvent(event);
}

void PriceGridWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window saves like "Сохранить"; it stays open when that fails.
    event->ignore();
    // The close is ignored first; saveAndClose then calls accept only if the save succeeds, and
    // that is what actually closes the window.
    m_saveButton->click();
}
