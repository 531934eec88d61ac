#pragma once

#include "platform/form.h"

#include <QVariant>

class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class Dataset;
class EditableGrid;
struct RowEdit;
} // namespace platform

// Price grid: the price rows (norm, price, bonus) of one operation.
class TForm22 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm22(Program &program, QWidget *parent = nullptr);

    platform::EditableGrid *DBGrid1;
    QPushButton *Button2; // "Удалить"
    QPushButton *Button1; // "Сохранить"; also what Esc and closing the window do

    // The price rows of one operation (parameter o_id), sorted by the norm.
    platform::Dataset *norm;

    // Shows the price rows of the operation; a new row is written for it.
    // Answers how many price rows it has when the grid closes.
    int showFor(int operationId);

    void Button1Click();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Writes one row; a new one gets the current operation of Oper.
    QVariant saveRow(const platform::RowEdit &row);

    Program *m_program;
    TDataModule6 *m_dm;
    int m_operationId = 0;
};
