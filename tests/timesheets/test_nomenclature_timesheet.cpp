// The nomenclature-group timesheet in its two modes: lines per worker, night
// flag and group with the group footers, the day columns of the month, month
// bounds, "Обновить", the export and the opening from the menu.
#include "db/database.h"
#include "db/dataset.h"
#include "db/timesheet_rows.h"
#include "support/export_capture.h"
#include "support/modal_driver.h"
#include "support/pages_sheet.h"
#include "support/pages_timesheets.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "support/window_lookup.h"
#include "support/xlsx_readback.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/timesheets/nomenclature_timesheet_window.h"
#include "ui/widgets/grouped_grid.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

using RowKind = models::GroupedDatasetModel::RowKind;

// One hour-work entry as `addWork` inserts it.
struct Work
{
    int worker;
    int group;
    int kind;
    int night;
    QDate date;
    int hours;
    QString price; // roubles per hour
};

void addWork(TestDatabase &db, const Work &w)
{
    // The month and year columns are filled from the date. The price is passed as text and cast to
    // numeric, so "125.50" is stored without rounding.
    db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, "
                           "i_year, cnt, price, i_night) values(?, ?, ?, ?, ?, ?, ?, ?::numeric, "
                           "?)"),
            {w.group, w.kind, w.worker, w.date, w.date.month(), w.date.year(), w.hours, w.price,
             w.night});
}

// Ids of the groups and workers that `addMarch` creates, for tests that add more work later.
struct March
{
    int armature = 0;
    int concrete = 0;
    int abramov = 0;
    int borisov = 0;
    int gusev = 0;
};

// March 2024 (and 29 February) of utility work (7777) and one line of
// average piece rate (7778), with the timesheet rows the rebuild makes; then
// Гусев's utility work in "Бетон", which has no timesheet row.
//   Абрамов, day:   Арматура 4 Mar 8 h x 120 = 960.00; Бетон 6 Mar 2 h x 100 = 200.00;
//                   per hour over both groups 1160 / 10 = 116.00
//   Абрамов, night: Арматура 5 Mar 4 h x 125.50 = 502.00, per hour 125.50
//   Борисов, day:   Арматура 4 Mar 3 h x 100.50 + 11 Mar 5 h x 100 = 801.50, 8 h,
//                   per hour 100.1875 = 100.19
//   Гусев, day:     Бетон 7 Mar 1 h x 50, no timesheet row
//   group pay: Арматура 2263.50, Бетон 250.00 (Гусев's 50 counted)
March addMarch(TestProgram &t)
{
    TestDatabase &db = t.db;
    March m;
    m.armature = db.addGroup(QStringLiteral("Арматура"));
    m.concrete = db.addGroup(QStringLiteral("Бетон"));
    m.abramov = db.addWorker(QStringLiteral("Абрамов А.А."));
    m.borisov = db.addWorker(QStringLiteral("Борисов Б.Б."));
    m.gusev = db.addWorker(QStringLiteral("Гусев Г.Г."));
    const int utility = 7777;
    const auto march = [](int day) { return QDate(2024, 3, day); };
    // The 29 February entry falls in February and shows only when that month is picked.
    for (const Work &w : {
             Work{m.abramov, m.armature, utility, 0, march(4), 8, "120"},
             Work{m.abramov, m.concrete, utility, 0, march(6), 2, "100"},
             Work{m.abramov, m.armature, utility, 1, march(5), 4, "125.50"},
             Work{m.borisov, m.armature, utility, 0, march(4), 3, "100.50"},
             Work{m.borisov, m.armature, utility, 0, march(11), 5, "100"},
             Work{m.abramov, m.armature, 7778, 0, march(12), 8, "90"},
             Work{m.abramov, m.armature, utility, 0, QDate(2024, 2, 29), 8, "100"},
         })
        addWork(db, w);
    // The rebuilds use the program's own database connection. Only February and March are rebuilt,
    // so Гусев's entry added afterwards has no timesheet row.
    const QSqlDatabase client = t.program->database().ADO_DB;
    db::rebuildHourWorkMonth(client, 2024, 2);
    db::rebuildHourWorkMonth(client, 2024, 3);
    addWork(db, {m.gusev, m.concrete, utility, 0, march(7), 1, "50"});
    return m;
}

