#pragma once

#include "db/timesheet_rows.h"
#include "ui/widgets/data_grid.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class QProgressBar;

namespace timesheets {

// The worker's name column `fio`, wide enough for a full name.
models::GridColumn nameColumn(const QString &title);

// Grid columns d1 ... d31 titled "1" ... "31", narrow and centred.
QVector<models::GridColumn> dayColumns();

// "d1" ... "d31".
QString dayField(int day);
// The day of a day column's field ("d7" gives 7); 0 for any other field.
int dayOfField(const QString &field);

// A value as a timesheet shows and exports it: empty for NULL (a day without
// hours, a month without pay), otherwise its trimmed text.
QString valueText(const QVariant &value);

// Saturday and Sunday columns: values and titles.
QColor weekendColor();
// A zero-hour cell, and the titles of the day columns past the month's end.
QColor fadedColor();

// The month totals of a line: bold on light blue.
models::CellLook totalsLook();

// The day columns of one month: how many it has and which are a Saturday or a
// Sunday. A default-made one has no days.
class MonthDays
{
public:
    MonthDays() = default;
    explicit MonthDays(const QDate &firstDay);

    int length() const { return m_length; }
    bool isPastEnd(int day) const { return day > m_length; }
    // False for a day past the month's end.
    bool isWeekend(int day) const;

private:
    QDate m_first;
    int m_length = 0;
};

// What a grid does with the day columns past the month's end.
enum class PastMonthEnd {
    Faded,  // in place, values unseen (the grid's background), titles faded
    Hidden, // not shown
};

// Colours the day columns of `grid` for a month: Saturdays and Sundays red in
// values and titles, the others as usual, the days past its end as `pastEnd` says.
void markDayColumns(widgets::DataGrid *grid, const MonthDays &days, PastMonthEnd pastEnd);

// Runs a month rebuild with the progress bar shown and stepped (the bar is
// repainted; no events run inside the rebuild's transaction), then `reopen`
// shows the month again. A failed rebuild changed nothing: the month is shown
// again all the same, and the failure is passed on to be reported.
void rebuildWithProgress(QProgressBar *bar,
                         const std::function<void(const std::function<void(int, int)> &)> &rebuild,
                         const std::function<void()> &reopen);

} // namespace timesheets
