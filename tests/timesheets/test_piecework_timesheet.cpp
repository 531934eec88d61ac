// The piecework, utility-work, average-piece-rate and general timesheets: the
// four modes from the menu, their lines and pay figures, the month's totals,
// the rebuild of the hour-work rows and the export.
#include "db/database.h"
#include "support/export_capture.h"
#include "support/modal_driver.h"
#include "support/pages_sheet.h"
#include "support/pages_timesheets.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "support/window_lookup.h"
#include "support/xlsx_readback.h"
#include "timesheet_fixture.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/timesheets/piecework_timesheet_window.h"
#include "ui/widgets/data_grid.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Walks the menu bar one caption per level, searching the submenu of the previous match. At each
// level the last action with that exact text wins, because the inner loop never breaks. For
// {"Табель", "Общий табель"} it finds the top "Табель" action, then looks in that action's
// submenu. Any caption that is not found gives nullptr.
QAction *menuItem(QMenuBar *bar, const QStringList &path)
{
    QList<QAction *> actions = bar->actions();
    QAction *found = nullptr;
    for (const QString &text : path) {
        // Reset at each level so that a match from the level above is never returned for a caption
        // missing at this level.
        found = nullptr;
        for (QAction *a : actions) {
            if (a->text() == text)
                found = a;
        }
        if (!found)
            return nullptr;
        // An action without a submenu yields an empty list. A path that goes on past a leaf then
        // fails at the next caption with nullptr instead of dereferencing a null menu.
        actions = found->menu() ? found->menu()->actions() : QList<QAction *>{};
    }
    return found;
}

// The window in `mode` for the month of `date`, as the menu shows it for today.
void inMode(TestProgram &, PieceworkTimesheetWindow::Mode mode, const QDate &date,
            const std::function<void(const PieceworkTimesheetPage &)> &inWindow)
{
    // The TestProgram argument is unused. The window is looked up by object name and showForMode
    // runs it as a modal dialog. whileModal hands that dialog to the callback while it is up, and
    // the QVERIFY fails if no dialog showed.
    auto *timesheet = findWindow<PieceworkTimesheetWindow>("TForm27");
    QVERIFY(whileModal<QDialog>([timesheet, mode, date] { timesheet->showForMode(mode, date); },
                                [&](QDialog *d) { inWindow(PieceworkTimesheetPage(d)); }));
}

void addPerson(TestDatabase &db, int id, const QString &fio)
{
    // Both values are bound parameters, so names with Cyrillic letters go in as given.
    db.exec(QStringLiteral("insert into accounts_dep.person(id, fio) values(?, ?)"), {id, fio});
}

// "2024-03-04 w101 s1 100 12 2 8": a production record, date, worker, shift,
// price, quantity, rejects, hours.
void addRecord(TestDatabase &db, const QString &line)
{
    // Splits on single spaces, so a line must have exactly seven words. Otherwise the QCOMPARE
    // fails and returns before anything is written.
    const QStringList w = line.split(QLatin1Char(' '));
    QCOMPARE(w.size(), 7);
    TestDatabase::Record r;
    r.date = QDate::fromString(w.at(0), Qt::ISODate);
    // mid(1) drops the one-letter prefix, so "w101" gives worker 101 and "s2" gives shift 2.
    r.workerId = w.at(1).mid(1).toInt();
    r.shift = w.at(2).mid(1).toInt();
    // The price stays text so that a fraction such as "10.5" survives. Quantity, rejects and hours
    // go through toInt and must be whole numbers.
    r.cena = w.at(3);
    r.kolVo = w.at(4).toInt();
    r.brak = w.at(5).toInt();
    r.time = w.at(6).toInt();
    db.addRecord(r);
}

// "2024-03-04 w101 k7777 n0 g501 2 100": hour work, date, worker, kind, night
// flag, group ("g-": none), hours, price per hour.
void addHours(TestDatabase &db, const QString &line)
{
    const QStringList w = line.split(QLatin1Char(' '));
    QCOMPARE(w.size(), 7);
    const QDate date = QDate::fromString(w.at(0), Qt::ISODate);
    // "g-" binds a null QVariant, so the group column is NULL. "g501" binds 501.
    const QVariant group = w.at(4) == QLatin1String("g-") ? QVariant() : w.at(4).mid(1).toInt();
    // Month and year are taken from the date, so 2024-12-31 is stored under month 12 of 2024 and
    // 2025-01-01 under month 1 of 2025. The price is bound as text and cast to numeric in SQL, so
    // "12.5" keeps its fraction. Binding order is group, kind, worker, date, month, year, hours,
    // price, night flag.
    db.exec(
        QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, "
                       "i_year, cnt, price, i_night) values(?, ?, ?, ?, ?, ?, ?, ?::numeric, ?)"),
        {group, w.at(2).mid(1).toInt(), w.at(1).mid(1).toInt(), date, date.month(), date.year(),
         w.at(5).toInt(), w.at(6), w.at(3).mid(1).toInt()});
}

