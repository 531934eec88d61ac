#pragma once

#include "ui/timesheets/grouped_month_window.h"

class QDate;
namespace db {
class Dataset;
class TimesheetStore;
} // namespace db

// "TForm31": the month's utility-work ("H_Tabel_7777") or average-piece-rate
// ("H_Tabel_7778") timesheet by nomenclature group, each group ending with a
// bold "ИТОГО:" and the sum of f_price.
class NomenclatureTimesheetWindow : public timesheets::GroupedMonthWindow
{
    Q_OBJECT

public:
    explicit NomenclatureTimesheetWindow(db::TimesheetStore &store, QWidget *parent = nullptr);

    // The work shown. The values are the window's modes only; the kind bound
    // into the statement is the operation id of core/reserved_ids.h.
    enum class Mode {
        UtilityWork = 7777,
        AveragePieceRate = 7778,
    };

    // The menu's showing of a mode for the month of `today`.
    void showForMode(Mode mode, const QDate &today);

private:
    db::Dataset *m_utilityWork;
    db::Dataset *m_averagePieceRate;
};
