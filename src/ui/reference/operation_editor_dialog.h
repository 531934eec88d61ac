#pragma once

#include "ui/widgets/form.h"

#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPushButton;
class Program;
namespace db {
class Database;
}

// Operation editor: product, operation kind and product kind of one operation.
class OperationEditorDialog : public widgets::Form
{
    Q_OBJECT

public:
    explicit OperationEditorDialog(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new operation, 2 change the list's current operation.

    QLineEdit *Edit1;     // "Марка изделия", picked from the products list
    QPushButton *Button3; // "..." beside the mark
    QLineEdit *Edit2;     // "Операция", picked from the operation kinds list
    QPushButton *Button4; // "..." beside the operation
    QComboBox *ComboBox1; // "Вид": the product kind is the item's index
    QPushButton *Button1; // "Записать"
    QPushButton *Button2; // "Отмена"

    int product_id = 0; // izdel.id of the mark shown in Edit1
    int kind_id = 0;    // vid_oper.id of the kind shown in Edit2

    // The operation the last accepted "Записать" wrote (its new id for a new one).
    int savedOperationId() const { return m_savedOperationId; }

    void Button1Click();
    void Button3Click();
    void Button4Click();

private:
    // The id of a new operation: an unpriced one of the same product, kind and
    // product kind is taken up again (it is not listed, so it can only be
    // reached this way); otherwise a new row.
    int writeNewOperation(const QVariantMap &params);

    Program *m_program;
    db::Database *m_dm;
    int m_savedOperationId = 0;
};
