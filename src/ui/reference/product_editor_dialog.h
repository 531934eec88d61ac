#pragma once

#include "ui/widgets/form.h"

#include <QString>

class QLineEdit;
class QPushButton;
class Program;
namespace db {
class Database;
}

namespace db {
class Dataset;
}
namespace widgets {
class LookupComboBox;
}

// Product editor: mark, "Расценка" and nomenclature group of one product.
class ProductEditorDialog : public widgets::Form
{
    Q_OBJECT

public:
    explicit ProductEditorDialog(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new product, 2 change the list's current product.

    QLineEdit *Edit1;                 // "Марка"
    QLineEdit *Edit2;                 // "Расценка": digits and one decimal point
    widgets::LookupComboBox *cb_item; // nomenclature group
    QPushButton *Button1;             // "Записать"
    QPushButton *Button2;             // "Отмена"

    // Nomenclature groups in use, by name; the products list opens it before
    // each showing and closes it afterwards.
    db::Dataset *item;

    void Button1Click();

    // What "Расценка" keeps of a text: digits, with a comma turned into a point.
    static QString amountInput(const QString &text);
    // Why a "Расценка" text cannot be stored, or an empty string when it can.
    static QString amountProblem(const QString &text);

private:
    Program *m_program;
    db::Database *m_dm;
};
