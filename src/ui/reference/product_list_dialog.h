#pragma once

#include "ui/reference/reference_list.h"

#include <QDate>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class Program;
namespace db {
class Database;
}

namespace widgets {
class DataGrid;
}
namespace db {
class Dataset;
}

// The product a pick hands back to the operation editor.
struct PickedProduct
{
    int id = 0;
    QString mark; // trimmed
};

// Products list; also picks a product for the operation editor.
class ProductListDialog : public reference::ReferenceList
{
    Q_OBJECT

public:
    explicit ProductListDialog(Program &program, QWidget *parent = nullptr);

    // Tag: reference::kMaintenance, or ForOperation while picking for the operation editor.
    static constexpr int ForOperation = 1;

    // The menu's showing: add, change and delete products. The search box
    // stays as the last caller left it.
    void showForMaintenance();
    // The operation editor's showing: reserved products are refused and the
    // list stays open; afterwards the search box is hidden. Nothing when the
    // list was left without a pick.
    std::optional<PickedProduct> pick();

    widgets::DataGrid *DBGrid1;
    QLineEdit *Edit1;     // search by the beginning of the mark
    QPushButton *Button1; // "Добавить"
    QPushButton *Button2; // "Изменить"; "Выбрать" while picking
    QPushButton *Button3; // "Удалить"
    QPushButton *Button4; // "Выход"

    // The product's production records since the first day of `dt`.
    db::Dataset *Izdel_Smena;
    // The product's operations.
    db::Dataset *ii_oper;

    void Button1Click();
    void Button2Click();
    void Button3Click();

    // The `dt` of Izdel_Smena for a day: the first of the previous month,
    // always in the year 2000.
    static QDate recordsSince(const QDate &today);

private:
    // The current product is a reserved one (utility work, average piece rate).
    bool currentIsReserved() const;
    // Runs one of the counting queries for the product.
    qint64 countFor(db::Dataset *query, const QVariant &productId);

    Program *m_program;
    db::Database *m_dm;
    // The pick of the current showing.
    std::optional<PickedProduct> m_picked;
};
