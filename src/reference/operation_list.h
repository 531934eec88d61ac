#pragma once

#include "reference/reference_list.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
class Dataset;
} // namespace platform

// Operations list with their lowest prices; also picks one for the record editor.
class TForm4 : public reference::ReferenceList
{
    Q_OBJECT

public:
    explicit TForm4(Program &program, QWidget *parent = nullptr);

    // Tag: reference::kMaintenance, or ForRecord while picking for the record editor.
    static constexpr int ForRecord = 1;

    // The menu's showing: add, change and delete operations, open their
    // prices, export the list.
    void showForMaintenance();
    // The record editor's showing. `recordOperationId` is the record's o_id
    // (0 for a new record: the first row is current). A pick fills the
    // editor's product, operation, product kind, final price and Edit2.
    // Oper stays open afterwards, on the row that was current.
    void showAsPicker(int recordOperationId);

    platform::DataGrid *DBGrid1;
    QPushButton *Button1; // "Добавить"
    QPushButton *Button2; // "Изменить"; "Выбрать" while picking
    QPushButton *Button3; // "Удалить"
    QPushButton *Button5; // "Excel"
    QCheckBox *CheckBox1; // "Цены": a double click opens the price rows
    QLineEdit *Edit1;     // search by a part of the mark
    QPushButton *Button4; // "Выход"

    // Every operation, priced or not, for the export.
    platform::Dataset *XLS_Rep;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();
    void DBGrid1DblClick();

private:
    // The list has a current operation that may be changed, picked or deleted.
    bool currentIsOrdinary() const;
    void pickForRecordEditor();

    Program *m_program;
    TDataModule6 *m_dm;
};
