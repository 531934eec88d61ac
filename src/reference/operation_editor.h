#pragma once

#include "platform/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

// Operation editor: product, operation kind and product kind of one operation.
class TForm10 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm10(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new operation, 2 change the list's current operation.

    QLineEdit *Edit1;     // "Марка изделия", filled by the products list
    QPushButton *Button3; // "..." beside the mark
    QLineEdit *Edit2;     // "Операция", filled by the operation kinds list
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
    Program *m_program;
    TDataModule6 *m_dm;
};
