/*
 * Page objects for the products list and the product editor, plus pickInList, which drives a
 * reference list shown modally. Controls are found by object name on each call. chooseGroup and
 * pickInList act through the same signals and buttons a user would.
 */
#include "support/pages_products.h"

#include "db/dataset.h"
#include "support/modal_driver.h"
#include "support/window_lookup.h"
#include "ui/reference/product_editor_dialog.h"
#include "ui/reference/product_list_dialog.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/form.h"
#include "ui/widgets/lookup_combo_box.h"

#include <QLineEdit>
#include <QPushButton>

ProductListDialog *productList()
{
    return findWindow<ProductListDialog>("TForm3");
}

ProductListPage::ProductListPage() : ReferenceListPage{productList()} {}

ProductEditorDialog *productEditor()
{
    return findWindow<ProductEditorDialog>("TForm7");
}

ProductEditorPage::ProductEditorPage(QWidget *window) : window(window) {}
ProductEditorPage::ProductEditorPage() : window(productEditor()) {}

QLineEdit *ProductEditorPage::mark() const
{
    return findControl<QLineEdit>(window, "Edit1");
}

QLineEdit *ProductEditorPage::amount() const
{
    return findControl<QLineEdit>(window, "Edit2");
}

widgets::LookupComboBox *ProductEditorPage::group() const
{
    return findControl<widgets::LookupComboBox>(window, "cb_item");
}

QPushButton *ProductEditorPage::save() const
{
    return findControl<QPushButton>(window, "Button1");
}

db::Dataset *ProductEditorPage::groups() const
{
    return findControl<db::Dataset>(window, "item");
}

int ProductEditorPage::tag() const
{
    return static_cast<widgets::Form *>(window)->tag();
}

void ProductEditorPage::chooseGroup(const QString &caption) const
{
    widgets::LookupComboBox *box = group();
    const int index = box->findText(caption);
    // On a missing caption findText gives -1, so QVERIFY2 fails the test and returns, and the box
    // is left as it was.
    QVERIFY2(index >= 0, qPrintable(caption));
    box->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex. It is emitted here so
    // the handlers tied to a real pick run.
    emit box->activated(index);
}

bool pickInList(const std::function<void()> &open, const QString &keyField, int id)
{
    bool found = false;
    const bool came = whileModal<QDialog>(open, [&](QDialog *list) {
        found = findControl<widgets::DataGrid>(list, "DBGrid1")->dataset()->locate(keyField, id);
        // Without a match nothing is clicked, and whileModal rejects the list that is still open.
        if (found)
            findControl<QPushButton>(list, "Button2")->click();
    });
    return came && found;
}
