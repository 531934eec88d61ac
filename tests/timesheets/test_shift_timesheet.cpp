// The shift-time timesheet as the user works it: opened from the sheet's
// menu, month by month, rebuilt, exported and printed.
#include "db/advisory_locks.h"
#include "db/database.h"
#include "report/report_preview.h"
#include "report/shift_timesheet_report.h"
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
#include "ui/timesheets/shift_timesheet_window.h"
#include "ui/widgets/data_grid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The menu item at a path such as {"Табель", "Табель по сменам"}.
QAction *menuItem(QMenuBar *bar, const QStringList &path)
{
    // Walks the path one level at a time. Each step searches only the actions of the menu found at
    // the step before, starting from the bar's top-level actions.
    QList<QAction *> actions = bar->actions();
    QAction *found = nullptr;
    for (const QString &text : path) {
        found = nullptr;
        for (QAction *a : actions) {
            // When several actions share a text the last one wins, because the loop keeps
            // overwriting found instead of stopping at the first match.
            if (a->text() == text)
                found = a;
        }
        // A missing step returns null at once, so the caller's QVERIFY fails instead of triggering
        // some other item.
        if (!found)
            return nullptr;
        // A found action without a submenu leaves an empty list, so any later path element finds
        // nothing and the result is null. For {"Табель", "Табель по сменам"} the second search
        // runs over the "Табель" menu's actions and returns the leaf action.
        actions = found->menu() ? found->menu()->actions() : QList<QAction *>{};
    }
    return found;
}

// Opens the timesheet from the sheet's menu with the sheet showing `date`.
void fromMenu(TestProgram &t, const QDate &date,
              const std::function<void(const ShiftTimesheetPage &)> &inWindow)
{
    // The sheet's date is set before the trigger so the window that opens sees the sheet already
    // on that date. The tests check that its month and year boxes follow it.
    QAction *item = menuItem(SheetPage().menuBar(), {"Табель", "Табель по сменам"});
    QVERIFY(item);
    SheetPage().date()->setDate(date);
    // whileModal runs the trigger and hands each QDialog shown modally to inWindow, wrapped as a
    // page. A false result fails the test here.
    QVERIFY(whileModal<QDialog>([item] { item->trigger(); },
                                [&](QDialog *d) { inWindow(ShiftTimesheetPage(d)); }));
}

// A worker with a fixed id, as the fixture lines name them ("w101").
void addPerson(TestDatabase &db, int id, const QString &fio)
{
    // Inserts straight into the person table with an explicit id, so fixture lines and raw inserts
    // can name the worker by that id.
    db.exec(QStringLiteral("insert into accounts_dep.person(id, fio) values(?, ?)"), {id, fio});
}

// A choice in a list as the user makes it.
void pick(QComboBox *box, const QString &text)
{
    // findText gives -1 for a missing entry, and QVERIFY2 then fails with the text as its message.
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted by hand to reach the handlers that react to a choice.
    emit box->activated(index);
}

// Searches the grid's own column list by bound field and returns its position, or -1 when no
// column has that field. Header and model lookups in the tests use this position.
int columnOf(const widgets::DataGrid *grid, const QString &field)
{
    const auto &columns = grid->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field == field)
            return i;
    }
    return -1;
}

// Each line of a grid: the name, the days that show a value, the total.
QStringList gridLines(const widgets::DataGrid *grid)
{
    // Builds one text line per model row so whole grids compare as string lists.
    QStringList lines;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QString line = grid->cellText(row, QStringLiteral("fio"));
        // All 31 day fields are read whatever the month, so a value stored past the month's end
        // would still show up.
        for (int d = 1; d <= 31; ++d) {
            const QString hours = grid->cellText(row, QStringLiteral("d%1").arg(d));
            // Only empty text is skipped, so a stored 0 stays in the line. A row with 4 → "8" and
            // 11 → "0" reads "Иванов И.И. 4=8 11=0 | 8".
            if (!hours.isEmpty())
                line += QStringLiteral(" %1=%2").arg(d).arg(hours);
        }
        lines << line + QStringLiteral(" | ") + grid->cellText(row, QStringLiteral("summ"));
    }
    return lines;
}

// Lists only the parts the look sets, in the order text, weight, background. Text plus bold gives
// "text #rrggbb, bold", and a look that sets nothing gives an empty string, which the tests read
// as the grid's default look.
QString describe(const models::CellLook &look)
{
    QStringList parts;
    if (look.text)
        parts << QStringLiteral("text ") + look.text->name();
    if (look.bold)
        parts << (*look.bold ? QStringLiteral("bold") : QStringLiteral("normal"));
    if (look.background)
        parts << QStringLiteral("on ") + look.background->name();
    return parts.join(QStringLiteral(", "));
}

