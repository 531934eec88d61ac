#pragma once

#include "ui/reference/reference_list.h"

#include <QString>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class OperationEditorDialog;
class PriceGridWindow;

namespace widgets {
class DataGrid;
}
namespace db {
class Dataset;
class OperationStore;
} // namespace db

// The operation a pick hands back to the record editor.
struct PickedOperation
{
    int operationId = 0;
    int productId = 0;
    double finalPrice = 0.0; // roubles per piece, by core::finalPrice
    QString description;     // "mark; kind; product kind", the mark read afresh
};

// Operations list with their lowest prices; also picks one for the record editor.
class OperationListDialog : public reference::ReferenceList
{
    Q_OBJECT

public:
    OperationListDialog(db::OperationStore &store, OperationEditorDialog &editor,
                        PriceGridWindow &priceGrid, QWidget *parent = nullptr);

    // Tag: reference::kMaintenance, or ForRecord while picking for the record editor.
    static constexpr int ForRecord = 1;

    // The menu's showing: add, change and delete operations, open their
    // prices, export the list.
    void showForMaintenance();
    // The record editor's showing. `recordOperationId` is the record's o_id
    // (0 for a new record: the first row is current); `dayOff` and `shift`
    // are the sheet's, for the final price. Reserved operations are refused
    // and the list stays open. Oper stays open afterwards, on the row that
    // was current, with the search dropped. Nothing when the list was left
    // without a pick.
    std::optional<PickedOperation> pick(int recordOperationId, bool dayOff, int shift);

    widgets::DataGrid *DBGrid1;
    QPushButton *Button1; // "Добавить"
    QPushButton *Button2; // "Изменить"; "Выбрать" while picking
    QPushButton *Button3; // "Удалить"
    QPushButton *Button5; // "Excel"
    QCheckBox *CheckBox1; // "Цены": a double click opens the price rows
    QLineEdit *Edit1;     // search by a part of the mark
    QPushButton *Button4; // "Выход"

    // Every operation, priced or not, for the export.
    db::Dataset *XLS_Rep;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();
    void DBGrid1DblClick();

private:
    // The list has a current operation that may be changed, picked or deleted.
    bool currentIsOrdinary() const;
    void pickCurrent();

    // Reads the list afresh; the first row is current.
    void reopen();

    db::OperationStore &m_store;
    OperationEditorDialog &m_editor;
    PriceGridWindow &m_priceGrid;
    // The sheet's day-off flag and shift of the current pick.
    bool m_dayOff = false;
    int m_shift = 0;
    // The pick of the current showing.
    std::optional<PickedOperation> m_picked;
};
