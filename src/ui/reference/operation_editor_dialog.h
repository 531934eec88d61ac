#pragma once

#include "ui/reference/reference_editor_dialog.h"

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

// Operation editor "TForm10": product, operation kind and product kind of one operation.
class OperationEditorDialog : public reference::ReferenceEditorDialog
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

private slots:
    void pickProduct();
    void pickKind();

private:
    // Published as the window's Tag.
    enum class Mode {
        NewOperation = 1,
        ChangeOperation = 2,
    };

    void setMode(Mode mode);
    void save() override;

    db::OperationStore &m_store;
    ProductListDialog &m_products;
    OperationKindListDialog &m_kinds;
    QLineEdit *m_markEdit;         // "Марка изделия", picked from the products list
    QPushButton *m_productButton;  // "..." beside the mark
    QLineEdit *m_kindEdit;         // "Операция", picked from the operation kinds list
    QPushButton *m_kindButton;     // "..." beside the operation
    QComboBox *m_productKindCombo; // "Вид": the product kind is the item's index
    Mode m_mode = Mode::NewOperation;
    int m_productId = 0;   // izdel.id of the mark shown
    int m_kindId = 0;      // vid_oper.id of the kind shown
    int m_operationId = 0; // the operation a change writes; the one written
};
