#pragma once

// Page objects of the worker, operation kind and nomenclature group windows
// and the hours dialog: each control found by its given object name.
#include "support/window_lookup.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/lookup_combo_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class HoursDialog;
class NomenclatureGroupEditorDialog;
class NomenclatureGroupListDialog;
class OperationKindEditorDialog;
class OperationKindListDialog;
class WorkerEditorDialog;
class WorkerListDialog;

// The windows, found among the program's top-level windows.
WorkerListDialog *workerList();
WorkerEditorDialog *workerEditor();
OperationKindListDialog *operationKindList();
OperationKindEditorDialog *operationKindEditor();
NomenclatureGroupListDialog *nomenclatureGroupList();
NomenclatureGroupEditorDialog *nomenclatureGroupEditor();
HoursDialog *hoursDialog();

// A reference list: "TForm3", "TForm4", "TForm5", "TForm8" and "TForm26"
// share the grid, the search box and "Выход"; their other buttons' names differ.
struct ReferenceListPage
{
    const QWidget *window;
    const char *addName = "Button1";
    const char *changeName = "Button2";
    const char *removeName = "Button3";

    widgets::DataGrid *grid() const { return findControl<widgets::DataGrid>(window, "DBGrid1"); }
    QLineEdit *search() const { return findControl<QLineEdit>(window, "Edit1"); }
    QPushButton *add() const { return findControl<QPushButton>(window, addName); }
    // "Изменить", or "Выбрать" while picking.
    QPushButton *change() const { return findControl<QPushButton>(window, changeName); }
    QPushButton *remove() const { return findControl<QPushButton>(window, removeName); }
    QPushButton *exit() const { return findControl<QPushButton>(window, "Button4"); }
    db::Dataset *rows() const { return grid()->dataset(); } // what the grid shows
    int tag() const;
};

inline ReferenceListPage workerListPage(const QWidget *list)
{
    return {list};
}
inline ReferenceListPage kindListPage(const QWidget *list)
{
    return {list};
}
inline ReferenceListPage groupListPage(const QWidget *list)
{
    return {list, "Button2", "Button3", "Button1"};
}

// An editor of the worker ("TForm2"), kind ("TForm9") or group ("TForm29").
struct ReferenceEditorPage
{
    const QWidget *window;
    const char *cancelName = "Button2";

    QLineEdit *name() const { return findControl<QLineEdit>(window, "Edit1"); }
    QPushButton *save() const { return findControl<QPushButton>(window, "Button1"); }
    QPushButton *cancel() const { return findControl<QPushButton>(window, cancelName); }
    // The worker editor's lookups.
    widgets::LookupComboBox *department() const
    {
        return findControl<widgets::LookupComboBox>(window, "LCB_department");
    }
    widgets::LookupComboBox *staffpos() const
    {
        return findControl<widgets::LookupComboBox>(window, "LCB_staffpos");
    }
    widgets::LookupComboBox *roles() const
    {
        return findControl<widgets::LookupComboBox>(window, "LCB_roles");
    }
    // The group editor's "Не используется".
    QCheckBox *notInUse() const { return findControl<QCheckBox>(window, "CheckBox1"); }
};

inline ReferenceEditorPage editorPage(const QWidget *editor)
{
    return {editor};
}
inline ReferenceEditorPage groupEditorPage(const QWidget *editor)
{
    return {editor, "Button6"};
}

// The hours dialog "TForm132".
struct HoursPage
{
    const QWidget *window;

    QLabel *name() const { return findControl<QLabel>(window, "Label1"); }
    QLineEdit *hours() const { return findControl<QLineEdit>(window, "Edit1"); }
    QPushButton *write() const { return findControl<QPushButton>(window, "Button1"); }
    QPushButton *cancel() const { return findControl<QPushButton>(window, "Button2"); }
};

inline HoursPage hoursPage(const QWidget *dialog)
{
    return {dialog};
}
