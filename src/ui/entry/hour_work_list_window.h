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

private slots:
    void activate();
    void dateChanged();
    void addRow();
    void changeRow();        // the current row
    void deleteRow();        // the current row
    void priceAverageRate(); // of the month shown

private:
    // Reads the day's rows again, back on record number `rec` when it is above 0.
    void reread(int rec);
    // The day shown, as the entry writes its rows for it.
    HourWorkListDay shownDay() const;
    // The current row as the entry changes it; none when the list is empty.
    std::optional<db::HourWorkRow> shownRow() const;
    void updateDayOffLook();

    widgets::DataGrid *m_grid;
    QPushButton *m_addButton;         // "Добавить"
    QPushButton *m_changeButton;      // "Изменить"
    QPushButton *m_deleteButton;      // "Удалить"
    QPushButton *m_averageRateButton; // "Расчитать ср.сд."
    QDateEdit *m_datePicker;          // the day shown; set by the daily sheet
    QCheckBox *m_dayOffBox;           // "Выходной": prices of new rows are doubled
    QPushButton *m_exitButton;        // "Выход"
    db::Dataset *m_rows;              // the day's rows of both kinds (parameter d_date)
    int m_shift = 1;                  // written into new rows; 1 on every showing

    db::HourWorkStore &m_store;
    HourWorkEntryDialog &m_entry;
    bool m_readOnly = false;
};