// March 2024 of three workers: production, hour work of both kinds by day
// and night, and the timesheet rows that go with them.
void addMarch(TestDatabase &db)
{
    // The three names are the ones every expected grid line and export row below starts with.
    addPerson(db, 101, QStringLiteral("Иванов И.И."));
    addPerson(db, 102, QStringLiteral("Петров П.П."));
    addPerson(db, 103, QStringLiteral("Сидоров С.С."));
    // The 2024-02-29 and 2024-04-01 records lie outside March and must not count. The 03-05 record
    // has price 0 and 0 hours, and worker 103 has price 50 for one piece with 0 hours. Those two
    // give the zero and the 0 pay-per-hour cases.
    for (const char *record : {"2024-03-04 w101 s1 100 12 2 8", "2024-03-05 w101 s2 0 5 0 0",
                               "2024-02-29 w101 s1 100 3 0 8", "2024-04-01 w101 s1 100 3 0 8",
                               "2024-03-06 w103 s3 50 1 0 0"})
        addRecord(db, QString::fromUtf8(record));
    // The 2024-03-11 line has 0 hours, so it adds 0 pay. The April line is outside March.
    for (const char *hours :
         {"2024-03-04 w101 k7777 n0 g501 2 100", "2024-03-07 w101 k7777 n1 g501 4 150",
          "2024-03-11 w102 k7777 n0 g- 0 100", "2024-03-12 w102 k7778 n0 g501 8 125",
          "2024-04-01 w102 k7777 n0 g501 5 100"})
        addHours(db, QString::fromUtf8(hours));
    // Each March row mirrors a record or hour line above, for example "row w101 s1 t0 n0 g-
    // 3.2024: 4=8" for the 8-hour shift-1 record of 2024-03-04. The April row lies outside the
    // month.
    addFixture(db,
               {"row w101 s1 t0 n0 g- 3.2024: 4=8", "row w101 s2 t0 n0 g- 3.2024: 5=0",
                "row w103 s3 t0 n0 g- 3.2024: 6=0", "row w101 s1 t0 n0 g- 4.2024: 1=8",
                "row w101 s0 t7777 n0 g501 3.2024: 4=2", "row w101 s0 t7777 n1 g501 3.2024: 7=4",
                "row w102 s0 t7777 n0 g- 3.2024: 11=0", "row w102 s0 t7778 n0 g501 3.2024: 12=8"});
}

// Each line of the grid as shown: name, night flag (when shown), the days
// with a value, then pay, hours and pay per hour (when shown).
QStringList gridLines(const widgets::DataGrid *grid)
{
    // Night flag and pay per hour are added only when their columns are shown, so a line's shape
    // depends on the mode.
    QStringList lines;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QString line = grid->cellText(row, QStringLiteral("fio"));
        if (grid->isColumnShown(QStringLiteral("s_night")))
            line += QLatin1Char(' ') + grid->cellText(row, QStringLiteral("s_night"));
        for (int d = 1; d <= 31; ++d) {
            const QString hours = grid->cellText(row, QStringLiteral("d%1").arg(d));
            // Only days with text are listed, so a day holding 0 still shows as "5=0" while an
            // empty day is left out.
            if (!hours.isEmpty())
                line += QStringLiteral(" %1=%2").arg(d).arg(hours);
        }
        // Pay comes before hours here. For an empty pay and hours with per hour 0 the text becomes
        // " |   0".
        line += QStringLiteral(" | ") + grid->cellText(row, QStringLiteral("f_price")) +
                QLatin1Char(' ') + grid->cellText(row, QStringLiteral("i_time"));
        if (grid->isColumnShown(QStringLiteral("average_price")))
            line += QLatin1Char(' ') + grid->cellText(row, QStringLiteral("average_price"));
        lines << line;
    }
    // Sorted so that the expected lists do not depend on the order the grid shows its rows in.
    lines.sort();
    return lines;
}

// "Ср. сдел.:", "Хоз. работы:", "Сделка:", "Итого:" as shown.
QStringList footer(const PieceworkTimesheetPage &w)
{
    // The order matches the expected totals in the data tables: average piece rate, utility work,
    // production, all.
    return {w.averagePieceRatePay()->text(), w.utilityWorkPay()->text(), w.productionPay()->text(),
            w.allPay()->text()};
}

void pick(QComboBox *box, const QString &text)
{
    // findText searches the shown item texts; a missing text fails the test and names the text.
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    // setCurrentIndex emits currentIndexChanged but not activated, since Qt sends activated only
    // for user choices. The signal is emitted by hand so the window reacts as it would to a pick
    // from the list.
    emit box->activated(index);
}