// Reads the header's foreground brush for the column. Days with no colour are checked separately,
// by testing that the header value is invalid rather than comparing a colour.
QColor headerColor(const widgets::DataGrid *grid, int column)
{
    return grid->model()
        ->headerData(column, Qt::Horizontal, Qt::ForegroundRole)
        .value<QBrush>()
        .color();
}

// The column's value colour, read in the grid's first row.
QColor textColor(const widgets::DataGrid *grid, int column)
{
    // Only row 0 is read, so the grid must have a row. In monthShowsItsDays only grid(1) has one,
    // which is why text colours are checked there alone.
    return grid->model()->index(0, column).data(Qt::ForegroundRole).value<QBrush>().color();
}

// What the progress bar showed while a rebuild ran: (value, maximum) pairs,
// and whether it was visible at each of them.
struct ProgressWatch
{
    // The bar is also the connection's context object, so Qt drops the lambda if the bar is
    // destroyed first.
    explicit ProgressWatch(QProgressBar *bar)
    {
        // Each value change records the new value together with the maximum at that moment.
        connection = QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, bar](int v) {
            steps.append({v, bar->maximum()});
            // Once a step is seen while the bar is hidden, alwaysVisible stays false for the rest
            // of the watch.
            alwaysVisible = alwaysVisible && bar->isVisible();
        });
    }
    // The lambda captures this, so the connection is cut before the watcher goes away. A later
    // value change would otherwise write into a destroyed object.
    ~ProgressWatch() { QObject::disconnect(connection); }

    QMetaObject::Connection connection;
    QList<QPair<int, int>> steps;
    // Starts true, so a watch that saw no steps still reads visible. The tests pair it with a
    // check on the number of steps.
    bool alwaysVisible = true;
};

// Waits up to 60 seconds for the program. A failed start, a timeout or a non-zero exit all give an
// empty string, which pdfPages turns into no pages.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList words(const QString &line)
{
    // Built once and shared across calls. After trimming, "  Март   2024 г." splits into {"Март",
    // "2024", "г."}.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return line.trimmed().split(blanks, Qt::SkipEmptyParts);
}

