#pragma once

#include <QDate>
#include <QObject>

class QComboBox;
namespace db {
class Dataset;
class TimesheetStore;
} // namespace db

namespace timesheets {

// The month and year lists of the timesheet windows. Months "Январь" ...
// "Декабрь" (month = position + 1); years either a fixed range or the years
// present in the timesheet table, the current year always among them (a new
// year's first rebuild needs it before the table has a row of that year).
// The window lays out the two boxes; a choice by the user emits changed(),
// setting them from code does not.
class MonthSelector : public QObject
{
    Q_OBJECT

public:
    // Years first ... last in a list named `yearName`.
    MonthSelector(int firstYear, int lastYear, const QString &yearName, QObject *parent);
    // Years of the timesheet table, read by q_year, in a list named `yearName`.
    MonthSelector(db::TimesheetStore &store, const QString &yearName, QObject *parent);

    QComboBox *monthBox() const { return m_month; } // ComboBox1
    QComboBox *yearBox() const { return m_year; }   // ComboBox2 or cb_year

    int month() const; // 1 ... 12
    int year() const;  // the chosen year
    // The month's first day and the first day of the next month.
    QDate firstDay() const { return QDate(year(), month(), 1); }
    QDate nextMonth() const { return firstDay().addMonths(1); }
    // The month name as the list shows it, a space and the year.
    QString caption() const;

    void setMonth(int month);
    // False (and the choice kept) when the list has no such year.
    bool setYear(int year);
    // Reads the years of the timesheet table again, keeping the chosen year.
    void reloadYears();
    // An opener's choice: the years read again, then the month and year of
    // `date` (a year the list does not have keeps the earlier choice).
    void choose(const QDate &date);

signals:
    void changed();

private:
    void build(const QString &yearName);

    QComboBox *m_month = nullptr;
    QComboBox *m_year = nullptr;
    db::Dataset *m_yearQuery = nullptr;
};

} // namespace timesheets
