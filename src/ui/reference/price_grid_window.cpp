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
    return value.isNull() ? QVariant(QMetaType::fromType<int>()) : value;
}

} // namespace

PriceGridWindow::PriceGridWindow(db::PriceStore &store, QWidget *parent)
    : widgets::Form(parent), m_store(store)
{
    setObjectName(QStringLiteral("Form22"));
    setWindowTitle(QStringLiteral("Норматив"));

    norm = m_store.createPriceRows(this);

    DBGrid1 = new widgets::EditableGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    using widgets::CellValue;
    using widgets::editColumn;
    DBGrid1->setColumns({editColumn(QStringLiteral("norma"), QStringLiteral("Норматив")),
                         editColumn(QStringLiteral("price"), QStringLiteral("Цена"),
                                    CellValue::Number, true, QStringLiteral("#0.00#")),
                         editColumn(QStringLiteral("prize"), QStringLiteral("Премия, %"))});
    DBGrid1->setKeyField(QStringLiteral("id"));
    DBGrid1->setDataset(norm);
    DBGrid1->setSaveRow([this](const widgets::RowEdit &row) { return saveRow(row); });
    widgets::setBold(DBGrid1->horizontalHeader());
    DBGrid1->setMinimumSize(380, 260);

    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Удалить"));
    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Сохранить"));
    Button1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    using widgets::guard;
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard([this] { Button2Click(); }));
    connect(this, &widgets::Form::activated, this, [this] { DBGrid1->setFocus(); });
    setFixedSize(sizeHint());
}

QVariant PriceGridWindow::saveRow(const widgets::RowEdit &row)
{
    // The price as typed, with a point: no binary rounding on the way.
    const db::PriceRowValues values{integerOrNull(row.values.value(QStringLiteral("norma"))),
                                    row.values.value(QStringLiteral("price")).toString(),
                                    integerOrNull(row.values.value(QStringLiteral("prize")))};
    if (row.isNew)
        return m_store.addRow(m_operationId, values);
    m_store.changeRow(row.key, values);
    return row.key;
}

int PriceGridWindow::showFor(int operationId)
{
    m_operationId = operationId;
    norm->close();
    norm->setParam(QStringLiteral("o_id"), operationId);
    norm->open();
    exec();
    return norm->recordCount();
}

void PriceGridWindow::Button1Click()
{
    if (!DBGrid1->savePending())
        return;
    accept();
}

void PriceGridWindow::Button2Click()
{
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || DBGrid1->shownRowCount() <= 1)
        return;
    if (DBGrid1->isAppendedRow(row)) {
        DBGrid1->discardPending();
        return;
    }
    // An operation keeps at least one price row.
    if (norm->recordCount() <= 1)
        return;
    const QVariant id = DBGrid1->currentKey();
    DBGrid1->discardPending();
    m_store.deleteRow(id);
    DBGrid1->reload();
}

void PriceGridWindow::keyPressEvent(QKeyEvent *event)
{
    // "Сохранить" is the cancel button too.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1->click();
        return;
    }
    widgets::Form::keyPressEvent(event);
}

void PriceGridWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window saves like "Сохранить"; it stays open when that fails.
    event->ignore();
    Button1->click();
}
