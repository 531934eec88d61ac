/*
 * Builds the month and year combo boxes and turns their state into a month number (position + 1)
 * and a year, which comes from the item data rather than the text. The range constructor fills the
 * years once. The store constructor keeps a year query that reloadYears re-reads, and choose calls
 * reloadYears before applying a date. Both boxes emit changed only on `activated`, which fires on
 * a user's choice, so setMonth, setYear and choose never start a read by themselves.
 */
#include "ui/timesheets/month_selector.h"

#include "db/dataset.h"
#include "db/timesheet_store.h"

#include <QComboBox>

#include <algorithm>

namespace timesheets {

MonthSelector::MonthSelector(int firstYear, int lastYear, const QString &yearName, QObject *parent)
    : QObject(parent)
{
    build(yearName);
    for (int y = firstYear; y <= lastYear; ++y)
        m_year->addItem(QString::number(y), y);
    // If the range lacks the current year, setYear fails and the first year added stays chosen.
    setYear(QDate::currentDate().year());
}

MonthSelector::MonthSelector(db::TimesheetStore &store, const QString &yearName, QObject *parent)
    : QObject(parent)
{
    build(yearName);
    m_yearQuery = store.yearList(this);
    // Until reloadYears runs, the list holds only the current year, so year() already returns a
    // valid value.
    m_year->addItem(QString::number(QDate::currentDate().year()), QDate::currentDate().year());
    m_year->setCurrentIndex(0);
}

void MonthSelector::build(const QString &yearName)
{
    m_month = new QComboBox;
    m_month->setObjectName(QStringLiteral("ComboBox1"));
    m_month->addItems({QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
                       QStringLiteral("Апрель"), QStringLiteral("Май"), QStringLiteral("Июнь"),
                       QStringLiteral("Июль"), QStringLiteral("Август"), QStringLiteral("Сентябрь"),
                       QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),
                       QStringLiteral("Декабрь")});
    m_year = new QComboBox;
    m_year->setObjectName(yearName);
    connect(m_month, &QComboBox::activated, this, &MonthSelector::changed);
    connect(m_year, &QComboBox::activated, this, &MonthSelector::changed);
}

int MonthSelector::month() const
{
    return m_month->currentIndex() + 1;
}

int MonthSelector::year() const
{
    // The year comes from the item data, so the displayed text can change without affecting
    // year().
    return m_year->currentData().toInt();
}

QString MonthSelector::caption() const
{
    return m_month->currentText() + QLatin1Char(' ') + QString::number(year());
}

void MonthSelector::setMonth(int month)
{
    m_month->setCurrentIndex(month - 1);
}

bool MonthSelector::setYear(int year)
{
    const int index = m_year->findData(year);
    if (index < 0)
        return false;
    m_year->setCurrentIndex(index);
    return true;
}

void MonthSelector::choose(const QDate &date)
{
    // Years are reloaded first so that the date's year, if it is in the table, exists in the list
    // before setYear looks for it.
    reloadYears();
    setMonth(date.month());
    setYear(date.year());
}

void MonthSelector::reloadYears()
{
    if (!m_yearQuery)
        return;
    // The chosen year is saved before clear(), because clearing drops the current item.
    const int chosen = year();
    // The current year is seeded before the query's rows are added, so it is always present even
    // when the table has no row for it.
    QList<int> years{QDate::currentDate().year()};
    m_yearQuery->close();
    m_yearQuery->open();
    for (int r = 0; r < m_yearQuery->recordCount(); ++r)
        years << m_yearQuery->value(r, QStringLiteral("year")).toInt();
    m_yearQuery->close();
    // Sorting and then removing duplicates leaves one item per year. For example, the seeded
    // current year collapses with the same year read from the table.
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    m_year->clear();
    for (int y : years)
        m_year->addItem(QString::number(y), y);
    // If the earlier choice has vanished from the table, the seeded current year, which is always
    // in the list, is chosen instead.
    if (!setYear(chosen))
        setYear(QDate::currentDate().year());
}

} // namespace timesheets
