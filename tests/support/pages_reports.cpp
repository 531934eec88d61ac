/*
 * Page objects for the reports and login windows. Each constructor finds its window once by object
 * name and keeps the pointer, and each accessor finds a control under it by name on every call.
 * Children that are not widgets, the export dataset and the timer, are found the same way.
 */
#include "support/pages_reports.h"

#include "app/login_window.h"
#include "db/dataset.h"
#include "support/window_lookup.h"
#include "ui/reports/reports_window.h"
#include "ui/widgets/radio_group.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

ReportsPage::ReportsPage() : window(findWindow<ReportsWindow>("TForm18")) {}

widgets::RadioGroup *ReportsPage::productKind() const
{
    return findControl<widgets::RadioGroup>(window, "RadioGroup1");
}

QDateEdit *ReportsPage::from() const
{
    return findControl<QDateEdit>(window, "DTPicker1");
}

QDateEdit *ReportsPage::to() const
{
    return findControl<QDateEdit>(window, "DTPicker2");
}

QPushButton *ReportsPage::workers() const
{
    return findControl<QPushButton>(window, "Button4");
}

QPushButton *ReportsPage::products() const
{
    return findControl<QPushButton>(window, "Button2");
}

QPushButton *ReportsPage::workerDetail() const
{
    return findControl<QPushButton>(window, "Button1");
}

QPushButton *ReportsPage::productDetail() const
{
    return findControl<QPushButton>(window, "Button3");
}

QPushButton *ReportsPage::excel() const
{
    return findControl<QPushButton>(window, "Button6");
}

QPushButton *ReportsPage::exit() const
{
    return findControl<QPushButton>(window, "Button5");
}

db::Dataset *ReportsPage::productExport() const
{
    return findControl<db::Dataset>(window, "XLS_Rep");
}

void ReportsPage::setPeriod(const QDate &from, const QDate &to) const
{
    // QDateEdit emits dateChanged on each setDate that changes the date, so between these two
    // lines a listener sees the new start with the old end. For example, moving from 1–31 Jan to
    // 1–28 Feb passes through 1 Feb–31 Jan.
    this->from()->setDate(from);
    this->to()->setDate(to);
}

LoginPage::LoginPage() : window(findWindow<LoginWindow>("TForm23")) {}

QLineEdit *LoginPage::code() const
{
    return findControl<QLineEdit>(window, "Edit1");
}

QPushButton *LoginPage::enter() const
{
    return findControl<QPushButton>(window, "Button1");
}

QPushButton *LoginPage::cancel() const
{
    return findControl<QPushButton>(window, "Button2");
}

QTimer *LoginPage::exitTimer() const
{
    return findControl<QTimer>(window, "Timer1");
}
