#pragma once

#include "ui/reference/reference_editor_dialog.h"

#include <QString>

class QLineEdit;

namespace db {
class Dataset;
class ProductStore;
struct ProductValues;
} // namespace db
namespace widgets {
class LookupComboBox;
}

// Product editor "TForm7": mark, "Расценка" and nomenclature group of one product.
class ProductEditorDialog : public reference::ReferenceEditorDialog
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

    // What "Расценка" keeps of a text: digits, with a comma turned into a point.
    static QString amountInput(const QString &text);
    // Why a "Расценка" text cannot be stored, or an empty string when it can.
    static QString amountProblem(const QString &text);

private:
    // Published as the window's Tag.
    enum class Mode {
        NewProduct = 1,
        ChangeProduct = 2,
    };

    void setMode(Mode mode);
    // Shows the editor with the groups open; true when it was accepted.
    bool run();
    void save() override;

    db::ProductStore &m_store;
    QLineEdit *m_markEdit;                 // "Марка"
    QLineEdit *m_amountEdit;               // "Расценка": digits and one decimal point
    widgets::LookupComboBox *m_groupCombo; // nomenclature group
    // Nomenclature groups in use, by name; open while the editor is shown.
    db::Dataset *m_groups;
    Mode m_mode = Mode::NewProduct;
    int m_productId = 0; // the product a change writes
};
