#pragma once

#include "ui/reference/reference_list.h"

#include <QDate>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class ProductEditorDialog;

namespace widgets {
class DataGrid;
}
namespace db {
class ProductStore;
}

// The product a pick hands back to the operation editor.
struct PickedProduct
{
    int id = 0;
    QString mark; // trimmed
};

// Products list; also picks a product for the operation editor.
class ProductListDialog : public reference::ReferenceList
{
    Q_OBJECT

public:
    ProductListDialog(db::ProductStore &store, ProductEditorDialog &editor,
                      QWidget *parent = nullptr);

    // Tag: reference::kMaintenance, or ForOperation while picking for the operation editor.
    static constexpr int ForOperation = 1;

    // The menu's showing: add, change and delete products. The search box
    // stays as the last caller left it.
    void showForMaintenance();
    // The operation editor's showing: reserved products are refused and the
    // list stays open; afterwards the search box is hidden. Nothing when the
    // list was left without a pick.
    std::optional<PickedProduct> pick();

    widgets::DataGrid *DBGrid1;
    QLineEdit *Edit1;     // search by the beginning of the mark
    QPushButton *Button1; // "Добавить"
    QPushButton *Button2; // "Изменить"; "Выбрать" while picking
    QPushButton *Button3; // "Удалить"
    QPushButton *Button4; // "Выход"

    void Button1Click();
    void Button2Click();
    void Button3Click();

    // Since when a delete counts the product's records, for a day: the first
    // of the previous month, always in the year 2000.
    static QDate recordsSince(const QDate &today);

private:
    // The current product is a reserved one (utility work, average piece rate).
    bool currentIsReserved() const;

    db::ProductStore &m_store;
    ProductEditorDialog &m_editor;
    // The pick of the current showing.
    std::optional<PickedProduct> m_picked;
};