// The non-empty lines of every page, as pdftotext lays them out.
QList<QStringList> pdfPages(const QString &path)
{
    QList<QStringList> pages;
    // With -layout and "-" as the output file, pdftotext writes the text to standard output, one
    // form feed after each page.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // The chunk after the last form feed is empty, and it is dropped below along with any other
    // page that has no text.
    for (const QString &page : text.split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            // Lines are stored trimmed, so a page's first line can be split into words and its
            // last line compared with a bare page number.
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

} // namespace

// Each slot builds its own TestProgram and fixture, so the tests share no rows.
class ShiftTimesheetTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once, before any test slot.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // Checks what the window shows on opening, and that it follows the sheet's month.
    void opensForTheSheetsMonth()
    {
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        addFixture(t.db, {"record 2024-03-04 s1 w101 8", "row w101 s1 t0 n0 g- 3.2024: 4=8",
                          "row w101 s2 t0 n0 g- 3.2024: 9=4", "row w101 s1 t0 n0 g- 5.2024: 2=8"});
        t.activateSheet();
        // The window is found by name before the menu opens it, and its export label is changed
        // first. The check at the end of the callback shows that opening resets that label to
        // plain "Excel".
        ShiftTimesheetPage(findWindow("TForm19"))
            .exportButton()
            ->setText(QStringLiteral("Excel (3 из 3)"));
        fromMenu(t, QDate(2024, 3, 15), [](const ShiftTimesheetPage &w) {
            QCOMPARE(w.window->windowTitle(), QStringLiteral("Табель по времени"));
            QCOMPARE(qobject_cast<widgets::Form *>(w.window)->tag(), 0);
            QCOMPARE(w.monthBox()->currentText(), QStringLiteral("Март"));
            QCOMPARE(w.yearBox()->currentText(), QStringLiteral("2024"));
            // The years run from 2007 to next year.
            QCOMPARE(w.yearBox()->itemText(0), QStringLiteral("2007"));
            QCOMPARE(w.yearBox()->itemText(w.yearBox()->count() - 1),
                     QString::number(QDate::currentDate().year() + 1));
            // Each grid shows one of the fixture's s1, s2 and s3 rows for March. The May row stays
            // out of all three.
            QCOMPARE(gridLines(w.grid(1)), QStringList{"Иванов И.И. 4=8 | 8"});
            QCOMPARE(gridLines(w.grid(2)), QStringList{"Иванов И.И. 9=4 | 4"});
            QVERIFY(gridLines(w.grid(3)).isEmpty());
            QCOMPARE(w.exportButton()->text(), QStringLiteral("Excel"));
        });
        // Once the dialog closes, all three datasets are closed again.
        QVERIFY(!t.program->database().H_Tabel_1->isOpen());
        QVERIFY(!t.program->database().H_Tabel_2->isOpen());
        QVERIFY(!t.program->database().H_Tabel_3->isOpen());

        // A year the list does not have keeps the year chosen before; the
        // month still follows the sheet. May 2024 has a row, but no record.
        fromMenu(t, QDate(1999, 5, 1), [](const ShiftTimesheetPage &w) {
            QCOMPARE(w.monthBox()->currentText(), QStringLiteral("Май"));
            QCOMPARE(w.yearBox()->currentText(), QStringLiteral("2024"));
            // The grid lists only workers with a record in the chosen month, so May's stored row
            // does not show.
            QVERIFY(gridLines(w.grid(1)).isEmpty());
        });
        // Neither opening raised a message box.
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // A rebuild recomputes the month's s1–s3 rows from the records and leaves every other row
    // alone.
    void rebuildReplacesTheMonthsShiftRows()
    {
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        addPerson(t.db, 102, QStringLiteral("Петров П.П."));
        addPerson(t.db, 103, QStringLiteral("Сидоров С.С."));
        // Records on the same day and shift add up: 6 + 2 on 4 March gives 4=8. The record of 0
        // hours on the 11th still writes 11=0.
        addFixture(t.db,
                   {// Two shifts on one day; a day of 0 hours.
                    "record 2024-03-04 s1 w101 6", "record 2024-03-04 s1 w101 2",
                    "record 2024-03-04 s2 w101 4", "record 2024-03-11 s1 w101 0",
                    // Day 5 only.
                    "record 2024-03-05 s1 w102 10", "record 2024-03-06 s3 w103 9",
                    // Outside the month.
                    "record 2024-02-29 s1 w102 7", "record 2024-04-01 s1 w102 7",
                    // A stale shift row goes; hour work and other months stay.
                    "row w102 s1 t0 n0 g- 3.2024: 1=5 2=5", "row w101 s0 t7777 n1 g501 3.2024: 2=4",
                    "row w101 s0 t7778 n0 g- 3.2024: 3=1", "row w102 s1 t0 n0 g- 2.2024: 28=8"});
        t.activateSheet();
        fromMenu(t, QDate(2024, 3, 1), [&t](const ShiftTimesheetPage &w) {
            // Before the rebuild grid(1) shows Петров's stale row as stored. w101 has no s1 row
            // yet.
            QCOMPARE(gridLines(w.grid(1)), QStringList{"Петров П.П. 1=5 2=5 | 10"});
            ProgressWatch progress(w.progress());
            w.rebuildButton()->click();
            QVERIFY(t.messages.boxes.isEmpty());
            // The bar must move at least three times, stay visible at each step, end with value
            // equal to maximum and be hidden once the click returns.
            QVERIFY(progress.steps.size() >= 3);
            QVERIFY(progress.alwaysVisible);
            QCOMPARE(progress.steps.last().first, progress.steps.last().second);
            QVERIFY(!w.progress()->isVisible());

            // The rows of February and the two t rows survive unchanged. Petrov's stale 1=5 2=5
            // becomes 5=10, from his single March record.
            QCOMPARE(
                timesheetLines(t.db),
                (QStringList{"w101 s0 t7777 n1 g501 3.2024: 2=4", "w101 s0 t7778 n0 g- 3.2024: 3=1",
                             "w101 s1 t0 n0 g- 3.2024: 4=8 11=0", "w101 s2 t0 n0 g- 3.2024: 4=4",
                             "w102 s1 t0 n0 g- 2.2024: 28=8", "w102 s1 t0 n0 g- 3.2024: 5=10",
                             "w103 s3 t0 n0 g- 3.2024: 6=9"}));
            // The grids are read again.
            QCOMPARE(gridLines(w.grid(1)),
                     (QStringList{"Иванов И.И. 4=8 11=0 | 8", "Петров П.П. 5=10 | 10"}));
            QCOMPARE(gridLines(w.grid(2)), QStringList{"Иванов И.И. 4=4 | 4"});
            QCOMPARE(gridLines(w.grid(3)), QStringList{"Сидоров С.С. 6=9 | 9"});
        });
    }

    // December's range must reach 31 December and stop before 1 January.
    void decemberEndsAtTheNewYear()
    {
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Андреев А.А."));
        addPerson(t.db, 102, QStringLiteral("Борисов Б.Б."));
        addPerson(t.db, 103, QStringLiteral("Васильев В.В."));
        addPerson(t.db, 104, QStringLiteral("Григорьев Г.Г."));
        // A worker is listed only with a record inside the month.
        addFixture(t.db,
                   {"record 2024-12-01 s1 w101 6", "record 2024-12-31 s1 w102 8",
                    "record 2025-01-01 s1 w103 7", "record 2024-11-30 s1 w104 5",
                    "row w101 s1 t0 n0 g- 12.2024: 10=1", "row w102 s1 t0 n0 g- 12.2024: 10=1",
                    "row w103 s1 t0 n0 g- 12.2024: 10=1", "row w104 s1 t0 n0 g- 12.2024: 10=1"});
        t.activateSheet();
        // Before the rebuild w103 and w104 are already missing. Their rows are in December, but
        // their records fall in January 2025 and November 2024.
        fromMenu(t, QDate(2024, 12, 20), [](const ShiftTimesheetPage &w) {
            QCOMPARE(gridLines(w.grid(1)),
                     (QStringList{"Андреев А.А. 10=1 | 1", "Борисов Б.Б. 10=1 | 1"}));
            w.rebuildButton()->click();
            // The rebuild replaces the stored 10=1 rows with the record hours, 1=6 and 31=8.
            QCOMPARE(gridLines(w.grid(1)),
                     (QStringList{"Андреев А.А. 1=6 | 6", "Борисов Б.Б. 31=8 | 8"}));
        });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // Each row gives a month, its length and its Saturdays and Sundays. 1 December 2024 is a
    // Sunday, so day 1 is in that weekend list.
    void monthShowsItsDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<QList<int>>("weekend");
        QTest::newRow("February 2023")
            << 2023 << 2 << 28 << QList<int>{4, 5, 11, 12, 18, 19, 25, 26};
        QTest::newRow("February 2024, leap")
            << 2024 << 2 << 29 << QList<int>{3, 4, 10, 11, 17, 18, 24, 25};
        QTest::newRow("April 2024") << 2024 << 4 << 30 << QList<int>{6, 7, 13, 14, 20, 21, 27, 28};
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
        const QDate first(year, month, 1);
        // One record on the 1st and one s1 row with d1 = 8 give grid(1) exactly one row in the
        // chosen month. Grids 2 and 3 stay empty.
        t.db.exec(QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, "
                                 "time) values(?, 1, 101, 1, 1, 8)"),
                  {first});
        t.db.exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, smena, month, year, d1) "
                                 "values(101, 1, ?, ?, 8)"),
                  {month, year});
        t.activateSheet();
        // Opened on another month, then the user picks the month and the year.
        fromMenu(t, QDate(2024, 3, 1), [&](const ShiftTimesheetPage &w) {
            const QColor red(255, 0, 0);
            const QColor silver(192, 192, 192);
            // The year is picked first. The month is then chosen by item index month − 1, so month
            // names are not spelled out per data row.
            pick(w.yearBox(), QString::number(year));
            pick(w.monthBox(), w.monthBox()->itemText(month - 1));
            // Every day column stays shown, even past the month's end. Such days get a silver
            // header, and in grid(1) text in the background colour, so their values cannot be
            // seen. Weekend days are red in both places. Other days set no header foreground at
            // all.
            for (widgets::DataGrid *grid : {w.grid(1), w.grid(2), w.grid(3)}) {
                const QColor background = grid->palette().color(QPalette::Base);
                for (int d = 1; d <= 31; ++d) {
                    const int c = columnOf(grid, QStringLiteral("d%1").arg(d));
                    const QString where =
                        QStringLiteral("%1, day %2").arg(grid->objectName()).arg(d);
                    QVERIFY2(grid->isColumnShown(QStringLiteral("d%1").arg(d)), qPrintable(where));
                    if (d > days) {
                        QVERIFY2(headerColor(grid, c) == silver, qPrintable(where));
                        if (grid == w.grid(1))
                            QVERIFY2(textColor(grid, c) == background, qPrintable(where));
                    } else if (weekend.contains(d)) {
                        QVERIFY2(headerColor(grid, c) == red, qPrintable(where));
                        if (grid == w.grid(1))
                            QVERIFY2(textColor(grid, c) == red, qPrintable(where));
                    } else {
                        QVERIFY2(!grid->model()
                                      ->headerData(c, Qt::Horizontal, Qt::ForegroundRole)
                                      .isValid(),
                                 qPrintable(where));
                    }
                }
            }
            QCOMPARE(gridLines(w.grid(1)), QStringList{"Иванов И.И. 1=8 | 8"});

            // Back to a month of 31 days: every day column reads as usual again
            // but the weekends of March 2024.
            pick(w.yearBox(), QStringLiteral("2024"));
            pick(w.monthBox(), QStringLiteral("Март"));
            // 1 March 2024 is a Friday, so the weekends are 2–3, 9–10, 16–17, 23–24 and 30–31.
            const QList<int> marchWeekend{2, 3, 9, 10, 16, 17, 23, 24, 30, 31};
            for (int d = 1; d <= 31; ++d) {
                const QColor title =
                    headerColor(w.grid(1), columnOf(w.grid(1), QStringLiteral("d%1").arg(d)));
                QCOMPARE(title == red, marchWeekend.contains(d));
                QVERIFY(title != silver);
            }
        });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void cellsLookByTheirHours()
    {
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        // March 2024 begins on a Friday; April 2024 has 30 days.
        addFixture(t.db, {"record 2024-03-04 s1 w101 8", "record 2024-04-02 s1 w101 8",
                          "row w101 s1 t0 n0 g- 3.2024: 2=0 4=0 5=8 9=8 6=10 10=12 7=3",
                          "row w101 s1 t0 n0 g- 4.2024: 30=9"});
        t.activateSheet();
        fromMenu(t, QDate(2024, 3, 1), [](const ShiftTimesheetPage &w) {
            widgets::DataGrid *grid = w.grid(1);
            // Palette names in #rrggbb form, to build the expected descriptions for the grid's own
            // text and base colours.
            const QString text = grid->palette().color(QPalette::Text).name();
            const QString base = grid->palette().color(QPalette::Base).name();
            struct Case
            {
                const char *field;
                QString look;
            };
            const QList<Case> march{
                {"d2", ""},                        // 0 on a Saturday stays red
                {"d4", "text #c0c0c0"},            // 0 on a weekday is silver
                {"d8", "text #c0c0c0"},            // empty reads 0
                {"d5", "text " + text + ", bold"}, // a full shift
                {"d9", "bold"},                    // a full shift on a Saturday
                {"d6", "bold, on #c0dcc0"},        // overtime
                {"d10", "bold, on #c0dcc0"},       // overtime on a Sunday
                {"d7", ""},                        // a short day
                {"summ", "bold, on #e1e4ff"},      // the month's total
                {"fio", ""},
            };
            QCOMPARE(grid->model()->rowCount(), 1);
            // No row is selected, so every cell shows the look set by its hours.
            grid->clearSelection();
            for (const Case &c : march)
                QCOMPARE(describe(grid->cellLook(0, columnOf(grid, c.field))), c.look);

            // In the selected row only the highlighted cell keeps the grid's
            // own look; the others look by their hours.
            grid->setCurrentIndex(grid->model()->index(0, columnOf(grid, "d5")));
            QVERIFY(grid->selectionModel()->isRowSelected(0, QModelIndex()));
            QCOMPARE(describe(grid->cellLook(0, columnOf(grid, "d5"))), QString());
            for (const Case &c : march) {
                if (QLatin1String(c.field) != QLatin1String("d5"))
                    QCOMPARE(describe(grid->cellLook(0, columnOf(grid, c.field))), c.look);
            }

            // April has 30 days. Day 30 holds 9, more than the full shift of 8 seen on d5, and
            // takes the same overtime look as 10 and 12 in March.
            pick(w.monthBox(), QStringLiteral("Апрель"));
            grid->clearSelection();
            QCOMPARE(describe(grid->cellLook(0, columnOf(grid, "d30"))), "bold, on #c0dcc0");
            // Past the month's end a 0 takes the background.
            QCOMPARE(describe(grid->cellLook(0, columnOf(grid, "d31"))), "text " + base);
        });
    }

    // The server goes down in the middle of a rebuild and comes back: the
    // loss is reported once (no second reconnection into the dying server),
    // and the user's first retry works.
    void serverLostMidRebuildTheFirstRetryWorks()
    {
        // A lost connection during a rebuild gives one message, and pressing the button again then
        // works.
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        addFixture(t.db, {"record 2024-03-04 s1 w101 8"});
        t.activateSheet();
        // The fixture's session holds the month, so the rebuild waits for it;
        // meanwhile the database stops taking connections and the waiting
        // session is ended, as a server shutting down does.
        const int monthLock = db::advisory::kShiftMonth;
        // The fixture's own session takes the month's advisory lock, so the rebuild's session
        // blocks waiting on the same key.
        t.db.exec(QStringLiteral("select pg_advisory_lock(?, 202403)"), {monthLock});
        const QString db = t.db.name();
        // Half a second later the script shuts the database to new connections. It then ends only
        // sessions waiting on a Lock event, which is the blocked rebuild, while the fixture's
        // session keeps running.
        const QString down = QStringLiteral(
                                 "sleep 0.5; psql -q -d postgres "
                                 "-c \"alter database %1 allow_connections false\" "
                                 "-c \"select pg_terminate_backend(pid) from pg_stat_activity "
                                 "where datname = '%1' and wait_event_type = 'Lock'\"")
                                 .arg(db);
        // The script is started detached, because the click below blocks the test until the
        // rebuild's session is ended.
        QVERIFY(QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), down}));
        fromMenu(t, QDate(2024, 3, 1), [&t, &db, monthLock](const ShiftTimesheetPage &w) {
            w.rebuildButton()->click();
            // Exactly one message box: the loss is reported once, with no second report from a
            // reconnection attempt.
            QCOMPARE(t.messages.boxes.size(), 1);
            QVERIFY(t.messages.boxes.first().text.startsWith(
                QStringLiteral("Соединение с сервером базы данных потеряно.")));

            // Connections are allowed again and the lock is released, so nothing blocks the retry.
            t.db.exec(QStringLiteral("alter database ") + db +
                      QStringLiteral(" allow_connections true"));
            t.db.exec(QStringLiteral("select pg_advisory_unlock(?, 202403)"), {monthLock});
            w.rebuildButton()->click();
            // The count stays at 1, so the retry raised no message, and its rows and grid match
            // the single record.
            QCOMPARE(t.messages.boxes.size(), 1);
            QCOMPARE(timesheetLines(t.db), QStringList{"w101 s1 t0 n0 g- 3.2024: 4=8"});
            QCOMPARE(gridLines(w.grid(1)), QStringList{"Иванов И.И. 4=8 | 8"});
        });
    }

    // A rebuild that fails part way leaves the stored rows and the grid as they were.
    void failedRebuildChangesNothing()
    {
        TestProgram t;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        addFixture(t.db,
                   {"record 2024-03-04 s1 w101 8", "record 2024-03-05 s1 w101 9",
                    "row w101 s1 t0 n0 g- 3.2024: 4=8", "row w101 s0 t7777 n0 g501 3.2024: 1=4"});
        // The trigger raises on every row inserted into h_tabel, so any rebuild fails at its first
        // insert.
        t.db.exec(
            QStringLiteral("create function accounts_dep.refuse_row() returns trigger "
                           "language plpgsql as $$ begin raise exception 'timesheet refused'; "
                           "end $$"));
        t.db.exec(
            QStringLiteral("create trigger refuse_row before insert on accounts_dep.h_tabel "
                           "for each row execute function accounts_dep.refuse_row()"));
        // The snapshot includes the t7777 row, so the check below also shows that rows outside the
        // rebuild were not removed.
        const QStringList before = timesheetLines(t.db);
        t.activateSheet();
        fromMenu(t, QDate(2024, 3, 1), [&t, &before](const ShiftTimesheetPage &w) {
            w.rebuildButton()->click();
            QCOMPARE(t.messages.boxes.size(), 1);
            // On failure the check prints every message line, so the test log shows what was
            // raised instead.
            QVERIFY2(t.messages.boxes.first().text.contains(QStringLiteral("timesheet refused")),
                     qPrintable(t.messages.lines().join(QLatin1Char('\n'))));
            QCOMPARE(timesheetLines(t.db), before);
            // The progress bar is hidden again even though the rebuild failed.
            QVERIFY(!w.progress()->isVisible());
            QCOMPARE(gridLines(w.grid(1)), QStringList{"Иванов И.И. 4=8 | 8"});

            // Once the server takes rows again, the same button rebuilds.
            t.db.exec(QStringLiteral("drop trigger refuse_row on accounts_dep.h_tabel"));
            // The same window rebuilds once the trigger is dropped. The record on the 5th now
            // appears: 8 + 9 = 17.
            w.rebuildButton()->click();
            QCOMPARE(gridLines(w.grid(1)), QStringList{"Иванов И.И. 4=8 5=9 | 17"});
        });
        // The successful retry adds no second message box.
        QCOMPARE(t.messages.boxes.size(), 1);
    }

    // The export adds up every March row per worker, shift rows and t rows alike, and leaves out
    // other months.
    void exportSumsEveryRowOfTheMonth()
    {
        TestProgram t;
        ExportCapture capture;
        addPerson(t.db, 101, QStringLiteral("Иванов И.И."));
        addPerson(t.db, 102, QStringLiteral("Петров П.П."));
        // The export reads the rows, not the records: hour work counts too.
        addFixture(t.db,
                   {"row w101 s1 t0 n0 g- 3.2024: 4=8 5=0", "row w101 s2 t0 n0 g- 3.2024: 4=4",
                    "row w101 s0 t7777 n0 g501 3.2024: 6=3", "row w102 s3 t0 n0 g- 3.2024: 31=10",
                    "row w102 s1 t0 n0 g- 4.2024: 1=8"});
        t.activateSheet();
        fromMenu(t, QDate(2024, 3, 1), [&capture](const ShiftTimesheetPage &w) {
            w.exportButton()->click();
            // After the export the label reads 2 of 2, matching the two worker lines written
            // below.
            QCOMPARE(w.exportButton()->text(), QStringLiteral("Excel (2 из 2)"));
            QCOMPARE(capture.opened.size(), 1);
            // The window keeps its writer: a second export is a second workbook.
            w.exportButton()->click();
            QCOMPARE(capture.opened.size(), 2);
        });
        QVERIFY(t.messages.boxes.isEmpty());
        // After the export the print report's dataset is closed.
        QVERIFY(!findWindow<ShiftTimesheetWindow>("TForm19")->printReport().dataset()->isOpen());

        XlsxReadback sheet;
        QCOMPARE(sheet.load(capture.lastWorkbook()), QString());
        // Cells are addressed as (column, row). Row 1 holds the title, row 2 the header, and
        // workers start at row 3.
        const XlsxReadback::Cell title = sheet.cell(1, 1);
        QCOMPARE(title.value, QStringLiteral("Март 2024"));
        QVERIFY(title.bold);
        QCOMPARE(title.numberFormat, 49); // text
        QCOMPARE(sheet.cell(1, 2).value, QStringLiteral("Фамилия И.О."));
        QCOMPARE(sheet.cell(1, 2).numberFormat, 49);
        for (int d = 1; d <= 31; ++d) {
            // Day d sits in column d + 1, after the name column. The total follows in column 33.
            const XlsxReadback::Cell day = sheet.cell(d + 1, 2);
            QCOMPARE(day.value, QString::number(d));
            QVERIFY(day.isNumber && day.bold);
        }
        QCOMPARE(sheet.cell(33, 2).value, QStringLiteral("Итого"));
        QVERIFY(sheet.cell(33, 2).bold);

        // Joins columns 1–33 of one sheet row with '|', so each worker's line compares as a single
        // string.
        const auto line = [&sheet](int row) {
            QStringList cells;
            for (int c = 1; c <= 33; ++c)
                cells << sheet.cell(c, row).value;
            return cells.join(QLatin1Char('|'));
        };
        const auto expected = [](const QString &name, const QMap<int, QString> &days,
                                 const QString &total) {
            QStringList cells{name};
            for (int d = 1; d <= 31; ++d)
                cells << days.value(d);
            cells << total;
            return cells.join(QLatin1Char('|'));
        };
        // Day 4 is 8 + 4 = 12 from the s1 and s2 rows. The 0 on day 5 is kept. Day 6 takes 3 from
        // the t7777 row. The total is 12 + 0 + 3 = 15.
        QCOMPARE(line(3), expected("Иванов И.И.", {{4, "12"}, {5, "0"}, {6, "3"}}, "15"));
        // Petrov's April row is left out, so only day 31 is written for him.
        QCOMPARE(line(4), expected("Петров П.П.", {{31, "10"}}, "10"));
        // Nothing is written after the last worker's row.
        QVERIFY(!sheet.hasCell(1, 5));
        QCOMPARE(sheet.cell(1, 3).numberFormat, 49);
        QVERIFY(!sheet.cell(1, 3).bold);
        QVERIFY(sheet.cell(5, 3).isNumber && !sheet.cell(5, 3).bold);
        QVERIFY(sheet.cell(33, 3).isNumber);
        // Day 1 of Ivanov's row has no value, so the cell is absent, not blank.
        QVERIFY(!sheet.hasCell(2, 3)); // an empty day writes nothing
        QVERIFY(!sheet.columnWidth(1).isEmpty());
    }

    // The print preview saves a PDF of more than one page. The test checks each page's header and
    // page number, and each worker's printed line against sums computed by the server.
    void printRepeatsTheHeaderOnEveryPage()
    {
        TestProgram t;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 60 workers with a shift row each and hour work for every third.
        t.db.exec(
            QStringLiteral("insert into accounts_dep.person(id, fio) select 100 + g, "
                           "'Работник ' || lpad(g::text, 3, '0') from generate_series(1, 60) g"));
        QStringList days;
        QStringList values;
        for (int d = 1; d <= 31; ++d) {
            days << QStringLiteral("d%1").arg(d);
            // A day is null when g + d is a multiple of 5 and g·d mod 13 otherwise. For g = 1: d =
            // 1 gives 1, and d = 4 gives null.
            values << QStringLiteral(
                          "case when mod(g + %1, 5) = 0 then null "
                          "else mod(g * %1, 13) end")
                          .arg(d);
        }
        t.db.exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, ") +
                  days.join(QLatin1Char(',')) + QStringLiteral(") select 100 + g, 3, 2024, 1, ") +
                  values.join(QLatin1Char(',')) + QStringLiteral(" from generate_series(1, 60) g"));
        // Every third worker, from 3 to 60, also gets a t7777 row with 4 on day 2. For g = 3 the
        // shift row's day 2 is null (3 + 2 = 5), so that day prints 4 from the t row alone.
        t.db.exec(
            QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, i_type, d2) "
                           "select 100 + g, 3, 2024, 7777, 4 from generate_series(3, 60, 3) g"));
        // Another month stays out.
        t.db.exec(
            QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, d1) "
                           "values(101, 4, 2024, 1, 8)"));
        t.activateSheet();
        // The preview's file chooser is replaced below, so the save goes to this path without
        // showing a dialog.
        const QString pdf = dir.filePath(QStringLiteral("табель.pdf"));
        QString previewTitle;
        fromMenu(t, QDate(2024, 3, 1), [&](const ShiftTimesheetPage &w) {
            // Registered before the click, since the preview opens modally inside it and the click
            // returns only once the preview is closed.
            onNextModal([&](QDialog *d) {
                auto *preview = qobject_cast<report::ReportPreview *>(d);
                QVERIFY(preview);
                previewTitle = preview->windowTitle();
                preview->setPdfPathChooser([&pdf](QWidget *) { return pdf; });
                preview->savePdfAction()->trigger();
                preview->reject();
            });
            w.printButton()->click();
        });
        QVERIFY(t.messages.boxes.isEmpty());
        QVERIFY(previewTitle.contains(QStringLiteral("Табель по времени")));
        QVERIFY(!findWindow<ShiftTimesheetWindow>("TForm19")->printReport().dataset()->isOpen());

        const QList<QStringList> pages = pdfPages(pdf);
        // 60 workers must run over at least two pages.
        QVERIFY(pages.size() >= 2);
        QStringList header{"Март", "2024", "г."};
        for (int d = 1; d <= 31; ++d)
            header << QString::number(d);
        header << "Итого";
        QStringList printed;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList &lines = pages.at(p);
            // Each page must start with the header line: month, year, "г.", days 1–31 and "Итого".
            QCOMPARE(words(lines.first()), header);
            QCOMPARE(lines.last(), QString::number(p + 1)); // the page number
            for (const QString &line : lines) {
                // Only worker lines are kept. They are rebuilt with single spaces, so column gaps
                // from -layout do not matter.
                if (line.startsWith(QStringLiteral("Работник")))
                    printed << words(line).join(QLatin1Char(' '));
            }
        }

        // Each worker once, in name order: the day sums that are not empty
        // and the month's total, as the server adds them.
        QStringList dayTerms;
        QStringList totalTerms;
        for (int d = 1; d <= 31; ++d) {
            // A day with no value at all adds no text. Otherwise the sum is followed by one space,
            // giving the same word list as a printed line.
            dayTerms << QStringLiteral("coalesce(sum(d%1)::text || ' ', '')").arg(d);
            totalTerms << QStringLiteral("coalesce(sum(d%1), 0)").arg(d);
        }
        QStringList expected;
        // Groups March rows by name and orders by name, matching how the worker lines are printed.
        // April's row stays out.
        const auto rows = t.db.rows(
            QStringLiteral("select p.fio || ' ' || ") + dayTerms.join(QStringLiteral(" || ")) +
            QStringLiteral(" || (") + totalTerms.join(QLatin1Char('+')) +
            QStringLiteral(")::text from accounts_dep.h_tabel h join accounts_dep.person p "
                           "on p.id = h.w_id where month = 3 and year = 2024 "
                           "group by p.fio order by p.fio"));
        for (const QVariantList &row : rows)
            expected << row.at(0).toString();
        // Each of the 60 workers must appear in the expected list.
        QCOMPARE(expected.size(), 60);
        // Exact equality means each worker is printed once and in order, with no line lost or
        // repeated at page breaks.
        QCOMPARE(printed, expected);
    }
};

TABEL_TEST(ShiftTimesheetTest)
#include "test_shift_timesheet.moc"
