#pragma once

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
namespace db {
class Dataset;
}
namespace widgets {
class DataGrid;
class LookupComboBox;
} // namespace widgets

// The controls of the painting, hour-work list and hour-work entry windows,
// found by object name. A handler a button calls is run by its slot name, as
// a click that got past a disabled button would run it.

// Runs the window's slot `slot` (a handler of a button) directly.
void runHandler(QWidget *window, const char *slot);

// "TForm33": painting operator or crew helper.
struct PaintingPage
{
    explicit PaintingPage(QWidget *window) : window(window) {}
    static PaintingPage shown(); // the program's window

    QLineEdit *worker() const;       // "Edit1"
    QPushButton *pickWorker() const; // "Button3"
    QLineEdit *amount() const;       // "DBEdit1"
    QLineEdit *hours() const;        // "DBEdit2"
    widgets::DataGrid *grid() const; // "DBGrid1"
    db::Dataset *rows() const;       // what the grid shows
    QPushButton *add() const;        // "Button5"
    QPushButton *remove() const;     // "Button7"
    QPushButton *save() const;       // "Button1"
    QPushButton *exit() const;       // "Button2"

    QWidget *window;
};

// "TForm25": the day's hour-work rows.
struct HourWorkListPage
{
    explicit HourWorkListPage(QWidget *window) : window(window) {}
    static HourWorkListPage shown(); // the program's window

    widgets::DataGrid *grid() const;  // "DBGrid1"
    db::Dataset *rows() const;        // what the grid shows
    QPushButton *add() const;         // "Button5"
    QPushButton *change() const;      // "Button6"
    QPushButton *remove() const;      // "Button7"
    QPushButton *averageRate() const; // "Button1"
    QDateEdit *date() const;          // "DTPcker1"
    QCheckBox *dayOff() const;        // "CBox1"
    QPushButton *exit() const;        // "Button8"

    QWidget *window;
};

// "TForm24": one hour-work row.
struct HourWorkEntryPage
{
    explicit HourWorkEntryPage(QWidget *window) : window(window) {}

    QLineEdit *worker() const;             // "Edit1"
    QPushButton *pickWorker() const;       // "Button3"
    QLineEdit *group() const;              // "Edit2"
    QPushButton *pickGroup() const;        // "Button4"
    widgets::LookupComboBox *kind() const; // "cb_type_work"
    QLineEdit *hours() const;              // "Edit6"
    QLineEdit *price() const;              // "DBEdit1"
    QLineEdit *sum() const;                // "DBEdit2"
    QCheckBox *night() const;              // "CBox1"
    QPushButton *save() const;             // "Button1"
    QPushButton *exit() const;             // "Button6"

    QWidget *window;
};
