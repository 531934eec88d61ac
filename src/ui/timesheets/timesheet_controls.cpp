/*
 * Shared building blocks of the timesheet windows: the name and day grid columns, the mapping
 * between day numbers and the field names d1, d2 and so on, the colours of weekend, faded and
 * total cells, MonthDays for a month's length and weekends, the colouring of a grid's day columns,
 * and the runner that drives a progress bar through a month rebuild and then reopens the month.
 */
#include "ui/timesheets/timesheet_controls.h"

#include "db/sql_error.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/wait_cursor.h"

#include <QProgressBar>

namespace timesheets {

models::GridColumn nameColumn(const QString &title)
{
    models::GridColumn c = widgets::column(QStringLiteral("fio"), title);
    c.width = 200;
    return c;
}

QVector<models::GridColumn> dayColumns()
{
    QVector<models::GridColumn> columns;
    for (int day = 1; day <= db::kDays; ++day) {
        models::GridColumn c =
            widgets::column(dayField(day), QString::number(day), Qt::AlignCenter);
        c.width = 28;
        columns.append(c);
    }
    return columns;
}

QString dayField(int day)
{
    return QStringLiteral("d%1").arg(day);
}

int dayOfField(const QString &field)
{
    // Accepts two or three characters, a d or D followed by a number in 1 to db::kDays: "d7" gives
    // 7 and "D12" gives 12, while "fio", "summ", "d0" and "sd5" give 0.
    if (field.size() < 2 || field.size() > 3 || field.at(0).toLower() != QLatin1Char('d'))
        return 0;
    bool ok = false;
    const int day = field.mid(1).toInt(&ok);
    return ok && day >= 1 && day <= db::kDays ? day : 0;
}

QString valueText(const QVariant &value)
{
    // NULL becomes an empty string, not "0", so days without hours stay blank.
    return value.isNull() ? QString() : value.toString().trimmed();
}

QColor weekendColor()
{
    return QColor(255, 0, 0);
}

QColor fadedColor()
{
    return QColor(192, 192, 192);
}

models::CellLook totalsLook()
{
    models::CellLook look;
    look.bold = true;
    look.background = QColor(225, 228, 255);
    return look;
}

MonthDays::MonthDays(const QDate &firstDay) : m_first(firstDay), m_length(firstDay.daysInMonth()) {}

bool MonthDays::isWeekend(int day) const
{
    if (day < 1 || isPastEnd(day))
        return false;
    // dayOfWeek counts Monday as 1, so 6 and 7 are Saturday and Sunday; day d is d - 1 days after
    // the first, so when the first is a Thursday, day 3 is a Saturday.
    return m_first.addDays(day - 1).dayOfWeek() >= Qt::Saturday;
}

void markDayColumns(widgets::DataGrid *grid, const MonthDays &days, PastMonthEnd pastEnd)
{
    const QColor unseen = grid->palette().color(QPalette::Base);
    for (int day = 1; day <= db::kDays; ++day) {
        const QString field = dayField(day);
        const bool past = days.isPastEnd(day);
        // With Hidden, the columns past the end are hidden but still get the ordinary colours
        // below; with Faded they stay shown.
        grid->setColumnShown(field, !past || pastEnd == PastMonthEnd::Faded);
        if (past && pastEnd == PastMonthEnd::Faded) {
            grid->setColumnTextColor(field, unseen);
            grid->setColumnTitleColor(field, fadedColor());
            continue;
        }
        // An invalid colour is the grid's own.
        const QColor color = days.isWeekend(day) ? weekendColor() : QColor();
        grid->setColumnTextColor(field, color);
        grid->setColumnTitleColor(field, color);
    }
    // Repaints the visible cells so the new colours show without waiting for a change in the data.
    grid->viewport()->update();
}

void rebuildWithProgress(QProgressBar *bar,
                         const std::function<void(const std::function<void(int, int)> &)> &rebuild,
                         const std::function<void()> &reopen)
{
    // The bar is shown and repainted directly because no events run during the rebuild; each step
    // then sets the maximum to the step count and repaints.
    bar->show();
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->repaint();
    std::exception_ptr failure;
    {
        // The wait cursor goes back at the end of this block, before the bar hides and the month
        // is reopened.
        const widgets::WaitCursor wait;
        try {
            rebuild([bar](int step, int steps) {
                bar->setMaximum(steps);
                bar->setValue(step);
                bar->repaint();
            });
        } catch (...) {
            // The failure is held so that the bar is hidden before anything is rethrown.
            failure = std::current_exception();
        }
    }
    bar->hide();
    if (failure) {
        // After a lost connection the server may still be going down: reading
        // the month again would reconnect into it and report the loss twice.
        try {
            // Rethrowing sorts the failure: a lost connection leaves at once without reopening,
            // while any other failure reopens through widgets::guarded and then rethrows the
            // original.
            std::rethrow_exception(failure);
        } catch (const db::ConnectionLost &) {
            throw;
        } catch (...) {
        }
        widgets::guarded(reopen);
        std::rethrow_exception(failure);
    }
    // On success reopen runs unguarded, so any failure of its own reaches the caller.
    reopen();
}

} // namespace timesheets
