#pragma once

#include "ui/widgets/form.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace db {
class Dataset;
class ProductStore;
struct ProductValues;
} // namespace db
namespace widgets {
class LookupComboBox;
}

// Product editor: mark, "Расценка" and nomenclature group of one product.
class ProductEditorDialog : public widgets::Form
{
    Q_OBJECT

public:
    explicit ProductEditorDialog(db::ProductStore &store, QWidget *parent = nullptr);

    // Empty boxes; the group of the last showing stays chosen. True when a
    // product was written.
    bool showForNew();
    // The product `id` as the list shows it (`shown.amount` as stored). True
    // when it was written.
    bool showForChange(int id, const db::ProductValues &shown);

    // Tag: 1 new product, 2 change a product.

    QLineEdit *Edit1;                 // "Марка"
    QLineEdit *Edit2;                 // "Расценка": digits and one decimal point
    widgets::LookupComboBox *cb_item; // nomenclature group
    QPushButton *Button1;             // "Записать"
    QPushButton *Button2;             // "Отмена"

    // Nomenclature groups in use, by name; open while the editor is shown.
    db::Dataset *item;

    void Button1Click();

    // What "Расценка" keeps of a text: digits, with a comma turned into a point.
    static QString amountInput(const QString &text);
    // Why a "Расценка" text cannot be stored, or an empty string when it can.
    static QString amountProblem(const QString &text);

private:
    // Shows the editor with `item` open; true when it was accepted.
    bool run();

    db::ProductStore &m_store;
    int m_productId = 0; // the product a change writes
};
