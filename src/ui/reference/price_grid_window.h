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

// Price grid: the price rows (norm, price, bonus) of one operation.
class PriceGridWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit PriceGridWindow(db::PriceStore &store, QWidget *parent = nullptr);

    widgets::EditableGrid *DBGrid1;
    QPushButton *Button2; // "Удалить"
    QPushButton *Button1; // "Сохранить"; also what Esc and closing the window do

    // The price rows of one operation (parameter o_id), sorted by the norm.
    db::Dataset *norm;

    // Shows the price rows of the operation; a new row is written for it.
    // Answers how many price rows it has when the grid closes (always by
    // "Сохранить", which the caller follows by reading its list again).
    int showFor(int operationId);

    void Button1Click();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Writes one row; a new one gets the operation shown.
    QVariant saveRow(const widgets::RowEdit &row);

    db::PriceStore &m_store;
    int m_operationId = 0;
};
