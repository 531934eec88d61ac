#pragma once

#include "db/hour_work_store.h"
#include "ui/widgets/form.h"

#include <optional>

class QCheckBox;
class QDate;
class QDateEdit;
class QPushButton;
class HourWorkEntryDialog;
struct HourWorkListDay;
namespace db {
class Dataset;
} // namespace db
namespace widgets {
class DataGrid;
}

// The day's utility-work and average-piece-rate rows, opened from the daily sheet.
class HourWorkListWindow : public widgets::Form
{
    Q_OBJECT

public:
    HourWorkListWindow(db::HourWorkStore &store, HourWorkEntryDialog &entry,
                       QWidget *parent = nullptr);

    // The daily sheet's showing for its date; "Выходной" keeps its state.
    void showForDay(const QDate &date);

    // The read-only role looks at the days and writes nothing: "Добавить",
    // "Изменить", "Удалить" and "Расчитать ср.сд." are off and refuse.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }

    widgets::DataGrid *DBGrid1;
    QPushButton *Button5; // "Добавить"
    QPushButton *Button6; // "Изменить"
    QPushButton *Button7; // "Удалить"
    QPushButton *Button1; // "Расчитать ср.сд."
    QDateEdit *DTPcker1;  // the day shown; set by the daily sheet
    QCheckBox *CBox1;     // "Выходной": prices of new rows are doubled
    QPushButton *Button8; // "Выход"

    // The day's rows of both kinds (parameter d_date).
    db::Dataset *fatigue;

    // Shift written into new rows; 1 on every showing.
    int ShiftNumber = 1;

    // Reads the day's rows again, back on record number `rec` when it is above 0.
    void reread(int rec);
    // The day shown, as the entry writes its rows for it.
    HourWorkListDay shownDay() const;
    // The current row as the entry changes it; none when the list is empty.
    std::optional<db::HourWorkRow> shownRow() const;

    void FormActivate();
    void DTPcker1Change();
    void Button5Click(); // add
    void Button6Click(); // change the current row
    void Button7Click(); // delete the current row
    void Button1Click(); // average piece rate of the month

private:
    void updateDayOffLook();

    db::HourWorkStore &m_store;
    HourWorkEntryDialog &m_entry;
    bool m_readOnly = false;
};
