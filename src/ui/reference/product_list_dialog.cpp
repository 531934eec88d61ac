/*
 * Lists products in a grid over the store's products dataset, with a search on the beginning of
 * the mark, either for upkeep from the menu or to pick one for the operation editor. The mode read
 * from the window's Tag decides whether changeOrPick opens the product editor or stores the
 * current product in m_picked and accepts. showForMaintenance and pick each open that dataset
 * before exec and close it afterwards, so it is open only while the list is shown. Deleting first
 * counts the product's operations and records, asks about each, and then reads the list again.
 */
#include "ui/reference/product_list_dialog.h"

#include "db/dataset.h"
#include "db/product_store.h"
#include "ui/reference/product_editor_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProductListDialog::ProductListDialog(db::ProductStore &store, ProductEditorDialog &editor,
                                     QWidget *parent)
    : reference::ReferenceList(parent), m_store(store), m_editor(editor)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Изделия (3)"));

    m_grid = new widgets::DataGrid;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    models::GridColumn boxes = widgets::column(QStringLiteral("massa"), QStringLiteral("Коробки"));
    // The amount as typed (12.5), not padded to the column's six decimals.
    boxes.displayFormat = QStringLiteral("#0.######");
    m_grid->setColumns(
        {widgets::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
         widgets::column(QStringLiteral("nom"), QStringLiteral("Номенклатурная группа")), boxes});
    m_grid->setMinimumSize(600, 420);

    m_searchEdit = widgets::makeEdit(QStringLiteral("Edit1"));
    m_addButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Добавить"));
    m_addButton->setDefault(true);
    m_changeButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Изменить"));
    m_deleteButton = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Удалить"));
    m_exitButton = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_changeButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    buttons->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(m_searchEdit);
    layout->addLayout(buttons);

    // Marks are searched by their beginning; only Up and Down leave the box,
    // every other key edits the search text as usual.
    setUpList(m_grid, m_store.products(), m_searchEdit,
              {QStringLiteral("marka"), reference::SearchMatch::Prefix,
               reference::SearchKeys::AllButUpDown},
              m_addButton, m_changeButton, m_deleteButton);

    using widgets::guard;
    connect(m_addButton, &QPushButton::clicked, this, guard([this] { addProduct(); }));
    connect(m_changeButton, &QPushButton::clicked, this, guard([this] { changeOrPick(); }));
    connect(m_grid, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { changeOrPick(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, guard([this] { deleteProduct(); }));
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void ProductListDialog::showForMaintenance()
{
    prepareMaintenance();
    // The dataset is open only for the length of this showing.
    m_store.products()->open();
    exec();
    m_store.products()->close();
}

std::optional<PickedProduct> ProductListDialog::pick()
{
    db::Dataset *products = m_store.products();
    // Reset so that a showing left without a pick answers nothing, even after an earlier pick.
    m_picked.reset();
    preparePick(static_cast<int>(Mode::PickForOperation));
    products->open();
    showEmptySearch();
    exec();
    // The change button stops being the default once the pick is over.
    m_changeButton->setDefault(false);
    m_searchEdit->setVisible(false);
    // The box is hidden from now on, so its search must not go on narrowing
    // the list the menu shows next.
    products->setFiltered(false);
    // Closed like the maintenance showing, after the filter is dropped.
    products->close();
    return m_picked;
}

bool ProductListDialog::currentIsReserved() const
{
    // Checks the id of the dataset's current row.
    return reference::isReserved(m_store.products()->integer(QStringLiteral("id")));
}

QDate ProductListDialog::recordsSince(const QDate &today)
{
    // January wraps to December: a day in January gives the first of December 2000, and a day in
    // March gives the first of February 2000.
    const int previousMonth = today.month() == 1 ? 12 : today.month() - 1;
    return QDate(2000, previousMonth, 1);
}

void ProductListDialog::addProduct()
{
    // The current row number is kept, so the list comes back to that position whether or not the
    // editor writes anything.
    const int rec = currentRecNo();
    if (m_editor.showForNew())
        reopenAt(rec);
    else
        goBackTo(rec);
}

void ProductListDialog::changeOrPick()
{
    db::Dataset *products = m_store.products();
    // An empty list or a reserved product does nothing, in either mode.
    if (products->isEmpty() || currentIsReserved())
        return;
    const int rec = currentRecNo();
    if (mode() == Mode::Maintenance) {
        // The amount goes over as the stored text; the editor trims its trailing zeros.
        const db::ProductValues shown{products->text(QStringLiteral("marka")),
                                      products->text(QStringLiteral("massa")),
                                      products->field(QStringLiteral("id_class_item"))};
        if (m_editor.showForChange(products->integer(QStringLiteral("id")), shown)) {
            // Only a written change reads the list again; a cancelled one falls through to
            // goBackTo.
            reopenAt(rec);
            return;
        }
    } else if (mode() == Mode::PickForOperation) {
        // After accept, goBackTo below still runs before exec returns in pick.
        m_picked = PickedProduct{products->integer(QStringLiteral("id")),
                                 products->text(QStringLiteral("marka"))};
        accept();
    }
    goBackTo(rec);
}

void ProductListDialog::deleteProduct()
{
    db::Dataset *products = m_store.products();
    if (products->isEmpty() || currentIsReserved())
        return;
    const int id = products->integer(QStringLiteral("id"));
    // The records are counted from recordsSince today, together with the product's operations.
    const db::ProductStore::Dependants found =
        m_store.dependants(id, recordsSince(QDate::currentDate()));

    const QString title = QStringLiteral("Удаление");
    // The operations are removed only if some exist and the question is confirmed; declining keeps
    // them, but the product delete is still asked below.
    if (found.operations > 0 &&
        widgets::Messages::question(
            title, QStringLiteral("По изделию есть расценки они будут удалены!!!")))
        m_store.deleteOperations(id);

    const QString question = found.records > 0
                                 ? QStringLiteral(
                                       "По изделию есть операции в текущем, предыдущем месяцах и "
                                       "ранее, они будут удалены. Удалить изделие? ")
                                 : QStringLiteral("Удалить изделие? ");
    // Whether records were found is passed on to deleteProduct.
    if (widgets::Messages::question(title, question))
        m_store.deleteProduct(id, found.records > 0);

    // The list is read again whatever the answers were.
    products->close();
    products->open();
}
