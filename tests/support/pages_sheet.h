/*
 * Page objects for the daily sheet and the record editor. Each stores a window found once at
 * construction, or one the test hands in, and finds controls under it by object name on every
 * call. The action helpers press buttons, trigger actions or emit signals, so the window's own
 * handlers run as they would for a user.
 */
#pragma once

#include "support/window_lookup.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/sheet/daily_sheet_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace db {
class Dataset;
}
namespace widgets {
class DataGrid;
}

// The daily sheet ("TForm1") as its user sees it.
struct SheetPage
{
    // The window pointer is kept, so build the page once the sheet exists.
    SheetPage();

    DailySheetWindow *window;

    // goTo sets this box and then presses Enter in it.
    QDateEdit *date() const { return findControl<QDateEdit>(window, "DateT"); }
    QCheckBox *dayOff() const { return findControl<QCheckBox>(window, "CBox1"); }
    // Shift 1, 2, 3 and 4 ("Переработка").
    QRadioButton *shift(int shift) const;
    // DBGrid2; records() reads its dataset at the time of the call.
    widgets::DataGrid *grid() const;
    // The shift dataset the grid shows.
    db::Dataset *records() const;
    QPushButton *button(const char *name) const { return findControl<QPushButton>(window, name); }
    // openMenu starts its search from this bar's actions.
    QMenuBar *menuBar() const { return findControl<QMenuBar>(window, "MainMenu"); }
    QMenu *menu(const char *name) const { return findControl<QMenu>(window, name); }

    // Picks the date and presses Enter in the box, which loads it.
    void goTo(const QDate &day) const;
    // setChecked emits toggled but not clicked, so only handlers tied to the state change run.
    void chooseShift(int shift) const { this->shift(shift)->setChecked(true); }
    // click() does nothing on a disabled button, unlike runHandler, and emits clicked before it
    // returns.
    void add() const { button("Button1")->click(); }
    void change() const { button("Button2")->click(); }
    // Copy has no button; the Copy1 action is found by name and triggered.
    void copy() const { findControl<QAction>(window, "Copy1")->trigger(); }
    void remove() const { button("Button3")->click(); }
    void refresh() const { button("Button8")->click(); }
    void hourWork() const { button("Button5")->click(); }
    void painting() const { button("Button6")->click(); }
    void crewHelper() const { button("Button7")->click(); }
    // A double click on the grid's current row.
    void toggleConfirmation() const;
    // The menu item at `path` ("Справочники", "Рабочие"), triggered.
    void openMenu(const QStringList &path) const;
};

// The record editor ("TForm11") as its user sees it.
struct RecordEditorPage
{
    // Wraps a given editor, while the default constructor finds "TForm11" instead.
    explicit RecordEditorPage(RecordEditorDialog *editor) : window(editor) {}
    RecordEditorPage();

    RecordEditorDialog *window;

    // Generic lookups that the named accessors below go through.
    QLineEdit *edit(const char *name) const { return findControl<QLineEdit>(window, name); }
    QPushButton *button(const char *name) const { return findControl<QPushButton>(window, name); }
    QLineEdit *worker() const { return edit("Edit1"); }
    QLineEdit *operation() const { return edit("Edit2"); }
    QLineEdit *quantity() const { return edit("Edit3"); }
    QLineEdit *rejects() const { return edit("Edit4"); }
    QLineEdit *colour() const { return edit("Edit5"); }
    QLineEdit *hours() const { return edit("Edit6"); }
    QLineEdit *finalPrice() const { return edit("Edit7"); }
    QLineEdit *basePrice() const { return edit("Edit8"); }
    QLineEdit *sum() const { return edit("Edit9"); }
    QLabel *colourLabel() const { return findControl<QLabel>(window, "Label6"); }
    QDateEdit *date() const { return findControl<QDateEdit>(window, "DTimeP"); }
    QPushButton *write() const { return button("Button1"); }
    QPushButton *exit() const { return button("Button2"); }
    QPushButton *pickWorker() const { return button("Button3"); }
    QPushButton *pickOperation() const { return button("Button4"); }
    QPushButton *addHelper() const { return button("Button5"); }
    QPushButton *saveHelpers() const { return button("Button6"); }
    QPushButton *removeHelper() const { return button("Button7"); }
    QPushButton *newRecord() const { return button("Button8"); }
    QCheckBox *helpersBox() const { return findControl<QCheckBox>(window, "CheckBox1"); }
    widgets::DataGrid *helpersGrid() const;
    // The pending helpers the grid lists.
    db::Dataset *helpers() const;
};
