#pragma once

#include "ui/widgets/form.h"

#include <QVariant>

class QPushButton;

namespace db {
class Dataset;
class PriceStore;
} // namespace db
namespace widgets {
class EditableGrid;
struct RowEdit;
} // namespace widgets

// Price grid "TForm22": the price rows (norm, price, bonus) of one operation.
class PriceGridWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit PriceGridWindow(db::PriceStore &store, QWidget *parent = nullptr);

    // Shows the price rows of the operation; a new row is written for it.
    // Answers how many price rows it has when the grid closes (always by
    // "Сохранить", which the caller follows by reading its list again).
    int showFor(int operationId);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void saveAndClose();
    void deleteRow();

private:
    // Writes one row; a new one gets the operation shown.
    QVariant saveRow(const widgets::RowEdit &row);

    db::PriceStore &m_store;
    widgets::EditableGrid *m_grid;
    QPushButton *m_deleteButton;
    QPushButton *m_saveButton; // also what Esc and closing the window do
    // The price rows of the operation shown (parameter o_id), sorted by the norm.
    db::Dataset *m_rows;
    int m_operationId = 0;
};
