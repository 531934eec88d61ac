#include "ui/reference/product_list_dialog.h"

#include "db/dataset.h"
#include "db/product_store.h"
#include "ui/reference/product_editor_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/lookup_combo_box.h"
#include "ui/widgets/messages.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProductListDialog::ProductListDialog(db::ProductStore &store, ProductEditorDialog &editor,
                                     QWidget *parent)
    : reference::ReferenceList(parent), m_store(store), m_editor(editor)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Изделия (3)"));

    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    models::GridColumn boxes = widgets::column(QStringLiteral("massa"), QStringLiteral("Коробки"));
    // The amount as typed (12.5), not padded to the column's six decimals.
    boxes.displayFormat = QStringLiteral("#0.######");
    DBGrid1->setColumns(
        {widgets::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
         widgets::column(QStringLiteral("nom"), QStringLiteral("Номенклатурная группа")), boxes});
    DBGrid1->setMinimumSize(600, 420);

    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Изменить"));
    Button3 = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Удалить"));
    Button4 = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    // Marks are searched by their beginning; only Up and Down leave the box,
    // every other key edits the search text as usual.
    setUpList(DBGrid1, m_store.products(), Edit1,
              {QStringLiteral("marka"), reference::SearchMatch::Prefix,
               reference::SearchKeys::AllButUpDown},
              Button1, Button2, Button3);

    using widgets::guard;
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard([this] { Button2Click(); }));
    connect(DBGrid1, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void ProductListDialog::showForMaintenance()
{
    prepareMaintenance();
    m_store.products()->open();
    exec();
    m_store.products()->close();
}

std::optional<PickedProduct> ProductListDialog::pick()
{
    m_picked.reset();
    preparePick(ForOperation);
    m_store.products()->open();
    showEmptySearch();
    exec();
    Button2->setDefault(false);
    Edit1->setVisible(false);
    // The box is hidden from now on, so its search must not go on narrowing
    // the list the menu shows next.
    m_store.products()->setFiltered(false);
    m_store.products()->close();
    return m_picked;
}

bool ProductListDialog::currentIsReserved() const
{
    return reference::isReserved(m_store.products()->integer(QStringLiteral("id")));
}

QDate ProductListDialog::recordsSince(const QDate &today)
{
    const int previousMonth = today.month() == 1 ? 12 : today.month() - 1;
    return QDate(2000, previousMonth, 1);
}

void ProductListDialog::Button1Click()
{
    const int rec = currentRecNo();
    if (m_editor.showForNew())
        reopenAt(rec);
    else
        goBackTo(rec);
}

void ProductListDialog::Button2Click()
{
    db::Dataset *izdel = m_store.products();
    if (izdel->isEmpty() || currentIsReserved())
        return;
    const int rec = currentRecNo();
    if (Tag == reference::kMaintenance) {
        const db::ProductValues shown{izdel->text(QStringLiteral("marka")),
                                      izdel->text(QStringLiteral("massa")),
                                      izdel->field(QStringLiteral("id_class_item"))};
        if (m_editor.showForChange(izdel->integer(QStringLiteral("id")), shown)) {
            reopenAt(rec);
            return;
        }
    } else if (Tag == ForOperation) {
        m_picked = PickedProduct{izdel->integer(QStringLiteral("id")),
                                 izdel->text(QStringLiteral("marka"))};
        accept();
    }
    goBackTo(rec);
}

void ProductListDialog::Button3Click()
{
    db::Dataset *izdel = m_store.products();
    if (izdel->isEmpty() || currentIsReserved())
        return;
    const int id = izdel->integer(QStringLiteral("id"));
    const db::ProductStore::Dependants found =
        m_store.dependants(id, recordsSince(QDate::currentDate()));

    const QString title = QStringLiteral("Удаление");
    if (found.operations > 0 &&
        widgets::Messages::question(
            title, QStringLiteral("По изделию есть расценки они будут удалены!!!")))
        m_store.deleteOperations(id);

    const QString question = found.records > 0
                                 ? QStringLiteral(
                                       "По изделию есть операции в текущем, предыдущем месяцах и "
                                       "ранее, они будут удалены. Удалить изделие? ")
                                 : QStringLiteral("Удалить изделие? ");
    if (widgets::Messages::question(title, question))
        m_store.deleteProduct(id, found.records > 0);

    izdel->close();
    izdel->open();
}
