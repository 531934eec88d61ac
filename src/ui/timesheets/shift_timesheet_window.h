#pragma once

#include "ui/timesheets/timesheet_controls.h"
#include "ui/widgets/form.h"

#include <memory>

class SheetWriter;
class QComboBox;
class QDate;
class QProgressBar;
class QPushButton;
class QTabWidget;
namespace db {
class Database;
class TimesheetStore;
} // namespace db

namespace widgets {
class DataGrid;
struct CellLook;
struct GridColumn;
} // namespace widgets
namespace db {
class Dataset;
}
namespace report {
class ShiftTimesheetReport;
}
namespace timesheets {
class MonthSelector;
}

// Shift-time timesheet: a month's hours per worker and day, one tab per shift.
class ShiftTimesheetWindow : public widgets::Form
{
    Q_OBJECT

public:
    // The three shift grids show the shared H_Tabel_1 ... H_Tabel_3 of `dm`.
    ShiftTimesheetWindow(db::Database &dm, db::TimesheetStore &store, QWidget *parent = nullptr);
    ~ShiftTimesheetWindow() override;

    QTabWidget *PageControl1;   // tabs "Смена №1", "Смена №2", "Смена №3"
    widgets::DataGrid *DBGrid1; // shift 1 (H_Tabel_1)
    widgets::DataGrid *DBGrid2; // shift 2 (H_Tabel_2)
    widgets::DataGrid *DBGrid3; // shift 3 (H_Tabel_3)
    QPushButton *Button1;       // "Перестроить"
    QProgressBar *PB;           // rebuild progress
    QPushButton *Button2;       // "Excel"
    timesheets::MonthSelector *Month;
    QComboBox *ComboBox1; // month: position + 1
    QComboBox *ComboBox2; // year, 2007 to next year
    QPushButton *Button5; // "Обновить"
    QPushButton *Button6; // "Печать"
    QPushButton *Button4; // "Выход"

    // The menu's showing: the month and year of `date` (the year kept when the
    // list does not have it), loaded before the window shows.
    void showForMonth(const QDate &date);

    // Month change: reloads the three grids for the chosen month and year and
    // marks the weekend and past-the-month day columns. Runs when the user
    // picks a month or a year, and from the opener before showing.
    void ComboBox1Change();
    // "Перестроить": the month's shift rows again from the production records.
    void Button1Click();
    // "Обновить": the three grids read again.
    void Button5Click();
    // "Excel": the month summed per worker, 33 columns.
    void Button2Click();
    // "Печать": the same sums in the print preview.
    void Button6Click();
    // Each showing: the export button's caption back to "Excel".
    void FormActivate();

    // What "Печать" prints, on its own dataset.
    report::ShiftTimesheetReport &printReport() const;

    // How a cell of a shift grid is drawn: day cells by their hours and column,
    // the total bold on light blue; the selected row as the grid draws it.
    models::CellLook cellLook(const widgets::DataGrid *grid, const db::Dataset &ds, int row,
                              const models::GridColumn &column) const;

private:
    QList<db::Dataset *> gridQueries() const;
    QList<widgets::DataGrid *> grids() const;
    void openGrids();
    void closeGrids();

    db::Database &m_dm;
    db::TimesheetStore &m_store;
    timesheets::MonthDays m_days; // of the month the grids show
    // The window's own sheet writer, kept from its first export on.
    std::unique_ptr<SheetWriter> m_writer;
    std::unique_ptr<report::ShiftTimesheetReport> m_printReport;
};
