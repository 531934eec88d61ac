#pragma once

#include "ui/widgets/form.h"

#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class OperationKindListDialog;
class ProductListDialog;
namespace db {
class OperationStore;
struct OperationValues;
} // namespace db

// Operation editor: product, operation kind and product kind of one operation.
class OperationEditorDialog : public widgets::Form
{
    Q_OBJECT

public:
    OperationEditorDialog(db::OperationStore &store, ProductListDialog &products,
                          OperationKindListDialog &kinds, QWidget *parent = nullptr);

    // Empty boxes, "Готовая продукция". The operation written, when one was.
    std::optional<int> showForNew();
    // The operation `id` with the mark and kind name the list shows. True
    // when it was written.
    bool showForChange(int id, const db::OperationValues &shown, const QString &mark,
                       const QString &kindName);

    // Tag: 1 new operation, 2 change an operation.

    QLineEdit *Edit1;     // "Марка изделия", picked from the products list
    QPushButton *Button3; // "..." beside the mark
    QLineEdit *Edit2;     // "Операция", picked from the operation kinds list
    QPushButton *Button4; // "..." beside the operation
    QComboBox *ComboBox1; // "Вид": the product kind is the item's index
    QPushButton *Button1; // "Записать"
    QPushButton *Button2; // "Отмена"

    int product_id = 0; // izdel.id of the mark shown in Edit1
    int kind_id = 0;    // vid_oper.id of the kind shown in Edit2

    void Button1Click();
    void Button3Click();
    void Button4Click();

private:
    db::OperationStore &m_store;
    ProductListDialog &m_products;
    OperationKindListDialog &m_kinds;
    int m_operationId = 0; // the operation a change writes; the one written
};
