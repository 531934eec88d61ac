#pragma once

#include "ui/widgets/form.h"

#include <QSqlDatabase>

class QCheckBox;
class QDate;
class QDateEdit;
class QPushButton;
class Program;
namespace db {
class Database;
}
struct HourWorkListDay;

namespace widgets {
class DataGrid;
}
namespace db {
class Dataset;
}

// The day's utility-work and average-piece-rate rows, opened from the daily sheet.
class HourWorkListWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit HourWorkListWindow(Program &program, QWidget *parent = nullptr);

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

    void FormActivate();
    void DTPcker1Change();
    void Button5Click(); // add
    void Button6Click(); // change the current row
    void Button7Click(); // delete the current row
    void Button1Click(); // average piece rate of the month

private:
    void updateDayOffLook();

    Program *m_program;
    db::Database *m_dm;
    db::Dataset *m_doomed; // the row being deleted, locked
    bool m_readOnly = false;
};

namespace entry {

// Prices every average-piece-rate row of the month of `day` at the worker's
// average pay per hour in that month's production records, with the row's
// night and day-off factors, rounded by the server to 2 places (0 without
// records). One statement; returns the rows priced.
int priceAveragePieceRateRows(QSqlDatabase db, const QDate &day);

} // namespace entry
