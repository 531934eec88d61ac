/*
 * Implements the sheet and record editor helpers that need more than one name lookup: shift
 * buttons by number, loading a date, toggling confirmation and walking the menu bar.
 */
#include "support/pages_sheet.h"

#include "ui/entry/record_editor_dialog.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"

#include <QMenu>
#include <QTest>

SheetPage::SheetPage() : window(findWindow<DailySheetWindow>("TForm1")) {}

QRadioButton *SheetPage::shift(int shift) const
{
    const char *names[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};
    // shift must be 1 to 4; for example, shift 3 indexes names[2], "RadioButton3".
    return findControl<QRadioButton>(window, names[shift - 1]);
}

widgets::DataGrid *SheetPage::grid() const
{
    return findControl<widgets::DataGrid>(window, "DBGrid2");
}

db::Dataset *SheetPage::records() const
{
    return grid()->dataset();
}

void SheetPage::goTo(const QDate &day) const
{
    date()->setDate(day);
    QTest::keyClick(date(), Qt::Key_Return);
}

void SheetPage::toggleConfirmation() const
{
    // Emits the grid's own signal instead of clicking a cell, so it acts on whatever row is
    // current.
    emit grid()->rowDoubleClicked();
}

void SheetPage::openMenu(const QStringList &path) const
{
    QList<QAction *> actions = menuBar()->actions();
    QAction *found = nullptr;
    // Each step is matched by exact text among the actions of the previous step's submenu,
    // starting with the menu bar's actions. A step without a submenu leaves the list unchanged for
    // the next step.
    for (const QString &step : path) {
        found = nullptr;
        for (QAction *a : actions) {
            if (a->text() == step) {
                found = a;
                break;
            }
        }
        if (!found)
            qFatal("no menu item %s", qPrintable(step));
        if (found->menu())
            actions = found->menu()->actions();
    }
    found->trigger();
}

RecordEditorPage::RecordEditorPage() : window(findWindow<RecordEditorDialog>("TForm11")) {}

widgets::DataGrid *RecordEditorPage::helpersGrid() const
{
    return findControl<widgets::DataGrid>(window, "DBGrid1");
}

db::Dataset *RecordEditorPage::helpers() const
{
    return helpersGrid()->dataset();
}
