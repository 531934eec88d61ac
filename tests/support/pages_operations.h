#pragma once

#include "support/pages_reference.h"

// The operations list, the operation editor and the price grid as a user
// sees them, reached by object name.

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class OperationListDialog;
namespace db {
class Dataset;
}
namespace widgets {
class DataGrid;
class EditableGrid;
} // namespace widgets

// The one operations list of the program.
OperationListDialog *operationList();

// Operations list "TForm4".
struct OperationListPage : ReferenceListPage
{
    explicit OperationListPage(const QWidget *window) : ReferenceListPage{window} {}
    OperationListPage();

    QPushButton *exportButton() const; // Button5 "Excel"
    QCheckBox *prices() const;         // CheckBox1 "Цены"
};

// Operation editor "TForm10".
struct OperationEditorPage
{
    explicit OperationEditorPage(QWidget *window);

    QLineEdit *mark() const;          // Edit1 "Марка изделия"
    QPushButton *pickProduct() const; // Button3
    QLineEdit *kind() const;          // Edit2 "Операция"
    QPushButton *pickKind() const;    // Button4
    QComboBox *productKind() const;   // ComboBox1 "Вид"
    QPushButton *save() const;        // Button1 "Записать"
    int tag() const;

    QWidget *window;
};

// Price grid "TForm22".
struct PriceGridPage
{
    explicit PriceGridPage(QWidget *window);

    widgets::EditableGrid *grid() const; // DBGrid1
    QPushButton *remove() const;         // Button2 "Удалить"
    QPushButton *save() const;           // Button1 "Сохранить"
    bool isVisible() const;

    QWidget *window;
};
