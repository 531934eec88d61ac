#pragma once

#include "ui/widgets/form.h"

class QComboBox;
class QDate;
class QPushButton;
namespace db {
class Dataset;
class TimesheetStore;
} // namespace db
namespace widgets {
class GroupedGrid;
}
namespace timesheets {
class MonthSelector;
}

// Monthly utility-work or average-piece-rate timesheet by nomenclature group.
class NomenclatureTimesheetWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit NomenclatureTimesheetWindow(db::TimesheetStore &store, QWidget *parent = nullptr);

    // Tag: the work shown, with its caption and CurrentQuery. The values are
    // the window's modes only; the kind bound into the query is the
    // operation id of core/reserved_ids.h.
    enum Mode {
        UtilityWork = 7777,      // H_Tabel_7777
        AveragePieceRate = 7778, // H_Tabel_7778
    };

    // The menu's showing of a mode for the month of `today`.
    void showForMode(Mode mode, const QDate &today);

    // Grouped by id_nom under the name s_nom; each group ends with a bold
    // "ИТОГО:" and the sum of f_price.
    widgets::GroupedGrid *DBGridEh1;
    QPushButton *Button1; // "Выход"
    QPushButton *Button2; // "Excel"
    QPushButton *Button5; // "Обновить"
    timesheets::MonthSelector *Month;
    QComboBox *ComboBox1; // month: position + 1
    QComboBox *cb_year;   // the years of the timesheet table and the current one

    db::Dataset *H_Tabel_7777;
    db::Dataset *H_Tabel_7778;
    db::Dataset *q_year; // years present in the timesheet table
    // The query of the mode.
    db::Dataset *CurrentQuery = nullptr;

    // Month change: reopens the current query for the chosen month and year
    // and marks the weekend and past-the-month day columns. Runs when the user
    // picks a month or a year, and from the opener before showing.
    void ComboBox1Change();
    // "Обновить": reads the chosen month again.
    void Button5Click();
    // "Excel": the lines under their group names, each group's pay of the
    // month and the grand total, into a new workbook.
    void Button2Click();
};
