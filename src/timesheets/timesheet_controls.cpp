/*
 * Shared builders for the timesheet windows: the month list, the fio name column and the d1 to d31
 * day columns. Helpers map day numbers to field names and back, format cell values, give the
 * weekend, faded and totals cell looks, and tell which days of a month fall on a weekend.
 */
#include "timesheets/timesheet_controls.h"

#include "platform/controls.h"

#include <QComboBox>

namespace timesheets {

QComboBox *makeMonthList(const QString &name)
{
    auto *list = new QComboBox;
    list->setObjectName(name);
    list->addItems({QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
                    QStringLiteral("Апрель"), QStringLiteral("Май"), QStringLiteral("Июнь"),
                    QStringLiteral("Июль"), QStringLiteral("Август"), QStringLiteral("Сентябрь"),
                    QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),
                    QStringLiteral("Декабрь")});
    list->setCurrentIndex(0);
    return list;
}

platform::GridColumn nameColumn(const QString &title)
{
    platform::GridColumn c = platform::column(QStringLiteral("fio"), title);
    c.width = 200;
    return c;
}

QVector<platform::GridColumn> dayColumns()
{
    QVector<platform::GridColumn> columns;
    // Field names come from dayField, so each column named here parses back through dayOfField to
    // its own day.
    for (int day = 1; day <= 31; ++day) {
        platform::GridColumn c =
            platform::column(dayField(day), QString::number(day), Qt::AlignCenter);
        c.width = 28;
        columns.append(c);
    }
    return columns;
}

QString dayField(int day)
{
    return QStringLiteral("d%1").arg(day);
}

// Accepts 'd' or 'D' followed by digits that form 1 to 31. 'd7' gives 7 and 'D31' gives 31, while
// 'd32', 'd0', 'dx' and 'date' all give 0.
int dayOfField(const QString &field)
{
    if (field.size() < 2 || field.size() > 3 || field.at(0).toLower() != QLatin1Char('d'))
        return 0;
    bool ok = false;
    const int day = field.mid(1).toInt(&ok);
    return ok && day >= 1 && day <= 31 ? day : 0;
}

// A null value becomes an empty string, and any other value becomes its text with outer spaces
// trimmed.
QString valueText(const QVariant &value)
{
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

platform::CellLook totalsLook()
{
    platform::CellLook look;
    look.bold = true;
    look.background = QColor(225, 228, 255);
    return look;
}

// firstDay must be the first day of its month, because isWeekend counts day numbers from it.
MonthDays::MonthDays(const QDate &firstDay) : m_first(firstDay), m_length(firstDay.daysInMonth()) {}

bool MonthDays::isWeekend(int day) const
{
    if (day < 1 || isPastEnd(day))
        return false;
    // Day n is firstDay plus n − 1 days, and a dayOfWeek of 6 or 7 means Saturday or Sunday. If
    // the 1st is a Wednesday, day 4 is a Saturday.
    return m_first.addDays(day - 1).dayOfWeek() >= Qt::Saturday;
}

} // namespace timesheets
