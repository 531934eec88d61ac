#pragma once

#include "ui/reference/reference_list.h"

#include <QDate>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class ProductEditorDialog;

namespace db {
class ProductStore;
}
namespace widgets {
class DataGrid;
}

// The product a pick hands back to the operation editor.
struct PickedProduct
{
    int id = 0;
    QString mark; // trimmed
};

// Products list "TForm3"; also picks a product for the operation editor.
class ProductListDialog : public reference::ReferenceList
{
    Q_OBJECT

public:
    ProductListDialog(db::ProductStore &store, ProductEditorDialog &editor,
                      QWidget *parent = nullptr);

    // The menu's showing: add, change and delete products. The search box
    // stays as the last caller left it.
    void showForMaintenance();
    // The operation editor's showing: reserved products are refused and the
    // list stays open; afterwards the search box is hidden. Nothing when the
    // list was left without a pick.
    std::optional<PickedProduct> pick();

    // Since when a delete counts the product's records, for a day: the first
    // of the previous month, always in the year 2000.
    static QDate recordsSince(const QDate &today);

private slots:
    void addProduct();
    // Changes the current product, or picks it while picking.
    void changeOrPick();
    void deleteProduct();

private:
    // Published as the window's Tag.
    enum class Mode {
        Maintenance = reference::kMaintenance,
        PickForOperation = 1,
    };

    Mode mode() const { return static_cast<Mode>(tag()); }
    // The current product is a reserved one (utility work, average piece rate).
    bool currentIsReserved() const;

    db::ProductStore &m_store;
    ProductEditorDialog &m_editor;
    widgets::DataGrid *m_grid;
    QLineEdit *m_searchEdit; // search by the beginning of the mark
    QPushButton *m_addButton;
    QPushButton *m_changeButton; // "Изменить"; "Выбрать" while picking
    QPushButton *m_deleteButton;
    QPushButton *m_exitButton;
    // The pick of the current showing.
    std::optional<PickedProduct> m_picked;
};
