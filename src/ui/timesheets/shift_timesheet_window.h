#pragma once

#include "ui/timesheets/timesheet_controls.h"
#include "ui/widgets/form.h"

#include <memory>

class SheetWriter;
class QDate;
class QProgressBar;
class QPushButton;
class QTabWidget;
namespace db {
class Database;
class Dataset;
class TimesheetStore;
} // namespace db
namespace widgets {
class DataGrid;
}
namespace report {
class ShiftTimesheetReport;
}
namespace timesheets {
class MonthSelector;
}

// "TForm19", the shift-time timesheet: a month's hours per worker and day, one
// tab per shift.
class ShiftTimesheetWindow : public widgets::Form
{
    Q_OBJECT

public:
    // The three shift grids show the shared H_Tabel_1 ... H_Tabel_3 of `dm`.
    ShiftTimesheetWindow(db::Database &dm, db::TimesheetStore &store, QWidget *parent = nullptr);
    ~ShiftTimesheetWindow() override;

    // The menu's showing: the month and year of `date` (the year kept when the
    // list does not have it), loaded before the window shows.
    void showForMonth(const QDate &date);

    // What "Печать" prints, on its own dataset.
    report::ShiftTimesheetReport &printReport() const;

private slots:
    // Reloads the three grids for the chosen month and year and marks the
    // weekend and past-the-month day columns.
    void readMonth();
    // "Перестроить": the month's shift rows again from the production records.
    void rebuildMonth();
    // "Обновить": the three grids read again.
    void refreshGrids();
    // "Excel": the month summed per worker, 33 columns.
    void exportMonth();
    // "Печать": the same sums in the print preview.
    void printMonth();
    // Each showing: the export button's caption back to "Excel".
    void resetExportCaption();

private:
    // How a cell of a shift grid is drawn: day cells by their hours and column,
    // the total bold on light blue; the selected row as the grid draws it.
    models::CellLook cellLook(const widgets::DataGrid *grid, const db::Dataset &ds, int row,
                              const models::GridColumn &column) const;
    QList<db::Dataset *> gridQueries() const;
    QList<widgets::DataGrid *> grids() const;
    void openGrids();
    void closeGrids();

    db::Database &m_dm;
    db::TimesheetStore &m_store;
    QTabWidget *m_tabs;              // "Смена №1", "Смена №2", "Смена №3"
    widgets::DataGrid *m_shift1Grid; // H_Tabel_1
    widgets::DataGrid *m_shift2Grid; // H_Tabel_2
    widgets::DataGrid *m_shift3Grid; // H_Tabel_3
    QPushButton *m_rebuildButton;
    QProgressBar *m_progress;
    QPushButton *m_exportButton;
    timesheets::MonthSelector *m_month; // years 2007 to next year
    QPushButton *m_refreshButton;
    QPushButton *m_printButton;
    QPushButton *m_exitButton;

    timesheets::MonthDays m_days; // of the month the grids show
    // The window's own sheet writer, kept from its first export on.
    std::unique_ptr<SheetWriter> m_writer;
    std::unique_ptr<report::ShiftTimesheetReport> m_printReport;
};
