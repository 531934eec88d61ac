/*
 * Page objects for the painting, hour-work list and hour-work entry windows. Each holds a window
 * pointer and finds controls under it by object name on every call. The list and painting pages
 * can find the program's window themselves through shown(), but the entry page must be given one.
 * runHandler reaches a button's handler by slot name, regardless of whether the button is enabled.
 */
#include "support/pages_shares.h"

#include "support/window_lookup.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/lookup_combo_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

void runHandler(QWidget *window, const char *slot)
{
    // DirectConnection runs the slot in this thread before invokeMethod returns, and the slot must
    // take no arguments. A missing name ends the whole test process through qFatal rather than
    // failing one test.
    if (!QMetaObject::invokeMethod(window, slot, Qt::DirectConnection))
        qFatal("%s has no handler %s", qPrintable(window->objectName()), slot);
}

PaintingPage PaintingPage::shown()
{
    // Each call finds the window again, so the page wraps the window shown now.
    return PaintingPage(findWindow("TForm33"));
}

QLineEdit *PaintingPage::worker() const
{
    return findControl<QLineEdit>(window, "Edit1");
}

QPushButton *PaintingPage::pickWorker() const
{
    return findControl<QPushButton>(window, "Button3");
}

QLineEdit *PaintingPage::amount() const
{
    return findControl<QLineEdit>(window, "DBEdit1");
}

QLineEdit *PaintingPage::hours() const
{
    return findControl<QLineEdit>(window, "DBEdit2");
}

widgets::DataGrid *PaintingPage::grid() const
{
    return findControl<widgets::DataGrid>(window, "DBGrid1");
}

db::Dataset *PaintingPage::rows() const
{
    // Follows the grid: whatever dataset the grid shows at the time of the call.
    return grid()->dataset();
}

QPushButton *PaintingPage::add() const
{
    return findControl<QPushButton>(window, "Button5");
}

QPushButton *PaintingPage::remove() const
{
    return findControl<QPushButton>(window, "Button7");
}

QPushButton *PaintingPage::save() const
{
    return findControl<QPushButton>(window, "Button1");
}

QPushButton *PaintingPage::exit() const
{
    return findControl<QPushButton>(window, "Button2");
}

HourWorkListPage HourWorkListPage::shown()
{
    return HourWorkListPage(findWindow("TForm25"));
}

widgets::DataGrid *HourWorkListPage::grid() const
{
    return findControl<widgets::DataGrid>(window, "DBGrid1");
}

db::Dataset *HourWorkListPage::rows() const
{
    return grid()->dataset();
}

QPushButton *HourWorkListPage::add() const
{
    return findControl<QPushButton>(window, "Button5");
}

QPushButton *HourWorkListPage::change() const
{
    return findControl<QPushButton>(window, "Button6");
}

QPushButton *HourWorkListPage::remove() const
{
    return findControl<QPushButton>(window, "Button7");
}

QPushButton *HourWorkListPage::averageRate() const
{
    return findControl<QPushButton>(window, "Button1");
}

QDateEdit *HourWorkListPage::date() const
{
    return findControl<QDateEdit>(window, "DTPcker1");
}

QCheckBox *HourWorkListPage::dayOff() const
{
    // CBox1 is a day-off box here but a night box in the entry window, so the name only has
    // meaning together with its window.
    return findControl<QCheckBox>(window, "CBox1");
}

QPushButton *HourWorkListPage::exit() const
{
    return findControl<QPushButton>(window, "Button8");
}

QLineEdit *HourWorkEntryPage::worker() const
{
    return findControl<QLineEdit>(window, "Edit1");
}

QPushButton *HourWorkEntryPage::pickWorker() const
{
    return findControl<QPushButton>(window, "Button3");
}

QLineEdit *HourWorkEntryPage::group() const
{
    return findControl<QLineEdit>(window, "Edit2");
}

QPushButton *HourWorkEntryPage::pickGroup() const
{
    return findControl<QPushButton>(window, "Button4");
}

widgets::LookupComboBox *HourWorkEntryPage::kind() const
{
    return findControl<widgets::LookupComboBox>(window, "cb_type_work");
}

QLineEdit *HourWorkEntryPage::hours() const
{
    return findControl<QLineEdit>(window, "Edit6");
}

QLineEdit *HourWorkEntryPage::price() const
{
    // price and sum are looked up as QLineEdit under DBEdit names, like the painting window's
    // amount and hours.
    return findControl<QLineEdit>(window, "DBEdit1");
}

QLineEdit *HourWorkEntryPage::sum() const
{
    return findControl<QLineEdit>(window, "DBEdit2");
}

QCheckBox *HourWorkEntryPage::night() const
{
    return findControl<QCheckBox>(window, "CBox1");
}

QPushButton *HourWorkEntryPage::save() const
{
    return findControl<QPushButton>(window, "Button1");
}

QPushButton *HourWorkEntryPage::exit() const
{
    return findControl<QPushButton>(window, "Button6");
}