// Every grid row: H for a group's header, F for its footer, then the name,
// the night flag, the days that have hours ("d4=8"), pay, hours and pay per
// hour.
QStringList shownRows(const widgets::GroupedGrid *grid)
{
    // Every day column d1 to d31 is read, and only the non-empty ones are listed. The row's kind
    // gives the two-character prefix.
    QStringList rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const auto cell = [grid, row](const QString &field) { return grid->cellText(row, field); };
        QStringList days;
        for (int d = 1; d <= 31; ++d) {
            const QString hours = cell(QStringLiteral("d%1").arg(d));
            if (!hours.isEmpty())
                days << QStringLiteral("d%1=%2").arg(d).arg(hours);
        }
        const RowKind kind = grid->rowKind(row);
        rows << (kind == RowKind::GroupHeader   ? QStringLiteral("H ")
                 : kind == RowKind::GroupFooter ? QStringLiteral("F ")
                                                : QStringLiteral("  ")) +
                    QStringList{
                        cell(QStringLiteral("fio")),    cell(QStringLiteral("s_night")),
                        days.join(QLatin1Char(' ')),    cell(QStringLiteral("f_price")),
                        cell(QStringLiteral("i_time")), cell(QStringLiteral("average_price"))}
                        .join(QLatin1Char('|'));
    }
    return rows;
}

// The order of one worker's day and night lines is not fixed: sorts each run
// of rows with the same name, the name being the rows' `nameCell`th cell.
QStringList sortedWithinWorker(QStringList rows, int nameCell = 0)
{
    // `section` takes the rows' `nameCell`th "|"-separated field as the name. Sheet rows pass 1
    // because their field 0 holds the group.
    const auto nameOf = [nameCell](const QString &row) {
        return row.section(QLatin1Char('|'), nameCell, nameCell);
    };
    // Each pass finds the run of adjacent rows with the same name and sorts only that run, so
    // groups and footers keep their places.
    for (auto from = rows.begin(); from != rows.end();) {
        const QString name = nameOf(*from);
        auto to = std::find_if(from, rows.end(),
                               [&name, &nameOf](const QString &r) { return nameOf(r) != name; });
        // Runs whose name is blank are left in their order.
        if (!name.trimmed().isEmpty())
            std::sort(from, to);
        from = to;
    }
    return rows;
}

void inTimesheet(TestProgram &t, NomenclatureTimesheetWindow::Mode mode, const QDate &today,
                 const std::function<void(const GroupedMonthPage &)> &work)
{
    // The timesheet window is looked up by its object name. It is shown for the mode and date, and
    // `work` runs while its dialog is open.
    auto *timesheet = findWindow<NomenclatureTimesheetWindow>("TForm31");
    // The test fails when `whileModal` returns false.
    QVERIFY(whileModal<QDialog>([&] { timesheet->showForMode(mode, today); },
                                [&](QDialog *d) { work(GroupedMonthPage(d)); }));
}

// The dataset a mode shows.
QString linesOf(int mode)
{
    // Any mode other than UtilityWork maps to the H_Tabel_7778 dataset.
    return NomenclatureTimesheetWindow::Mode(mode) == NomenclatureTimesheetWindow::Mode::UtilityWork
               ? QStringLiteral("H_Tabel_7777")
               : QStringLiteral("H_Tabel_7778");
}

QColor foreground(const QVariant &v)
{
    // A value that is not a brush gives an invalid QColor. The tests compare that with QColor() to
    // mean no colour set.
    return v.canConvert<QBrush>() ? v.value<QBrush>().color() : QColor();
}

