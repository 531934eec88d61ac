#pragma once

#include "ui/reference/reference_list.h"

#include <QString>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class OperationEditorDialog;
class PriceGridWindow;

namespace db {
class Dataset;
class OperationStore;
} // namespace db
namespace widgets {
class DataGrid;
}

// The operation a pick hands back to the record editor.
struct PickedOperation
{
    int operationId = 0;
    int productId = 0;
    double finalPrice = 0.0; // roubles per piece, by core::finalPrice
    QString description;     // "mark; kind; product kind", the mark read afresh
};

// Operations list "TForm4" with their lowest prices; also picks one for the
// record editor.
class OperationListDialog : public reference::ReferenceList
{
    Q_OBJECT

public:
    OperationListDialog(db::OperationStore &store, OperationEditorDialog &editor,
                        PriceGridWindow &priceGrid, QWidget *parent = nullptr);

    // The menu's showing: add, change and delete operations, open their
    // prices, export the list.
    void showForMaintenance();
    // The record editor's showing. `recordOperationId` is the record's o_id
    // (0 for a new record: the first row is current); `dayOff` and `shift`
    // are the sheet's, for the final price. Reserved operations are refused
    // and the list stays open. The list's dataset stays open afterwards, on
    // the row that was current, with the search dropped. Nothing when the
    // list was left without a pick.
    std::optional<PickedOperation> pick(int recordOperationId, bool dayOff, int shift);

private slots:
    void addOperation();
    // Changes the current operation, or picks it while picking.
    void changeOrPick();
    void deleteOperation();
    void exportList();
    // Opens the price rows while "Цены" is checked in the menu's showing;
    // otherwise changes or picks.
    void openPricesOrChange();

private:
    // Published as the window's Tag.
    enum class Mode {
        Maintenance = reference::kMaintenance,
        PickForRecord = 1,
    };

    Mode mode() const { return static_cast<Mode>(tag()); }
    // The list has a current operation that may be changed, picked or deleted.
    bool currentIsOrdinary() const;
    void pickCurrent();
    // Reads the list afresh; the first row is current.
    void reopen();

    db::OperationStore &m_store;
    OperationEditorDialog &m_editor;
    PriceGridWindow &m_priceGrid;
    widgets::DataGrid *m_grid;
    QPushButton *m_addButton;
    QPushButton *m_changeButton; // "Изменить"; "Выбрать" while picking
    QPushButton *m_deleteButton;
    QPushButton *m_exportButton; // "Excel"
    QCheckBox *m_pricesCheck;    // "Цены": a double click opens the price rows
    QLineEdit *m_searchEdit;     // search by a part of the mark
    QPushButton *m_exitButton;
    // Every operation, priced or not, for the export.
    db::Dataset *m_exportRows;
    // The sheet's day-off flag and shift of the current pick.
    bool m_dayOff = false;
    int m_shift = 0;
    // The pick of the current showing.
    std::optional<PickedOperation> m_picked;
};
