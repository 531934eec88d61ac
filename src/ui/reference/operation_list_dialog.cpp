/*
 * Lists priced operations with their mark, nomenclature group, kind, lowest price, norm and
 * product kind, either for maintenance or to pick one for a production record. The dialog builds
 * its own grid and buttons and hands them with the store's dataset to setUpList. mode() decides
 * what the change button and a double click do. In maintenance, adding runs the editor and then
 * the price grid, changing runs the editor, deleting asks the store, and with "Цены" ticked a
 * double click opens the price grid. A pick computes the final price and description from the
 * current row and accepts. A separate export dataset feeds a spreadsheet.
 */
#include "ui/reference/operation_list_dialog.h"

#include "core/operation_description.h"
#include "core/pricing.h"
#include "db/dataset.h"
#include "db/operation_store.h"
#include "db/recorded_delete.h"
#include "export/sheet_writer.h"
#include "ui/reference/operation_editor_dialog.h"
#include "ui/reference/price_grid_window.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"
#include "ui/widgets/wait_cursor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OperationListDialog::OperationListDialog(db::OperationStore &store, OperationEditorDialog &editor,
                                         PriceGridWindow &priceGrid, QWidget *parent)
    : reference::ReferenceList(parent), m_store(store), m_editor(editor), m_priceGrid(priceGrid)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Цены (4)"));

    // A second list, parented to this dialog, opened only while exporting.
    m_exportRows = m_store.createExportList(this);

    using widgets::column;
    m_grid = new widgets::DataGrid;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    m_grid->setColumns({column(QStringLiteral("MARKA"), QStringLiteral("Марка")),
                        column(QStringLiteral("s_caption"), QStringLiteral("Ном. гр. ")),
                        column(QStringLiteral("VID"), QStringLiteral("Опреция")),
                        column(QStringLiteral("cena"), QStringLiteral("Цена (min)"),
                               Qt::AlignRight | Qt::AlignVCenter),
                        column(QStringLiteral("nmn"), QStringLiteral("Вид")),
                        column(QStringLiteral("id"), QString(), left, false),
                        column(QStringLiteral("i_id"), QString(), left, false),
                        column(QStringLiteral("oper_vid"), QString(), left, false),
                        column(QStringLiteral("norma"), QStringLiteral("Нормы (шт.)"),
                               Qt::AlignRight | Qt::AlignVCenter)});
    m_grid->setTitlesBold(true);
    m_grid->setMinimumSize(760, 460);

    m_addButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Добавить"));
    m_addButton->setDefault(true);
    m_changeButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Изменить"));
    m_deleteButton = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Удалить"));
    m_exportButton = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Excel"));
    // Ticked by default; it decides whether a double click in maintenance opens the price grid or
    // the editor.
    m_pricesCheck =
        widgets::makeCheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Цены"), true);
    m_searchEdit = widgets::makeEdit(QStringLiteral("Edit1"));
    m_exitButton = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_changeButton);
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_exportButton);
    buttons->addWidget(m_pricesCheck);
    buttons->addWidget(m_searchEdit, 1);
    buttons->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    // The mark may match anywhere; a text of blanks shows every operation,
    // and only typing reaches the box.
    setUpList(m_grid, m_store.operations(), m_searchEdit,
              {QStringLiteral("marka"), reference::SearchMatch::Contains,
               reference::SearchKeys::TypingOnly, true},
              m_addButton, m_changeButton, m_deleteButton);

    using widgets::guard;
    connect(m_addButton, &QPushButton::clicked, this, guard([this] { addOperation(); }));
    connect(m_changeButton, &QPushButton::clicked, this, guard([this] { changeOrPick(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, guard([this] { deleteOperation(); }));
    connect(m_exportButton, &QPushButton::clicked, this, guard([this] { exportList(); }));
    connect(m_grid, &widgets::DataGrid::rowDoubleClicked, this,
            guard([this] { openPricesOrChange(); }));
    // "Выход" rejects, so a pick left this way returns nothing.
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void OperationListDialog::showForMaintenance()
{
    prepareMaintenance();
    db::Dataset *operations = m_store.operations();
    // Read afresh: a pick leaves the query open, possibly since long ago.
    operations->close();
    operations->open();
    exec();
    operations->close();
}

std::optional<PickedOperation> OperationListDialog::pick(int recordOperationId, bool dayOff,
                                                         int shift)
{
    m_picked.reset();
    // Kept for pickCurrent, which prices the chosen row with them.
    m_dayOff = dayOff;
    m_shift = shift;
    db::Dataset *operations = m_store.operations();
    operations->close();
    operations->open();
    // Cleared first: switching the filter off goes back to the first row.
    showEmptySearch();
    // With no operation on the record the first row is current; otherwise the record's operation
    // is located so it is preselected.
    if (recordOperationId == 0)
        operations->first();
    else
        operations->locate(QStringLiteral("id"), recordOperationId);
    // Prepared after positioning, so the row located above is the one shown when the dialog opens.
    preparePick(static_cast<int>(Mode::PickForRecord));
    exec();
    m_changeButton->setDefault(false);
    // The record editor reads the base price of the row it was handed, so
    // the row stays current while the search is dropped.
    const QVariant current = operations->field(QStringLiteral("id"));
    operations->setFiltered(false);
    // No locate is done when the field is invalid, such as when there is no current row.
    if (current.isValid())
        operations->locate(QStringLiteral("id"), current);
    return m_picked;
}

bool OperationListDialog::currentIsOrdinary() const
{
    const db::Dataset *operations = m_store.operations();
    // Ordinary means the list is open, has a row, and that row's id is not reserved.
    return operations->isOpen() && !operations->isEmpty() &&
           !reference::isReserved(operations->integer(QStringLiteral("id")));
}

void OperationListDialog::reopen()
{
    db::Dataset *operations = m_store.operations();
    operations->close();
    operations->open();
}

void OperationListDialog::addOperation()
{
    // Nothing happens when the editor was left without writing.
    const std::optional<int> operation = m_editor.showForNew();
    if (!operation)
        return;
    reopen();
    // The list shows only priced operations: the new one is priced now, or
    // it could never be listed, priced or picked.
    const int priceRows = m_priceGrid.showFor(*operation);
    // The price grid may have written prices, so the list is read again before the new row is
    // looked for.
    m_store.operations()->refresh();
    // With at least one price row, the new operation is now listed and becomes current. Otherwise
    // only the notice below is shown.
    if (priceRows > 0) {
        m_store.operations()->locate(QStringLiteral("id"), *operation);
        return;
    }
    widgets::Messages::error(
        QStringLiteral("Цены"),
        QStringLiteral("Операция записана без цены, поэтому её нет в списке и её нельзя выбрать. "
                       "Чтобы ввести цену, заведите эту операцию ещё раз кнопкой «Добавить»."),
        widgets::Messages::Icon::Information);
}

void OperationListDialog::changeOrPick()
{
    if (!currentIsOrdinary())
        return;
    if (mode() == Mode::PickForRecord) {
        pickCurrent();
        return;
    }
    // Any mode other than maintenance or pick leaves the button with no effect.
    if (mode() != Mode::Maintenance)
        return;
    const db::Dataset *operations = m_store.operations();
    // Fields in the order product id, kind id and product kind, with NAIMEN as the product kind
    // the editor's combo shows.
    const db::OperationValues shown{operations->integer(QStringLiteral("i_id")),
                                    operations->integer(QStringLiteral("oper_vid")),
                                    operations->integer(QStringLiteral("NAIMEN"))};
    if (m_editor.showForChange(operations->integer(QStringLiteral("id")), shown,
                               operations->text(QStringLiteral("MARKA")),
                               operations->text(QStringLiteral("VID"))))
        reopen();
}

void OperationListDialog::pickCurrent()
{
    const db::Dataset *operations = m_store.operations();
    PickedOperation picked;
    picked.productId = operations->integer(QStringLiteral("i_id"));
    picked.operationId = operations->integer(QStringLiteral("id"));
    // The row's cena is adjusted by core::finalPrice for the day-off flag and shift passed to
    // pick.
    picked.finalPrice =
        core::finalPrice(operations->number(QStringLiteral("cena")), m_dayOff, m_shift);
    // The mark as it is now, not as the list read it.
    const QString mark = m_store.currentMark(picked.productId);
    // The description joins the fresh mark, the kind name and the product kind.
    picked.description = core::operationDescription(mark, operations->text(QStringLiteral("VID")),
                                                    operations->integer(QStringLiteral("NAIMEN")));
    m_picked = picked;
    accept();
}

void OperationListDialog::deleteOperation()
{
    if (!currentIsOrdinary())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить операцию?")))
        return;
    // The store deletes only an operation with no records; otherwise it returns their count for
    // the message.
    const db::OperationStore::Deleted deleted =
        m_store.remove(m_store.operations()->integer(QStringLiteral("id")));
    if (!deleted.deleted) {
        widgets::Messages::error(QStringLiteral("Удаление"),
                                 QStringLiteral("Нельзя удалить операцию: по ней %1 выработки.")
                                     .arg(db::recordCountText(deleted.records)));
        return;
    }
    reopen();
}

void OperationListDialog::openPricesOrChange()
{
    db::Dataset *operations = m_store.operations();
    // In a pick, or with "Цены" unticked, a double click acts as the change button.
    if (mode() != Mode::Maintenance || !m_pricesCheck->isChecked()) {
        changeOrPick();
        return;
    }
    // Price rows are open to the reserved operations too.
    if (!operations->isOpen() || operations->isEmpty())
        return;
    // Opens the price grid for the current id; its row count is not used here.
    m_priceGrid.showFor(operations->integer(QStringLiteral("id")));
    // "Сохранить" closes the grid: the lowest prices and counts are read again.
    operations->refresh();
}

void OperationListDialog::exportList()
{
    // The wait cursor lasts until the function returns.
    const widgets::WaitCursor wait;
    m_exportRows->close();
    m_exportRows->open();
    SheetWriter writer;
    // When the sheet cannot be opened, the export rows are closed again and nothing is written.
    if (!writer.open(QString())) {
        m_exportRows->close();
        return;
    }
    // Headers go in row 1, columns 1 to 4; data rows start at 2.
    writer.writePlainCell(1, 1, 1, QStringLiteral("Марка"));
    writer.writePlainCell(1, 2, 1, QStringLiteral("Операция"));
    writer.writePlainCell(1, 3, 1, QStringLiteral("Цена"));
    writer.writePlainCell(1, 4, 1, QStringLiteral("Вид"));
    int row = 2;
    db::Dataset *rows = m_exportRows;
    // The row advances with each record, so the third record lands in sheet row 4.
    for (rows->first(); !rows->eof(); rows->next(), ++row) {
        // As the field reads untrimmed; the price in the shortest form that
        // reads back as the same number.
        writer.writePlainCell(1, 1, row, rows->field(QStringLiteral("MARKA")).toString());
        writer.writePlainCell(1, 2, row, rows->field(QStringLiteral("VID")).toString());
        writer.writePlainCell(1, 3, row,
                              QString::number(rows->number(QStringLiteral("cena")), 'g', 15));
        writer.writePlainCell(1, 4, row, rows->text(QStringLiteral("nmn")));
    }
    // The sheet is shown only after every row is written.
    writer.setVisible(true);
    m_exportRows->close();
}