// Sheet rows 1 ... last: columns 1 to 3 joined by "|", then the days with a
// value ("d4=8"), hours, pay and pay per hour.
QStringList sheetRows(const XlsxReadback &sheet, int last)
{
    // Day d sits in sheet column 3 + d, so day 1 is column 4 and day 31 is column 34. Columns 35
    // to 37 follow after the days.
    QStringList rows;
    for (int r = 1; r <= last; ++r) {
        QStringList days;
        for (int d = 1; d <= 31; ++d) {
            if (sheet.hasCell(3 + d, r))
                days << QStringLiteral("d%1=%2").arg(d).arg(sheet.cell(3 + d, r).value);
        }
        rows << QStringList{sheet.cell(1, r).value,  sheet.cell(2, r).value,
                            sheet.cell(3, r).value,  days.join(QLatin1Char(' ')),
                            sheet.cell(35, r).value, sheet.cell(36, r).value,
                            sheet.cell(37, r).value}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class NomenclatureTimesheetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void linesOfTheModeGroupedWithFooters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rows");
        // Абрамов's pay per hour is 116.00 on both groups' lines because it is taken over both:
        // (960 + 200) / (8 + 2). Борисов: 801.50 / 8 = 100.1875, shown as 100.19.
        QTest::newRow("utility work")
            << int(NomenclatureTimesheetWindow::Mode::UtilityWork)
            << QStringList{"H Арматура|||||",
                           "  Абрамов А.А.|дн.|d4=8|960.00|8|116.00",
                           "  Абрамов А.А.|ноч.|d5=4|502.00|4|125.50",
                           "  Борисов Б.Б.|дн.|d4=3 d11=5|801.50|8|100.19",
                           "F ИТОГО:|||2263.50||",
                           "H Бетон|||||",
                           "  Абрамов А.А.|дн.|d6=2|200.00|2|116.00",
                           "F ИТОГО:|||200.00||"};
        // 8 h x 90 = 720.00 on 12 March. The other groups and workers have no 7778 work.
        QTest::newRow("average piece rate")
            << int(NomenclatureTimesheetWindow::Mode::AveragePieceRate)
            << QStringList{"H Арматура|||||", "  Абрамов А.А.|дн.|d12=8|720.00|8|90.00",
                           "F ИТОГО:|||720.00||"};
    }
    void linesOfTheModeGroupedWithFooters()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, rows);
        TestProgram t;
        addMarch(t);
        t.activateSheet();
        inTimesheet(
            t, NomenclatureTimesheetWindow::Mode(mode), QDate(2024, 3, 20),
            [&](const GroupedMonthPage &w) {
                // The tester checks the grouped model's consistency for as long as the dialog is
                // open.
                QAbstractItemModelTester tester(
                    w.grid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
                QCOMPARE(w.lines()->objectName(), linesOf(mode));
                // Each worker's day and night lines come in no fixed order, so they are sorted
                // before comparing.
                QCOMPARE(sortedWithinWorker(shownRows(w.grid())), rows);
                QVERIFY(!w.grid()->isColumnShown(QStringLiteral("s_nom")));
                // Footers bold, lines not; the group's name heads its row.
                const int footer = rows.indexOf(QRegularExpression(QStringLiteral("^F .*")));
                QCOMPARE(w.grid()->cellLook(footer, 0).bold.value_or(false), true);
                QVERIFY(!w.grid()->cellLook(1, 0).bold.value_or(false));
                // The group header in row 0 spans every column.
                QCOMPARE(w.grid()->columnSpan(0, 0), w.grid()->columns().size());
            });
        // The lines dataset is closed again once the dialog has gone.
        QVERIFY(!datasetOf(findWindow("TForm31"), linesOf(mode).toLatin1().constData())->isOpen());
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // Weekends red; days past the month's end keep their place with values
    // in the grid's background colour and silver titles.
    void dayColumnsFollowTheMonth()
    {
        // Opening on 10 February shows February 2024, so the leap-day entry appears.
        TestProgram t;
        addMarch(t);
        t.activateSheet();
        inTimesheet(
            t, NomenclatureTimesheetWindow::Mode::UtilityWork, QDate(2024, 2, 10),
            [&](const GroupedMonthPage &w) {
                const QAbstractItemModel *model = w.grid()->model();
                // Maps day d to the model column of field d<d>.
                const auto column = [w](int day) {
                    return w.grid()->groupedModel()->columnOf(QStringLiteral("d%1").arg(day));
                };
                const auto title = [model, &column](int day) {
                    return foreground(
                        model->headerData(column(day), Qt::Horizontal, Qt::ForegroundRole));
                };
                const auto value = [model, &column](int day) {
                    return foreground(model->index(1, column(day)).data(Qt::ForegroundRole));
                };
                const QColor red(255, 0, 0);
                const QColor silver(192, 192, 192);
                const QColor background = w.grid()->palette().color(QPalette::Base);

                // February 2024: Thursday the 1st, 29 days; the leap day's hours show.
                QCOMPARE(shownRows(w.grid()).value(1),
                         QStringLiteral("  Абрамов А.А.|дн.|d29=8|800.00|8|100.00"));
                // In February 2024 the 3rd and 10th are Saturdays and the 4th and 25th Sundays.
                // Both the title and the value are red.
                for (int day : {3, 4, 10, 25}) {
                    QCOMPARE(title(day), red);
                    QCOMPARE(value(day), red);
                }
                // Weekdays and the leap day carry no colour of their own.
                for (int day : {1, 2, 5, 29}) {
                    QCOMPARE(title(day), QColor());
                    QCOMPARE(value(day), QColor());
                }
                // The 30th and 31st do not exist in February, but their columns stay shown and in
                // place right after the 29th. Values are drawn in the Base colour and titles in
                // silver.
                for (int day : {30, 31}) {
                    QCOMPARE(title(day), silver);
                    QCOMPARE(value(day), background);
                    QVERIFY(w.grid()->isColumnShown(QStringLiteral("d%1").arg(day)));
                    QCOMPARE(column(day), column(29) + day - 29);
                }

                // March 2024: Friday the 1st, 31 days, the 30th and 31st a weekend.
                w.pickMonth(3, 2024);
                // In March 2024 the 2nd/3rd and 30th/31st are weekends.
                for (int day : {2, 3, 30, 31}) {
                    QCOMPARE(title(day), red);
                    QCOMPARE(value(day), red);
                }
                // Only the titles are checked for these weekdays.
                for (int day : {1, 4, 29})
                    QCOMPARE(title(day), QColor());
            });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // The month runs up to, not including, the next month's first day:
    // December up to 1 January. The timesheet rows come from the month's own
    // rebuild, the hours and pay from the records of the month.
    void decemberRunsToTheNewYear()
    {
        TestProgram t;
        const int group = t.db.addGroup(QStringLiteral("Арматура"));
        const int worker = t.db.addWorker(QStringLiteral("Абрамов А.А."));
        // Work at 10 per hour on 30 November, 1 December, 31 December and 1 January. Only December
        // is rebuilt and shown.
        for (const auto &[date, hours] :
             {std::pair{QDate(2023, 11, 30), 1}, std::pair{QDate(2023, 12, 1), 2},
              std::pair{QDate(2023, 12, 31), 4}, std::pair{QDate(2024, 1, 1), 8}})
            addWork(t.db, {worker, group, 7777, 0, date, hours, "10"});
        const QSqlDatabase client = t.program->database().ADO_DB;
        db::rebuildHourWorkMonth(client, 2023, 12);
        t.activateSheet();
        inTimesheet(t, NomenclatureTimesheetWindow::Mode::UtilityWork, QDate(2023, 12, 5),
                    [&](const GroupedMonthPage &w) {
                        // Only the 1st and 31st count: 2 + 4 = 6 h, 6 x 10 = 60.00.
                        QCOMPARE(shownRows(w.grid()),
                                 (QStringList{"H Арматура|||||",
                                              "  Абрамов А.А.|дн.|d1=2 d31=4|60.00|6|10.00",
                                              "F ИТОГО:|||60.00||"}));
                        // f_price_nom carries the group's pay for the month, here 60.00.
                        QCOMPARE(w.lines()->value(0, QStringLiteral("f_price_nom")).toString(),
                                 QStringLiteral("60.00"));
                    });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // The grid reads the month once; "Обновить" reads it again and stays on
    // the user's line.
    void refreshReadsTheMonthAgain()
    {
        TestProgram t;
        const March m = addMarch(t);
        t.activateSheet();
        inTimesheet(
            t, NomenclatureTimesheetWindow::Mode::UtilityWork, QDate(2024, 3, 20),
            [&](const GroupedMonthPage &w) {
                // Puts the dataset's cursor on Борисов's line. The grid's current row follows it
                // and is kept to check after the refresh.
                QVERIFY(w.lines()->locate(QStringLiteral("fio"), QStringLiteral("Борисов Б.Б.")));
                const int current = w.grid()->currentIndex().row();
                // New work and a rebuild are added while the dialog is open. The grid must still
                // show the month as first read.
                addWork(t.db, {m.borisov, m.armature, 7777, 0, QDate(2024, 3, 12), 2, "100"});
                db::rebuildHourWorkMonth(t.program->database().ADO_DB, 2024, 3);
                QCOMPARE(shownRows(w.grid()).at(3),
                         QStringLiteral("  Борисов Б.Б.|дн.|d4=3 d11=5|801.50|8|100.19"));
                w.refreshButton()->click();
                const QStringList rows = shownRows(w.grid());
                // After refreshing: 801.50 + 2 x 100 = 1001.50 over 10 h, giving 100.15 per hour.
                QCOMPARE(rows.at(3),
                         QStringLiteral("  Борисов Б.Б.|дн.|d4=3 d11=5 d12=2|1001.50|10|100.15"));
                // The Арматура footer is 2263.50 + 200 = 2463.50.
                QCOMPARE(rows.at(4), QStringLiteral("F ИТОГО:|||2463.50||"));
                // The rebuild gave Гусев his row.
                QCOMPARE(rows.mid(6), (QStringList{"  Абрамов А.А.|дн.|d6=2|200.00|2|116.00",
                                                   "  Гусев Г.Г.|дн.|d7=1|50.00|1|50.00",
                                                   "F ИТОГО:|||250.00||"}));
                // Refreshing keeps the cursor on the same worker and the same grid row.
                QCOMPARE(w.lines()->text(QStringLiteral("fio")), QStringLiteral("Борисов Б.Б."));
                QCOMPARE(w.grid()->currentIndex().row(), current);
            });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // The sheet's group pay is the group's pay of the month over all its
    // records (Гусев's without a timesheet row too), a number in its shortest
    // form: 250.00 gives 250.
    void exportWritesGroupsWithTheirMonthsPay()
    {
        TestProgram t;
        addMarch(t);
        t.activateSheet();
        // The capture records the workbooks the export opens.
        ExportCapture capture;
        inTimesheet(t, NomenclatureTimesheetWindow::Mode::UtilityWork, QDate(2024, 3, 20),
                    [&](const GroupedMonthPage &w) {
                        // Grid row 6 is the first line of Бетон. It is the fourth worker line
                        // after three lines, a footer and a header, so the dataset's recNo is 4.
                        // Exporting must leave both where they were.
                        w.grid()->setCurrentIndex(w.grid()->model()->index(6, 0));
                        w.exportButton()->click();
                        QCOMPARE(w.exportButton()->text(), QStringLiteral("Excel (7 из ...)"));
                        QCOMPARE(w.grid()->currentIndex().row(), 6);
                        QCOMPARE(w.lines()->recNo(), 4);
                    });
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(capture.opened.size(), 1);
        XlsxReadback sheet;
        // `load` returns an empty string on success.
        QCOMPARE(sheet.load(capture.lastWorkbook()), QString());
        QStringList dayTitles;
        // The title row holds each day's number, so day d is written as "d<d>=<d>".
        for (int d = 1; d <= 31; ++d)
            dayTitles << QStringLiteral("d%1=%1").arg(d);
        const QStringList rows = sheetRows(sheet, 12);
        // Row 1 holds the month, row 2 the column titles, row 3 the first group.
        QCOMPARE(rows.mid(0, 3), (QStringList{"Март 2024||||||",
                                              "ХОЗ. РАБОТЫ|Фамилия И.О.||" + dayTitles.join(' ') +
                                                  "|Итого (ч.)|Итого (р.)|Час (р.)",
                                              "Арматура||||||"}));
        // Numbers appear in shortest form: 960.00 becomes 960 and 125.50 becomes 125.5. Бетон's
        // 250 counts Гусев's 50 though he has no line, and the total is 2263.5 + 250 = 2513.5.
        QCOMPARE(
            sortedWithinWorker(rows.mid(3), 1),
            (QStringList{"|Абрамов А.А.|дн.|d4=8|8|960|116", "|Абрамов А.А.|ноч.|d5=4|4|502|125.5",
                         "|Борисов Б.Б.|дн.|d4=3 d11=5|8|801.5|100.19", "|ИТОГО:||||2263.5|",
                         "Бетон||||||", "|Абрамов А.А.|дн.|d6=2|2|200|116", "|ИТОГО:||||250|",
                         "ИТОГО:|||||2513.5|", "||||||"}));
        // Days, hours and amounts are numbers; names, flags and labels text.
        for (int column : {7, 35, 36, 37})
            QVERIFY(sheet.cell(column, 4).isNumber);
        // Columns 4 and 34 hold the titles of days 1 and 31 in row 2.
        for (int column : {4, 34})
            QVERIFY(sheet.cell(column, 2).isNumber);
        // Rows 7, 10 and 11 are the two group footers and the grand total. Their pay is a bold
        // number and does not carry format 49, which the text cells checked below do carry.
        for (int row : {7, 10, 11}) {
            QVERIFY(sheet.cell(36, row).isNumber && sheet.cell(36, row).bold);
            QCOMPARE(sheet.cell(36, row).numberFormat == 49, false);
        }
        QCOMPARE(sheet.cell(2, 4).numberFormat, 49);
        QCOMPARE(sheet.cell(3, 4).numberFormat, 49);
        QVERIFY(!sheet.cell(2, 4).bold && !sheet.cell(36, 4).bold);
        // The labels are the month, the mode title, the hours title, the first group, the footer
        // label, the second group and the grand total label.
        const QList<std::pair<int, int>> labels{{1, 1}, {1, 2}, {35, 2}, {1, 3},
                                                {2, 7}, {1, 8}, {1, 11}};
        for (const auto &[column, row] : labels)
            QVERIFY(sheet.cell(column, row).bold && sheet.cell(column, row).numberFormat == 49);
    }

    void emptyMonthShowsNothingAndExportsZeroTotals()
    {
        TestProgram t;
        addMarch(t);
        t.activateSheet();
        ExportCapture capture;
        inTimesheet(t, NomenclatureTimesheetWindow::Mode::AveragePieceRate, QDate(2024, 4, 2),
                    [&](const GroupedMonthPage &w) {
                        // April has no 7778 work, so the grid is empty but its dataset is still
                        // open.
                        QCOMPARE(w.grid()->model()->rowCount(), 0);
                        QVERIFY(w.lines()->isOpen());
                        w.exportButton()->click();
                        QCOMPARE(w.exportButton()->text(), QStringLiteral("Excel (0 из ...)"));
                    });
        QVERIFY(t.messages.boxes.isEmpty());
        XlsxReadback sheet;
        QCOMPARE(sheet.load(capture.lastWorkbook()), QString());
        // The sheet has six rows: month, titles, an empty line, a group total of 0, the grand
        // total of 0, and a blank row.
        const QStringList rows = sheetRows(sheet, 6);
        QVERIFY(rows.at(1).startsWith(QStringLiteral("СР. СДЕЛЬНАЯ|Фамилия И.О.||d1=1 ")));
        QCOMPARE(rows.mid(2), (QStringList{"||||||", "|ИТОГО:||||0|", "ИТОГО:|||||0|", "||||||"}));
        QCOMPARE(rows.at(0), QStringLiteral("Апрель 2024||||||"));
        // The zero total is still written as a number.
        QVERIFY(sheet.cell(36, 5).isNumber);
    }

    // From the menu, both modes: the current month and year.
    void menuOpensEachModeForTheCurrentMonth_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("utility work")
            << "Табель хоз. работ" << int(NomenclatureTimesheetWindow::Mode::UtilityWork)
            << "Табель по ном. гр. хоз. работы (31)";
        QTest::newRow("average piece rate")
            << "Табель ср. сдельная" << int(NomenclatureTimesheetWindow::Mode::AveragePieceRate)
            << "Табель по ном. гр. ср. сдельная (31)";
    }
    void menuOpensEachModeForTheCurrentMonth()
    {
        QFETCH(QString, item);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        TestProgram t;
        // The test uses the real current date, so the expected month and year follow the calendar.
        const QDate today = QDate::currentDate();
        const int group = t.db.addGroup(QStringLiteral("Арматура"));
        const int worker = t.db.addWorker(QStringLiteral("Абрамов А.А."));
        const QDate first(today.year(), today.month(), 1);
        addWork(t.db, {worker, group, 7777, 0, first, 3, "100"});
        addWork(t.db, {worker, group, 7778, 1, first, 5, "120"});
        // An h_tabel row dated last year gives the year box a second year. That is why `count()`
        // must be 2.
        t.db.exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena) "
                                 "values(1, 1, ?, 1)"),
                  {today.year() - 1});
        const QSqlDatabase client = t.program->database().ADO_DB;
        db::rebuildHourWorkMonth(client, today.year(), today.month());
        t.activateSheet();

        QAction *action = nullptr;
        // Walks the menu bar: "Табель", then the item for this mode, then "По номенклатуре". If no
        // such action is found, the QVERIFY below fails.
        for (QAction *menu : SheetPage().menuBar()->actions()) {
            if (menu->text() != QStringLiteral("Табель") || !menu->menu())
                continue;
            for (QAction *sub : menu->menu()->actions()) {
                if (sub->text() != item || !sub->menu())
                    continue;
                for (QAction *a : sub->menu()->actions()) {
                    if (a->text() == QStringLiteral("По номенклатуре"))
                        action = a;
                }
            }
        }
        QVERIFY(action);
        QStringList rows;
        QVERIFY(whileModal<QDialog>([&] { action->trigger(); },
                                    [&](QDialog *d) {
                                        QCOMPARE(d->objectName(), QStringLiteral("TForm31"));
                                        QCOMPARE(d->windowTitle(), caption);
                                        const GroupedMonthPage w(d);
                                        QCOMPARE(w.lines()->objectName(), linesOf(mode));
                                        // The month box index starts at 0, so March is index 2.
                                        QCOMPARE(w.monthBox()->currentIndex() + 1, today.month());
                                        QCOMPARE(w.yearBox()->currentData().toInt(), today.year());
                                        QCOMPARE(w.yearBox()->count(), 2);
                                        rows = shownRows(w.grid());
                                    }));
        // Each mode shows only its own kind: 3 h x 100 by day, or 5 h x 120 by night.
        const QString line = NomenclatureTimesheetWindow::Mode(mode) ==
                                     NomenclatureTimesheetWindow::Mode::UtilityWork
                                 ? QStringLiteral("  Абрамов А.А.|дн.|d1=3|300.00|3|100.00")
                                 : QStringLiteral("  Абрамов А.А.|ноч.|d1=5|600.00|5|120.00");
        QCOMPARE(rows.value(1), line);
        // The three rows are the group header, the single line and the footer.
        QCOMPARE(rows.size(), 3);
        // The dataset of years is closed once the dialog has gone.
        QVERIFY(!datasetOf(findWindow("TForm31"), "q_year")->isOpen());
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // A statement the server rejects is shown; the window stays and reads
    // again once the server answers.
    void serverErrorIsShown()
    {
        TestProgram t;
        addMarch(t);
        t.activateSheet();
        inTimesheet(t, NomenclatureTimesheetWindow::Mode::UtilityWork, QDate(2024, 3, 20),
                    [&](const GroupedMonthPage &w) {
                        // Renaming the table makes the next read fail on the server. Picking
                        // February triggers that read.
                        t.db.exec(QStringLiteral(
                            "alter table accounts_dep.fatigue rename to fatigue_away"));
                        w.pickMonth(2, 2024);
                        // Exactly one message box appears, and its text names the missing table.
                        // The grid is left empty.
                        QCOMPARE(t.messages.boxes.size(), 1);
                        QVERIFY2(t.messages.boxes.first().text.contains(QStringLiteral("fatigue")),
                                 qPrintable(t.messages.lines().join('\n')));
                        QCOMPARE(w.grid()->model()->rowCount(), 0);
                        t.db.exec(QStringLiteral(
                            "alter table accounts_dep.fatigue_away rename to fatigue"));
                        // With the table back, refreshing reads February again: the leap day's 8 h
                        // x 100 = 800.00.
                        w.refreshButton()->click();
                        QCOMPARE(shownRows(w.grid()).value(1),
                                 QStringLiteral("  Абрамов А.А.|дн.|d29=8|800.00|8|100.00"));
                    });
        // Still one box after the dialog closes, so the refresh raised no further message.
        QCOMPARE(t.messages.boxes.size(), 1);
    }
};

TABEL_TEST(NomenclatureTimesheetTest)
#include "test_nomenclature_timesheet.moc"