int columnOf(const widgets::DataGrid *grid, const QString &field)
{
    // Returns the model column of the field, or -1 when no column has that field.
    const auto &columns = grid->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field == field)
            return i;
    }
    return -1;
}

// Records every progress-bar value together with the bar's maximum at that moment. It also notes
// whether the bar was visible at each change.
struct ProgressWatch
{
    explicit ProgressWatch(QProgressBar *bar)
    {
        // The bar is the connection's context, so the lambda stops running if the bar is destroyed
        // first.
        connection = QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, bar](int v) {
            steps.append({v, bar->maximum()});
            // Stays true only if the bar was visible at every change. It is also true when no
            // change happened, which is why the step count is checked on its own.
            alwaysVisible = alwaysVisible && bar->isVisible();
        });
    }
    // The lambda captures this, so the connection has to go before the watch does.
    ~ProgressWatch() { QObject::disconnect(connection); }

    QMetaObject::Connection connection;
    QList<QPair<int, int>> steps;
    bool alwaysVisible = true;
};

} // namespace

class PieceworkTimesheetTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test function.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void eachModeFromTheMenu_data()
    {
        // Each row gives a menu path, the mode number that path must match, the expected caption
        // and dataset name, and whether the night and per-hour columns show.
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<bool>("night");
        QTest::addColumn<bool>("perHour");
        const QString ts = QStringLiteral("Табель");
        QTest::newRow("piecework") << QStringList{ts, "Табель сделка"} << 9 << "Табель сделка (27)"
                                   << "H_Tabel0" << false << true;
        QTest::newRow("utility work")
            << QStringList{ts, "Табель хоз. работ", "По людям"} << 14 << "Табель хоз. работы (27)"
            << "H_Tabel7777" << true << true;
        QTest::newRow("average piece rate") << QStringList{ts, "Табель ср. сдельная", "По людям"}
                                            << 15 << "Табель ср. сдельная (27)"
                                            << "H_Tabel7778" << true << true;
        QTest::newRow("general") << QStringList{ts, "Общий табель"} << 17 << "Общий табель (27)"
                                 << "H_Tabel_all" << false << false;
    }
    void eachModeFromTheMenu()
    {
        QFETCH(QStringList, path);
        QFETCH(int, tag);
        QFETCH(QString, caption);
        QFETCH(QString, dataset);
        QFETCH(bool, night);
        QFETCH(bool, perHour);
        TestProgram t;
        // The table has rows of 2019 only: the current year is offered too.
        t.db.exec(
            QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena) "
                           "values(1, 1, 2019, 1)"));
        // The window is taken from the program before the menu opens its modal copy, so its state
        // can be checked after the dialog closes.
        t.activateSheet();
        auto *window = findWindow<PieceworkTimesheetWindow>("TForm27");
        const PieceworkTimesheetPage page(window);
        // A path that does not resolve fails here rather than inside the modal callback.
        QAction *item = menuItem(SheetPage().menuBar(), path);
        QVERIFY(item);
        const QDate today = QDate::currentDate();
        const bool shown = whileModal<QDialog>(
            [item] { item->trigger(); },
            [&](QDialog *d) {
                const PieceworkTimesheetPage w(d);
                QCOMPARE(w.window->windowTitle(), caption);
                QVERIFY(w.lines());
                QCOMPARE(w.lines()->objectName(), dataset);
                QVERIFY(w.lines()->isOpen());
                QCOMPARE(w.grid()->isColumnShown(QStringLiteral("s_night")), night);
                QCOMPARE(w.grid()->isColumnShown(QStringLiteral("average_price")), perHour);
                // The month box lists the months in calendar order from January, so index + 1 is
                // the month number.
                QCOMPARE(w.monthBox()->currentIndex() + 1, today.month());
                QStringList years;
                for (int i = 0; i < w.yearBox()->count(); ++i)
                    years << w.yearBox()->itemText(i);
                // The only table row is from 2019, and the current year is appended after the
                // years found.
                QCOMPARE(years, (QStringList{"2019", QString::number(today.year())}));
                QCOMPARE(w.yearBox()->currentText(), QString::number(today.year()));
                // Only the month's own day columns show.
                QCOMPARE(w.grid()->isColumnShown(QStringLiteral("d31")), today.daysInMonth() == 31);
                // The text is changed inside the dialog so that the check after closing proves the
                // window puts back plain "Excel".
                w.exportButton()->setText(QStringLiteral("Excel (2 из 2)"));
            });
        QVERIFY(shown);
        // Closing the dialog leaves both the mode's dataset and the year query closed.
        QVERIFY(!datasetOf(window, dataset.toLatin1().constData())->isOpen());
        QVERIFY(!datasetOf(window, "q_year")->isOpen());
        // After closing, the window's own grid has both optional columns shown again, whichever
        // mode hid them.
        QVERIFY(page.grid()->isColumnShown(QStringLiteral("s_night")));
        QVERIFY(page.grid()->isColumnShown(QStringLiteral("average_price")));
        QCOMPARE(page.exportButton()->text(), QStringLiteral("Excel"));
        // The menu's item is the mode `tag`: shown directly, it looks the same.
        QVERIFY(whileModal<QDialog>(
            [&] { window->showForMode(PieceworkTimesheetWindow::Mode(tag), today); },
            [&](QDialog *d) {
                const PieceworkTimesheetPage w(d);
                QCOMPARE(w.window->windowTitle(), caption);
                QCOMPARE(w.lines()->objectName(), dataset);
            }));
        // No message box appeared during either opening.
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void linesOfEachMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("lines");
        // Worked through: Иванов has (12 − 2) × 100 = 1000 on 8 hours, giving 125.00 per hour,
        // plus 0 for his price-0 shift. Сидоров has 50 × 1 = 50 on 0 hours, and per hour shows 0
        // instead of a division.
        QTest::newRow("piecework: shift rows summed, pay per hour 125.00 and 0")
            << int(PieceworkTimesheetWindow::Mode::Piecework)
            << QStringList{"Иванов И.И. 4=8 5=0 | 1000.00 8 125.00",
                           "Сидоров С.С. 6=0 | 50.00 0 0"};
        // 2 h × 100 = 200 by day and 4 h × 150 = 600 by night. Петров's 0 hours at 100 give 0.00.
        QTest::newRow("utility work: day and night lines")
            << int(PieceworkTimesheetWindow::Mode::UtilityWork)
            << QStringList{"Иванов И.И. дн. 4=2 | 200.00 2 100.00",
                           "Иванов И.И. ноч. 7=4 | 600.00 4 150.00",
                           "Петров П.П. дн. 11=0 | 0.00 0 0"};
        // Only the 2024-03-12 hour line of the second kind counts: 8 h × 125 = 1000.
        QTest::newRow("average piece rate")
            << int(PieceworkTimesheetWindow::Mode::AveragePieceRate)
            << QStringList{"Петров П.П. дн. 12=8 | 1000.00 8 125.00"};
        // Иванов gets 1000 + 200 + 600 = 1800 and 8 + 2 + 4 = 14 hours. Day 4 adds the 8
        // production hours and 2 hour-work hours into 10. The general grid has no per-hour column.
        QTest::newRow("general: production and hour work added, a missing part 0")
            << int(PieceworkTimesheetWindow::Mode::General)
            << QStringList{"Иванов И.И. 4=10 5=0 7=4 | 1800.00 14",
                           "Петров П.П. 11=0 12=8 | 1000.00 8", "Сидоров С.С. 6=0 | 50.00 0"};
    }
    void linesOfEachMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, lines);
        TestProgram t;
        addMarch(t.db);
        t.activateSheet();
        inMode(t, PieceworkTimesheetWindow::Mode(mode), QDate(2024, 3, 20),
               [&lines](const PieceworkTimesheetPage &w) {
                   // All checks run while the dialog is up, before whileModal returns.
                   QCOMPARE(gridLines(w.grid()), lines);
                   // The month's totals are the same in every mode.
                   QCOMPARE(footer(w), (QStringList{"1000.00", "800.00", "1050.00", "2850.00"}));
               });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void monthTotals_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("hours");
        QTest::addColumn<QStringList>("totals"); // Ср. сдел., Хоз. работы, Сделка, Итого
        // (12 − 2) × 100 = 1000 production, 2 × 100 = 200 utility work and 8 × 125 = 1000 average
        // piece rate, so 2200 in all.
        QTest::newRow("every part") << 3 << QStringList{"2024-03-04 w101 s1 100 12 2 8"}
                                    << QStringList{"2024-03-04 w101 k7777 n0 g501 2 100",
                                                   "2024-03-05 w101 k7778 n1 g- 8 125"}
                                    << QStringList{"1000.00", "200.00", "1000.00", "2200.00"};
        // The other two records add 0 × 5 and 10 × 0. Parts with no rows show empty text, not
        // 0.00.
        QTest::newRow("piecework without hour work: the total is the piecework")
            << 3
            << QStringList{"2024-03-04 w101 s1 100 12 2 8", "2024-03-05 w101 s1 0 5 0 8",
                           "2024-03-06 w101 s1 10 0 0 8"}
            << QStringList{} << QStringList{"", "", "1000.00", "1000.00"};
        // 3 × 12.5 = 37.50. The lines with 0 hours and with price 0 add nothing.
        QTest::newRow("hour work without piecework")
            << 3 << QStringList{}
            << QStringList{"2024-03-04 w101 k7777 n0 g501 3 12.5",
                           "2024-03-05 w101 k7777 n0 g501 0 100",
                           "2024-03-06 w101 k7777 n0 g501 4 0"}
            << QStringList{"", "37.50", "", "37.50"};
        // Every record and hour line falls just outside March, so all four labels stay empty.
        QTest::newRow("nothing in the month")
            << 3 << QStringList{"2024-02-29 w101 s1 100 1 0 8", "2024-04-01 w101 s1 100 1 0 8"}
            << QStringList{"2024-04-01 w101 k7777 n0 g501 3 10"} << QStringList{"", "", "", ""};
        // Only December counts: 10.5 + 20 = 30.50 production and 1 × 5 = 5 average piece rate,
        // total 35.50. The 2024-11-30 and 2025-01-01 lines are left out.
        QTest::newRow("December up to the new year")
            << 12
            << QStringList{"2024-11-30 w101 s1 100 1 0 8", "2024-12-01 w101 s1 10.5 1 0 8",
                           "2024-12-31 w101 s2 20 1 0 8", "2025-01-01 w101 s1 1000 1 0 8"}
            << QStringList{"2024-12-31 w101 k7778 n0 g- 1 5", "2025-01-01 w101 k7778 n0 g- 1 7"}
            << QStringList{"5.00", "", "30.50", "35.50"};
    }
    void monthTotals()
    {
        QFETCH(int, month);
        QFETCH(QStringList, records);
        QFETCH(QStringList, hours);
        QFETCH(QStringList, totals);
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        // A single January 2024 row for the worker. It is not among the months the cases test.
        addFixture(t.db, {"row w101 s1 t0 n0 g- 1.2024: 1=8"});
        for (const QString &r : records)
            addRecord(t.db, r);
        for (const QString &h : hours)
            addHours(t.db, h);
        t.activateSheet();
        // The mode is fixed to piecework because the totals in the footer are the same in every
        // mode.
        inMode(t, PieceworkTimesheetWindow::Mode::Piecework, QDate(2024, month, 1),
               [&totals](const PieceworkTimesheetPage &w) { QCOMPARE(footer(w), totals); });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void monthShowsItsDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<QList<int>>("weekend");
        // February 2023 begins on a Wednesday, so its first Saturday and Sunday are the 4th and
        // 5th.
        QTest::newRow("February 2023")
            << 2023 << 2 << 28 << QList<int>{4, 5, 11, 12, 18, 19, 25, 26};
        // February 2024 begins on a Thursday, so the 3rd and 4th are its first weekend. The month
        // has 29 days.
        QTest::newRow("February 2024, leap")
            << 2024 << 2 << 29 << QList<int>{3, 4, 10, 11, 17, 18, 24, 25};
        QTest::newRow("April 2024") << 2024 << 4 << 30 << QList<int>{6, 7, 13, 14, 20, 21, 27, 28};
        // December 2024 begins on a Sunday, so the 1st is red as well, making nine weekend days.
        QTest::newRow("December 2024")
            << 2024 << 12 << 31 << QList<int>{1, 7, 8, 14, 15, 21, 22, 28, 29};
    }
    void monthShowsItsDays()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QFETCH(QList<int>, weekend);
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        // One row for the month under test and one for March 2024, the month the window opens on.
        // Picking a month must swap the first row for the second.
        t.db.exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, smena, month, year, d1) "
                                 "values(101, 1, ?, ?, 8), (101, 1, 3, 2024, 8)"),
                  {month, year});
        t.activateSheet();
        inMode(t, PieceworkTimesheetWindow::Mode::General, QDate(2024, 3, 1),
               [&](const PieceworkTimesheetPage &w) {
                   const QColor red(255, 0, 0);
                   // Year before month, so the month pick reads the chosen year.
                   pick(w.yearBox(), QString::number(year));
                   // The month item is taken from the box by index instead of by name.
                   pick(w.monthBox(), w.monthBox()->itemText(month - 1));
                   // No records or hours stand behind the row, so pay and hours read "0" without
                   // decimals.
                   QCOMPARE(gridLines(w.grid()), QStringList{"Иванов И.И. 1=8 | 0 0"});
                   for (int d = 1; d <= 31; ++d) {
                       const QString field = QStringLiteral("d%1").arg(d);
                       const int c = columnOf(w.grid(), field);
                       const QString where = QStringLiteral("day %1").arg(d);
                       // Days past the month's length are hidden, for example day 29 of February
                       // 2023.
                       QVERIFY2(w.grid()->isColumnShown(field) == (d <= days), qPrintable(where));
                       // Weekend days are marked red both in the header and in the row's cell.
                       // Other days, hidden ones included, have no foreground role at all.
                       const QVariant title =
                           w.grid()->model()->headerData(c, Qt::Horizontal, Qt::ForegroundRole);
                       const QVariant text =
                           w.grid()->model()->index(0, c).data(Qt::ForegroundRole);
                       if (weekend.contains(d)) {
                           QVERIFY2(title.value<QBrush>().color() == red, qPrintable(where));
                           QVERIFY2(text.value<QBrush>().color() == red, qPrintable(where));
                       } else {
                           QVERIFY2(!title.isValid() && !text.isValid(), qPrintable(where));
                       }
                   }
                   // Back to a month of 31 days: every day shows again.
                   pick(w.yearBox(), QStringLiteral("2024"));
                   // March 2024 has 31 days, so this proves the columns hidden for a shorter month
                   // come back.
                   pick(w.monthBox(), QStringLiteral("Март"));
                   for (int d = 1; d <= 31; ++d)
                       QVERIFY(w.grid()->isColumnShown(QStringLiteral("d%1").arg(d)));
               });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // Every column reads whole, the night flag and the pay per hour last of
    // all, in every mode whichever was opened before: widths kept from the
    // first mode pushed "Час (р.)" past the grid's edge.
    void modeColumnsReadWhole_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("general, then piecework") << int(PieceworkTimesheetWindow::Mode::General)
                                                 << int(PieceworkTimesheetWindow::Mode::Piecework);
        QTest::newRow("piecework, then utility work")
            << int(PieceworkTimesheetWindow::Mode::Piecework)
            << int(PieceworkTimesheetWindow::Mode::UtilityWork);
        QTest::newRow("general, then average rate")
            << int(PieceworkTimesheetWindow::Mode::General)
            << int(PieceworkTimesheetWindow::Mode::AveragePieceRate);
    }
    void modeColumnsReadWhole()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        TestProgram t;
        addMarch(t.db);
        t.activateSheet();
        // The first opening only sets up the widths left behind; its callback checks nothing.
        inMode(t, PieceworkTimesheetWindow::Mode(first), QDate(2024, 3, 20),
               [](const PieceworkTimesheetPage &) {});
        inMode(t, PieceworkTimesheetWindow::Mode(second), QDate(2024, 3, 20),
               [](const PieceworkTimesheetPage &w) {
                   widgets::DataGrid *grid = w.grid();
                   // QTableView makes sizeHintForColumn protected. Calling it through the
                   // QAbstractItemView pointer reaches the public base declaration, which still
                   // dispatches to the table's override.
                   QAbstractItemView *view = grid;
                   // The header's total length must fit in the viewport, so no column runs past
                   // the visible edge.
                   QVERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
                   for (int c = 0; c < grid->model()->columnCount(); ++c) {
                       if (grid->isColumnHidden(c))
                           continue;
                       // A column is whole when it is at least as wide as both its content and its
                       // header text need.
                       const int needed = std::max(view->sizeHintForColumn(c),
                                                   grid->horizontalHeader()->sectionSizeHint(c));
                       QVERIFY2(grid->columnWidth(c) >= needed,
                                qPrintable(grid->columns().at(c).field));
                   }
               });
    }

    void rebuildReplacesTheMonthsHourWorkRows()
    {
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        addPerson(t.db, 102, QStringLiteral("Петров П.П."));
        // The "hours" lines carry no price. The stale row is Петров's March row of the first kind,
        // which has no hour work behind it.
        addFixture(
            t.db, {"hours 2024-03-04 w101 k7777 n0 g501 4", "hours 2024-03-04 w101 k7777 n1 g501 3",
                   // Without a group: a row without a group.
                   "hours 2024-03-05 w101 k7777 n0 g- 5", "hours 2024-03-06 w102 k7778 n0 g502 8",
                   "hours 2024-04-01 w101 k7777 n0 g501 9",
                   // A stale row goes; shift rows and other months stay.
                   "row w102 s0 t7777 n0 g501 3.2024: 1=5", "row w101 s1 t0 n0 g- 3.2024: 4=8",
                   "row w101 s0 t7777 n0 g501 2.2024: 3=3"});
        t.activateSheet();
        inMode(
            t, PieceworkTimesheetWindow::Mode::UtilityWork, QDate(2024, 3, 1),
            [&t](const PieceworkTimesheetPage &w) {
                // No hour work of the month behind the row: no hours and no pay.
                QCOMPARE(gridLines(w.grid()), QStringList{"Петров П.П. дн. 1=5 |   0"});
                // Set up before the click so that every value the rebuild sets is recorded.
                ProgressWatch progress(w.progress());
                w.rebuildButton()->click();
                QVERIFY(t.messages.boxes.isEmpty());
                // At least three progress values, all while visible, ending at the maximum. The
                // bar is hidden once the rebuild finishes.
                QVERIFY(progress.steps.size() >= 3);
                QVERIFY(progress.alwaysVisible);
                QCOMPARE(progress.steps.last().first, progress.steps.last().second);
                QVERIFY(!w.progress()->isVisible());
                // After the rebuild the stale row is gone and the groupless hour line became a row
                // with no group. The day and night lines of 2024-03-04 became separate rows. The
                // February row, the shift row and Петров's row of the other kind stay, and April's
                // hours write no row.
                QCOMPARE(
                    timesheetLines(t.db),
                    (QStringList{
                        "w101 s0 t7777 n0 g- 3.2024: 5=5", "w101 s0 t7777 n0 g501 2.2024: 3=3",
                        "w101 s0 t7777 n0 g501 3.2024: 4=4", "w101 s0 t7777 n1 g501 3.2024: 4=3",
                        "w101 s1 t0 n0 g- 3.2024: 4=8", "w102 s0 t7778 n0 g502 3.2024: 6=8"}));
                // Hours without a price: pay and pay per hour 0.00.
                QCOMPARE(gridLines(w.grid()), (QStringList{"Иванов И.И. дн. 4=4 5=5 | 0.00 9 0.00",
                                                           "Иванов И.И. ноч. 4=3 | 0.00 3 0.00"}));

                // A row written elsewhere shows after "Обновить".
                t.db.exec(
                    QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, "
                                   "i_type, i_night, d9) values(102, 3, 2024, 7777, 1, 2)"));
                // The grid does not pick up the new row by itself; it keeps its two lines until
                // the refresh.
                QCOMPARE(w.grid()->model()->rowCount(), 2);
                w.refreshButton()->click();
                // The inserted row has no hour work behind it, so its pay and hours stay empty.
                QCOMPARE(gridLines(w.grid()), (QStringList{"Иванов И.И. дн. 4=4 5=5 | 0.00 9 0.00",
                                                           "Иванов И.И. ноч. 4=3 | 0.00 3 0.00",
                                                           "Петров П.П. ноч. 9=2 |   0"}));
            });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void failedRebuildChangesNothing()
    {
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        addFixture(
            t.db, {"hours 2024-03-04 w101 k7778 n0 g501 4", "row w101 s0 t7778 n0 g501 3.2024: 1=5",
                   "row w101 s1 t0 n0 g- 3.2024: 4=8"});
        // The trigger makes every insert into the timesheet table fail, so the rebuild cannot
        // write its rows.
        t.db.exec(
            QStringLiteral("create function accounts_dep.refuse_row() returns trigger "
                           "language plpgsql as $$ begin raise exception 'timesheet refused'; "
                           "end $$"));
        t.db.exec(
            QStringLiteral("create trigger refuse_row before insert on accounts_dep.h_tabel "
                           "for each row execute function accounts_dep.refuse_row()"));
        // Taken after the trigger exists, so only the rebuild could change it.
        const QStringList before = timesheetLines(t.db);
        t.activateSheet();
        inMode(t, PieceworkTimesheetWindow::Mode::AveragePieceRate, QDate(2024, 3, 1),
               [&t, &before](const PieceworkTimesheetPage &w) {
                   w.rebuildButton()->click();
                   // Exactly one message box, carrying the database's exception text. The failure
                   // message lists every message shown.
                   QCOMPARE(t.messages.boxes.size(), 1);
                   QVERIFY2(
                       t.messages.boxes.first().text.contains(QStringLiteral("timesheet refused")),
                       qPrintable(t.messages.lines().join(QLatin1Char('\n'))));
                   // The rows stand as before, including the stale one the rebuild would have
                   // removed.
                   QCOMPARE(timesheetLines(t.db), before);
                   QVERIFY(!w.progress()->isVisible());
                   // The hours and pay come from the month's hour work (4 h, no price), while the
                   // days come from the row.
                   QCOMPARE(gridLines(w.grid()), QStringList{"Иванов И.И. дн. 1=5 | 0.00 4 0.00"});
               });
        // The count is checked again after the dialog closes, so closing adds no further message.
        QCOMPARE(t.messages.boxes.size(), 1);
    }

    void exportWritesThirtySixColumns_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rows"); // cells 1..36 of each line, by "|"
        // Builds the 36 cells of one sheet line joined by "|": name, night flag, days 1 to 31,
        // then hours, pay and pay per hour. Here hours come before pay, the reverse of the grid
        // lines.
        const auto row = [](const QString &name, const QString &night,
                            const QMap<int, QString> &days, const QString &hours,
                            const QString &pay, const QString &perHour) {
            QStringList cells{name, night};
            for (int d = 1; d <= 31; ++d)
                cells << days.value(d);
            cells << hours << pay << perHour;
            return cells.join(QLatin1Char('|'));
        };
        // Numbers are written without the grid's two decimals, so 1000.00 reads "1000".
        QTest::newRow("piecework: column 2 empty")
            << int(PieceworkTimesheetWindow::Mode::Piecework)
            << QStringList{row("Иванов И.И.", "", {{4, "8"}, {5, "0"}}, "8", "1000", "125"),
                           row("Сидоров С.С.", "", {{6, "0"}}, "0", "50", "0")};
        QTest::newRow("utility work: the night flag in column 2")
            << int(PieceworkTimesheetWindow::Mode::UtilityWork)
            << QStringList{row("Иванов И.И.", "дн.", {{4, "2"}}, "2", "200", "100"),
                           row("Иванов И.И.", "ноч.", {{7, "4"}}, "4", "600", "150"),
                           row("Петров П.П.", "дн.", {{11, "0"}}, "0", "0", "0")};
        // The general mode has no per-hour figure, so the 36th cell is empty.
        QTest::newRow("general: column 36 empty too")
            << int(PieceworkTimesheetWindow::Mode::General)
            << QStringList{
                   row("Иванов И.И.", "", {{4, "10"}, {5, "0"}, {7, "4"}}, "14", "1800", ""),
                   row("Петров П.П.", "", {{11, "0"}, {12, "8"}}, "8", "1000", ""),
                   row("Сидоров С.С.", "", {{6, "0"}}, "0", "50", "")};
    }
    void exportWritesThirtySixColumns()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, rows);
        TestProgram t;
        // Created before the program's work starts so it catches the workbook the export opens.
        ExportCapture capture;
        addMarch(t.db);
        t.activateSheet();
        inMode(t, PieceworkTimesheetWindow::Mode(mode), QDate(2024, 3, 1),
               [&](const PieceworkTimesheetPage &w) {
                   // Record numbers start at 1, so record 2 is the grid's row 1, as checked below.
                   w.lines()->setRecNo(2);
                   w.exportButton()->click();
                   // While the dialog is up, the button shows the count of lines written out of
                   // the total, e.g. "Excel (3 из 3)" for three lines.
                   QCOMPARE(w.exportButton()->text(),
                            QStringLiteral("Excel (%1 из %1)").arg(rows.size()));
                   // The user's line stays current.
                   QCOMPARE(w.lines()->recNo(), 2);
                   QCOMPARE(w.grid()->currentIndex().row(), 1);
               });
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(capture.opened.size(), 1);
        // Once the dialog is closed, the window's own button reads plain "Excel" again.
        QCOMPARE(PieceworkTimesheetPage(findWindow("TForm27")).exportButton()->text(),
                 QStringLiteral("Excel"));

        XlsxReadback sheet;
        // An empty string means the workbook loaded without error.
        QCOMPARE(sheet.load(capture.lastWorkbook()), QString());
        // cell() takes the column first, then the row. The title "Март 2024" sits bold in A1.
        QCOMPARE(sheet.cell(1, 1).value, QStringLiteral("Март 2024"));
        QVERIFY(sheet.cell(1, 1).bold);
        QStringList header;
        // Row 2 holds the header over all 36 columns.
        for (int c = 1; c <= 36; ++c)
            header << sheet.cell(c, 2).value;
        QStringList expectedHeader{"Фамилия И.О.", ""};
        for (int d = 1; d <= 31; ++d)
            expectedHeader << QString::number(d);
        // Hours come before pay here as well. The general mode leaves the 36th header empty.
        expectedHeader << "Итого (ч.)"
                       << "Итого (р.)"
                       << (PieceworkTimesheetWindow::Mode(mode) ==
                                   PieceworkTimesheetWindow::Mode::General
                               ? ""
                               : "Час (р.)");
        QCOMPARE(header, expectedHeader);
        // The day headers are written as bold numbers, not text.
        QVERIFY(sheet.cell(3, 2).isNumber && sheet.cell(3, 2).bold);
        QCOMPARE(sheet.cell(34, 2).numberFormat, 49); // text

        QStringList lines;
        // Data starts in row 3, one line per expected row.
        for (int r = 3; r < 3 + rows.size(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 36; ++c)
                cells << sheet.cell(c, r).value;
            lines << cells.join(QLatin1Char('|'));
        }
        // Sorted because the export order is not what is compared, only the set of lines.
        lines.sort();
        QCOMPARE(lines, rows);
        // Nothing follows the last data row in column 1.
        QVERIFY(!sheet.hasCell(1, 3 + rows.size()));
        // Names are written as plain, non-bold text and the pay as a plain number.
        QCOMPARE(sheet.cell(1, 3).numberFormat, 49);
        QVERIFY(!sheet.cell(1, 3).bold);
        QVERIFY(sheet.cell(35, 3).isNumber && !sheet.cell(35, 3).bold);
        // Column 3 is day 1, which no expected row has, so this holds whatever order the lines
        // were written in.
        QVERIFY(!sheet.hasCell(3, 3)); // an empty day writes nothing
    }
};

TABEL_TEST(PieceworkTimesheetTest)
#include "test_piecework_timesheet.moc"
