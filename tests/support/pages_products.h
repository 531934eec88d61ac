#pragma once

#include "support/pages_reference.h"

#include <functional>

// The products list and the product editor as a user sees them, reached by
// object name.

class QLineEdit;
class QPushButton;
class QString;
class QWidget;
class ProductEditorDialog;
class ProductListDialog;
namespace db {
class Dataset;
}
namespace widgets {
class DataGrid;
class LookupComboBox;
} // namespace widgets

// The one products list of the program.
ProductListDialog *productList();
// The one product editor of the program.
ProductEditorDialog *productEditor();

// Products list "TForm3".
struct ProductListPage : ReferenceListPage
{
    explicit ProductListPage(const QWidget *window) : ReferenceListPage{window} {}
    ProductListPage();
};

// Product editor "TForm7".
struct ProductEditorPage
{
    explicit ProductEditorPage(QWidget *window);
    ProductEditorPage();

    QLineEdit *mark() const;                // Edit1 "Марка"
    QLineEdit *amount() const;              // Edit2 "Расценка"
    widgets::LookupComboBox *group() const; // cb_item
    QPushButton *save() const;              // Button1 "Записать"
    db::Dataset *groups() const;            // the drop-down's dataset, "item"
    int tag() const;
    // The user picks a group from the drop-down; fails the test when it is not offered.
    void chooseGroup(const QString &caption) const;

    QWidget *window;
};

// In the reference list `list` (shown modally by `open`), makes the row whose
// `keyField` is `id` current and presses "Выбрать". False when the list did
// not come or has no such row.
bool pickInList(const std::function<void()> &open, const QString &keyField, int id);
