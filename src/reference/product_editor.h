#pragma once

#include "platform/form.h"

class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class LookupComboBox;
}

// Product editor: mark, "Расценка" and nomenclature group of one product.
class TForm7 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm7(Program *program, QWidget *parent = nullptr);

    // Tag: 1 new product, 2 change the list's current product.

    QLineEdit *Edit1;                  // "Марка"
    QLineEdit *Edit2;                  // "Расценка"
    platform::LookupComboBox *cb_item; // nomenclature group
    QPushButton *Button1;              // "Записать"
    QPushButton *Button2;              // "Отмена"

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
