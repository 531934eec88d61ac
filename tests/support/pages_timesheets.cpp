/*
 * Gives tests typed access to the controls of three timesheet windows by object name. Each page
 * struct holds only the window pointer and looks every control up again on each call through
 * findControl, which ends the run with qFatal when no child of that name and type exists. The
 * structs' own pickMonth methods all forward to the free pickMonth, which sets the year list
 * before the month list. lines() reaches the dataset through grid(), so it needs the grid lookup
 * to succeed first.
 */
#include "support/pages_timesheets.h"

#include "db/dataset.h"
#include "support/window_lookup.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/grouped_grid.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

db::Dataset *datasetOf(const QWidget *window, const char *name)
{
    // findControl ends the run instead of returning null, so callers can use the result without a
    // check.
    return findControl<db::Dataset>(window, name);
}

void pickMonth(QComboBox *monthBox, QComboBox *yearBox, int month, int year)
{
    // findData matches the item's user data, not its shown text, so this only finds the year when
    // the year list stores each year as item data.
    const int index = yearBox->findData(year);
    // On a missing year QVERIFY2 records the failure and returns from this function, so the month
    // list is left as it was.
    QVERIFY2(index >= 0, "the year list lacks the year");
    if (index != yearBox->currentIndex()) {
        // setCurrentIndex does not raise activated, which Qt sends only for user choices, so the
        // signal is emitted by hand to run the window's handlers as a click would. Skipping an
        // unchanged year avoids a second reload.
        yearBox->setCurrentIndex(index);
        emit yearBox->activated(index);
    }
    // Months sit at indices 0 to 11, so month 3 selects index 2.
    if (month - 1 != monthBox->currentIndex()) {
        monthBox->setCurrentIndex(month - 1);
        emit monthBox->activated(month - 1);
    }
}

widgets::GroupedGrid *GroupedMonthPage::grid() const
{
    return findControl<widgets::GroupedGrid>(window, "DBGridEh1");
}
QPushButton *GroupedMonthPage::exitButton() const
{
    return findControl<QPushButton>(window, "Button1");
}
QPushButton *GroupedMonthPage::exportButton() const
{
    return findControl<QPushButton>(window, "Button2");
}
QPushButton *GroupedMonthPage::refreshButton() const
{
    return findControl<QPushButton>(window, "Button5");
}
QComboBox *GroupedMonthPage::monthBox() const
{
    return findControl<QComboBox>(window, "ComboBox1");
}
QComboBox *GroupedMonthPage::yearBox() const
{
    return findControl<QComboBox>(window, "cb_year");
}
db::Dataset *GroupedMonthPage::lines() const
{
    // The dataset is whatever the grid is bound to at the moment of the call, not one captured
    // when the page was made.
    return grid()->dataset();
}
void GroupedMonthPage::pickMonth(int month, int year) const
{
    ::pickMonth(monthBox(), yearBox(), month, year);
}

widgets::DataGrid *PieceworkTimesheetPage::grid() const
{
    return findControl<widgets::DataGrid>(window, "DBGrid");
}
QComboBox *PieceworkTimesheetPage::monthBox() const
{
    return findControl<QComboBox>(window, "ComboBox1");
}
QComboBox *PieceworkTimesheetPage::yearBox() const
{
    return findControl<QComboBox>(window, "cb_year");
}
QLabel *PieceworkTimesheetPage::averagePieceRatePay() const
{
    return findControl<QLabel>(window, "LabelPrice8");
}
QLabel *PieceworkTimesheetPage::utilityWorkPay() const
{
    return findControl<QLabel>(window, "LabelPrice7");
}
QLabel *PieceworkTimesheetPage::productionPay() const
{
    return findControl<QLabel>(window, "LabelPrice");
}
QLabel *PieceworkTimesheetPage::allPay() const
{
    return findControl<QLabel>(window, "LabelAllPrice");
}
QPushButton *PieceworkTimesheetPage::exitButton() const
{
    return findControl<QPushButton>(window, "Button1");
}
QPushButton *PieceworkTimesheetPage::exportButton() const
{
    return findControl<QPushButton>(window, "Button2");
}
QPushButton *PieceworkTimesheetPage::refreshButton() const
{
    return findControl<QPushButton>(window, "Button5");
}
QPushButton *PieceworkTimesheetPage::rebuildButton() const
{
    return findControl<QPushButton>(window, "Button3");
}
QProgressBar *PieceworkTimesheetPage::progress() const
{
    return findControl<QProgressBar>(window, "PB");
}
db::Dataset *PieceworkTimesheetPage::lines() const
{
    return grid()->dataset();
}
void PieceworkTimesheetPage::pickMonth(int month, int year) const
{
    ::pickMonth(monthBox(), yearBox(), month, year);
}

QTabWidget *ShiftTimesheetPage::tabs() const
{
    return findControl<QTabWidget>(window, "PageControl1");
}
widgets::DataGrid *ShiftTimesheetPage::grid(int shift) const
{
    // The shift number is appended to the name: shift 2 looks for "DBGrid2". Any number without
    // such a grid, such as 0, ends the run in findControl.
    const QByteArray name = "DBGrid" + QByteArray::number(shift);
    return findControl<widgets::DataGrid>(window, name.constData());
}
QPushButton *ShiftTimesheetPage::rebuildButton() const
{
    return findControl<QPushButton>(window, "Button1");
}
QProgressBar *ShiftTimesheetPage::progress() const
{
    return findControl<QProgressBar>(window, "PB");
}
QPushButton *ShiftTimesheetPage::exportButton() const
{
    return findControl<QPushButton>(window, "Button2");
}
QComboBox *ShiftTimesheetPage::monthBox() const
{
    return findControl<QComboBox>(window, "ComboBox1");
}
QComboBox *ShiftTimesheetPage::yearBox() const
{
    // This window's year list has a different object name than the year lists of the other two
    // pages.
    return findControl<QComboBox>(window, "ComboBox2");
}
QPushButton *ShiftTimesheetPage::refreshButton() const
{
    return findControl<QPushButton>(window, "Button5");
}
QPushButton *ShiftTimesheetPage::printButton() const
{
    return findControl<QPushButton>(window, "Button6");
}
QPushButton *ShiftTimesheetPage::exitButton() const
{
    // Unlike the other two pages, this window's exit is Button4, and Button1 is the rebuild
    // button.
    return findControl<QPushButton>(window, "Button4");
}
void ShiftTimesheetPage::pickMonth(int month, int year) const
{
    ::pickMonth(monthBox(), yearBox(), month, year);
}
