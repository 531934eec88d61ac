// The payroll summary: each worker's pay of the month by nomenclature group,
// from production and hour work, with group footers, month bounds, "Обновить",
// the export and the opening from the menu.
#include "db/database.h"
#include "db/dataset.h"
#include "export/sheet_writer.h"
#include "export/xlsx_backend.h"
#include "support/dataset_values.h"
#include "support/export_capture.h"
#include "support/modal_driver.h"
#include "support/pages_sheet.h"
#include "support/pages_timesheets.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "support/window_lookup.h"
#include "support/xlsx_readback.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/timesheets/payroll_summary_window.h"
#include "ui/widgets/grouped_grid.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

using RowKind = models::GroupedDatasetModel::RowKind;

// Pay of the fixtures: production records (pieces x price) under a product's
// group, and hour work (hours x price per hour) under its own group.
struct Plant
{
    // Keeps a reference to the database, so a Plant must not outlive the TestDatabase it was built
    // on.
    explicit Plant(TestDatabase &database) : db(database) {}

    // Adds a group with one product named after it plus "-1" and one operation of the shared kind,
    // and records the product and operation under the group id; produced() depends on that entry,
    // so call this before recording pay in the group.
    int group(const QString &name)
    {
        const int id = db.addGroup(name);
        const int product = db.addProduct(name + QStringLiteral("-1"), id);
        products.insert(id, {product, db.addOperation(product, kind(), 0, QStringLiteral("1"))});
        return id;
    }
    // Creates the "Сборка" kind on first use and then returns the same id, so every operation made
    // by this Plant shares one kind.
    int kind()
    {
        if (!m_kind)
            m_kind = db.addKind(QStringLiteral("Сборка"));
        return m_kind;
    }
    // Pay here is pieces times price, booked under the product and operation that group() stored;
    // for a group not added through group() the lookup yields zeros.
    void produced(int worker, int group, const QDate &date, int pieces, const QString &price)
    {
        TestDatabase::Record r;
        r.date = date;
        r.workerId = worker;
        r.productId = products.value(group).first;
        r.operationId = products.value(group).second;
        r.kolVo = pieces;
        r.cena = price;
        db.addRecord(r);
    }
    // Writes one hour-work line straight into the fatigue table, with id_o fixed at 7777, month
    // and year split out of the date, and the price cast to numeric on the server; pay is hours
    // times price.
    void hourWork(int worker, int group, const QDate &date, int hours, const QString &price)
    {
        db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, "
                               "i_mnth, i_year, cnt, price) values(?, 7777, ?, ?, ?, ?, ?, "
                               "?::numeric)"),
                {group, worker, date, date.month(), date.year(), hours, price});
    }
    // The year lists offer the years of the timesheet table.
    void timesheetYear(int year)
    {
        // Adds one timesheet row for worker 1 in January; only the year matters, since the
        // summary's year list is read from this table.
        db.exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena) "
                               "values(1, 1, ?, 1)"),
                {year});
    }

    TestDatabase &db;
    // Filled only by group(); the pair is read back by produced().
    QHash<int, QPair<int, int>> products; // group -> product, operation
    int m_kind = 0;
};

// Group ids returned by addMarch, so tests can add more pay to a known group.
struct March
{
    int armature = 0;
    int concrete = 0;
    int steel = 0;
};

// March 2024: Абрамов paid in two groups; Борисов paid 50.00 in one group on
// one day from production and 50.00 from hour work; Гусев and Дронов with
// 10.50 and 2.50; lines just outside the month.
March addMarch(Plant &p)
{
    // Traced pay: Абрамов 10 x 10 = 100.00 in Арматура and 12 x 10 = 120.00 in Бетон; Борисов 5 x
    // 10 production plus 5 x 10 hours = 100.00; Гусев 1 x 10.5 = 10.50 on 31 March; Дронов 1 x 2.5
    // = 2.50 on 1 March.
    const int armature = p.group(QStringLiteral("Арматура"));
    const int concrete = p.group(QStringLiteral("Бетон"));
    const int steel = p.group(QStringLiteral("Сталь"));
    const int abramov = p.db.addWorker(QStringLiteral("Абрамов А.А."));
    const int borisov = p.db.addWorker(QStringLiteral("Борисов Б.Б."));
    const int gusev = p.db.addWorker(QStringLiteral("Гусев Г.Г."));
    const int dronov = p.db.addWorker(QStringLiteral("Дронов Д.Д."));
    p.produced(abramov, armature, QDate(2024, 3, 4), 10, QStringLiteral("10"));
    p.produced(abramov, concrete, QDate(2024, 3, 5), 12, QStringLiteral("10"));
    p.produced(borisov, armature, QDate(2024, 3, 6), 5, QStringLiteral("10"));
    p.hourWork(borisov, armature, QDate(2024, 3, 6), 5, QStringLiteral("10"));
    p.hourWork(gusev, steel, QDate(2024, 3, 31), 1, QStringLiteral("10.5"));
    p.produced(dronov, steel, QDate(2024, 3, 1), 1, QStringLiteral("2.5"));
    // These two lines fall on 29 February and 1 April and must be left out of March;
    // serverErrorIsShown reads the February one back as 7.00.
    p.produced(dronov, steel, QDate(2024, 2, 29), 1, QStringLiteral("7"));
    p.hourWork(gusev, steel, QDate(2024, 4, 1), 1, QStringLiteral("7"));
    p.timesheetYear(2024);
    return {armature, concrete, steel};
}

// Every grid row: a mark for group headers (H) and footers (F), then the
// cells of the shown columns.
QStringList shownRows(const widgets::GroupedGrid *grid)
{
    // Hidden columns are skipped, so with s_nom hidden a header row reads "Арматура||" and a
    // worker line reads name|amount|amount.
    QStringList rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QStringList cells;
        for (const models::GridColumn &c : grid->columns()) {
            if (grid->isColumnShown(c.field))
                cells << grid->cellText(row, c.field);
        }
        const RowKind kind = grid->rowKind(row);
        rows << (kind == RowKind::GroupHeader   ? QStringLiteral("H ")
                 : kind == RowKind::GroupFooter ? QStringLiteral("F ")
                                                : QStringLiteral("  ")) +
                    cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The payroll summary as the menu shows it, on the month of `today`.
void inSummary(TestProgram &t, const QDate &today,
               const std::function<void(const GroupedMonthPage &)> &work)
{
    // Finds the summary window by its object name, opens it modally for the month of today, and
    // runs work on the dialog while it is shown.
    auto *summary = findWindow<PayrollSummaryWindow>("TForm30");
    QVERIFY(whileModal<QDialog>([&] { summary->showForMonth(today); },
                                [&](QDialog *d) { work(GroupedMonthPage(d)); }));
}

// Sheet rows 1 ... last, cells 1 ... 4 joined by "|".
QStringList sheetRows(const XlsxReadback &sheet, int last)
{
    // Rows and columns are 1-based, so the first sheet row is the month title.
    QStringList rows;
    for (int r = 1; r <= last; ++r) {
        QStringList cells;
        for (int c = 1; c <= 4; ++c)
            cells << sheet.cell(c, r).value;
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// Tests the payroll summary window against a live database: each test builds its own fixtures in a
// fresh TestProgram, opens the window modally on a chosen month, checks the grid's grouped rows,
// the dataset's current line, the export workbook and the message boxes, then checks what is
// closed or left after the dialog ends.
class PayrollSummaryTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before any test function.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void groupsTheMonthsPayWithFooters()
    {
        TestProgram t;
        Plant p(t.db);
        addMarch(p);
        t.activateSheet();
        inSummary(t, QDate(2024, 3, 20), [&](const GroupedMonthPage &w) {
            // The tester checks the model's consistency for as long as the lambda runs, so any row
            // change during the checks is verified too.
            QAbstractItemModelTester tester(w.grid()->model(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            // Worked by hand: 100.00 / 1.2 = 83.33, 120.00 / 1.2 = 100.00; Борисов's
            // equal amounts from production and hour work both count.
            QCOMPARE(shownRows(w.grid()), (QStringList{
                                              "H Арматура||",
                                              "  Абрамов А.А.|100.00|83.33",
                                              "  Борисов Б.Б.|100.00|83.33",
                                              "F ИТОГО:|200.00|166.66",
                                              "H Бетон||",
                                              "  Абрамов А.А.|120.00|100.00",
                                              "F ИТОГО:|120.00|100.00",
                                              "H Сталь||",
                                              "  Гусев Г.Г.|10.50|8.75",
                                              "  Дронов Д.Д.|2.50|2.08",
                                              "F ИТОГО:|13.00|10.83",
                                          }));
            QVERIFY(!w.grid()->isColumnShown(QStringLiteral("s_nom")));
            // The grid stands on the first line, and follows the user.
            QCOMPARE(w.grid()->currentIndex().row(), 1);
            // Row 5 is Абрамов under Бетон (rows 0–3 are Арматура's header, two lines and footer,
            // row 4 is Бетон's header), so the dataset's current line must follow to group Бетон.
            w.grid()->setCurrentIndex(w.grid()->model()->index(5, 1));
            QCOMPARE(w.lines()->text(QStringLiteral("s_nom")), QStringLiteral("Бетон"));
        });
        // After the dialog closes the timesheet dataset must be closed again.
        QVERIFY(!datasetOf(findWindow("TForm30"), "H_Tabel")->isOpen());
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // A month runs from its first day up to, not including, the next month's
    // first day; December up to 1 January.
    void monthBounds_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("lines");
        // Traced amounts: 30 November gives 1 x 1 = 1.00; 1 and 31 December give 2 + 4 = 6.00; 1
        // January gives 8.00, and 8 / 1.2 = 6.67.
        QTest::newRow("November") << 11 << 2023 << QStringList{"  Абрамов А.А.|1.00|0.83"};
        QTest::newRow("December") << 12 << 2023 << QStringList{"  Абрамов А.А.|6.00|5.00"};
        QTest::newRow("January") << 1 << 2024 << QStringList{"  Абрамов А.А.|8.00|6.67"};
        QTest::newRow("February, nothing") << 2 << 2024 << QStringList{};
    }
    void monthBounds()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QStringList, lines);
        TestProgram t;
        Plant p(t.db);
        const int group = p.group(QStringLiteral("Арматура"));
        const int abramov = t.db.addWorker(QStringLiteral("Абрамов А.А."));
        p.hourWork(abramov, group, QDate(2023, 11, 30), 1, QStringLiteral("1"));
        p.produced(abramov, group, QDate(2023, 12, 1), 2, QStringLiteral("1"));
        p.hourWork(abramov, group, QDate(2023, 12, 31), 4, QStringLiteral("1"));
        p.produced(abramov, group, QDate(2024, 1, 1), 8, QStringLiteral("1"));
        // Both years are put in the table so the year list can offer each month the data rows
        // pick.
        p.timesheetYear(2023);
        p.timesheetYear(2024);
        t.activateSheet();
        inSummary(t, QDate(2024, 3, 1), [&](const GroupedMonthPage &w) {
            w.pickMonth(month, year);
            const QStringList rows = shownRows(w.grid());
            QCOMPARE(rows.filter(QStringLiteral("Абрамов")), lines);
            // A month with pay shows one header, Абрамов's line and one footer; an empty month
            // shows no rows at all.
            QCOMPARE(rows.size(), lines.isEmpty() ? 0 : 3);
            // The upper bound parameter is the first day of the next month, for December 2023 that
            // is 1 January 2024.
            QCOMPARE(w.lines()->param(QStringLiteral("data4")).toDate(),
                     QDate(year, month, 1).addMonths(1));
        });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // The grid reads the month once; "Обновить" reads it again and stays on
    // the user's line.
    void refreshReadsTheMonthAgain()
    {
        TestProgram t;
        Plant p(t.db);
        const March march = addMarch(p);
        t.activateSheet();
        inSummary(t, QDate(2024, 3, 20), [&](const GroupedMonthPage &w) {
            // Puts the dataset on Борисов's line before new pay is added, to check that the
            // refresh keeps it.
            QVERIFY(w.lines()->locate(QStringLiteral("fio"), QStringLiteral("Борисов Б.Б.")));
            const int ershov = t.db.addWorker(QStringLiteral("Ершов Е.Е."));
            p.produced(ershov, march.armature, QDate(2024, 3, 7), 3, QStringLiteral("1.5"));
            // Still 11 rows: 4 for Арматура, 3 for Бетон and 4 for Сталь, so Ершов's new line is
            // not shown before the refresh.
            QCOMPARE(shownRows(w.grid()).size(), 11);
            w.refreshButton()->click();
            const QStringList rows = shownRows(w.grid());
            // Ершов earns 3 x 1.5 = 4.50, and 4.50 / 1.2 = 3.75; the footer becomes 83.33 + 83.33
            // + 3.75 = 170.41.
            QCOMPARE(rows.mid(0, 5), (QStringList{
                                         "H Арматура||",
                                         "  Абрамов А.А.|100.00|83.33",
                                         "  Борисов Б.Б.|100.00|83.33",
                                         "  Ершов Е.Е.|4.50|3.75",
                                         "F ИТОГО:|204.50|170.41",
                                     }));
            QCOMPARE(w.lines()->text(QStringLiteral("fio")), QStringLiteral("Борисов Б.Б."));
            // Row 2 is Борисов, after the Арматура header and Абрамов.
            QCOMPARE(w.grid()->currentIndex().row(), 2);
        });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void exportWritesGroupsAndTotals()
    {
        TestProgram t;
        Plant p(t.db);
        addMarch(p);
        t.activateSheet();
        ExportCapture capture;
        inSummary(t, QDate(2024, 3, 20), [&](const GroupedMonthPage &w) {
            // Row 9 is Дронов, the second line under Сталь; the export must leave the cursor and
            // the dataset line there.
            w.grid()->setCurrentIndex(w.grid()->model()->index(9, 0));
            w.exportButton()->click();
            // Rows below the header, group rows included; the caption stays.
            QCOMPARE(w.exportButton()->text(), QStringLiteral("Excel (10 из ...)"));
            QCOMPARE(w.lines()->text(QStringLiteral("fio")), QStringLiteral("Дронов Д.Д."));
            QCOMPARE(w.grid()->currentIndex().row(), 9);
        });
        QVERIFY(t.messages.boxes.isEmpty());
        // ExportCapture records each workbook the export tries to open; exactly one must be
        // opened.
        QCOMPARE(capture.opened.size(), 1);
        XlsxReadback sheet;
        QCOMPARE(sheet.load(capture.lastWorkbook()), QString());
        // Totals in the shortest form: 10.50 + 2.50 gives 13.
        QCOMPARE(sheetRows(sheet, 15), (QStringList{
                                           "Март 2024|||",
                                           "Общая ЗП|Фамилия И.О.|Сумма (р.)|Сумма без РК (р.)",
                                           "Арматура|||",
                                           "|Абрамов А.А.|100|83.33",
                                           "|Борисов Б.Б.|100|83.33",
                                           "|ИТОГО:|200|166.66",
                                           "Бетон|||",
                                           "|Абрамов А.А.|120|100",
                                           "|ИТОГО:|120|100",
                                           "Сталь|||",
                                           "|Гусев Г.Г.|10.5|8.75",
                                           "|Дронов Д.Д.|2.5|2.08",
                                           "|ИТОГО:|13|10.83",
                                           "ИТОГО:||333|277.49",
                                           "|||",
                                       }));
        // Amounts and totals are numbers, names and labels text; labels,
        // headers and totals bold.
        for (int row : {4, 6, 13, 14}) {
            // Row 4 is Абрамов's plain line, rows 6 and 13 are group footers and row 14 the grand
            // total; format 49 is the xlsx built-in text format, so these cells must be stored as
            // numbers.
            for (int column : {3, 4}) {
                const XlsxReadback::Cell c = sheet.cell(column, row);
                QVERIFY2(c.isNumber && c.numberFormat != 49,
                         qPrintable(XlsxReadback::reference(column, row)));
                QCOMPARE(c.bold, row != 4);
            }
        }
        QCOMPARE(sheet.cell(2, 4).numberFormat, 49);
        QVERIFY(!sheet.cell(2, 4).bold);
        // Pairs are column, row: the title, two header cells, a group name, a footer label and the
        // grand total label.
        const QList<std::pair<int, int>> labels{{1, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 6}, {1, 14}};
        for (const auto &[column, row] : labels)
            QVERIFY(sheet.cell(column, row).bold && sheet.cell(column, row).numberFormat == 49);
        // Every column fitted to what it holds.
        for (int column = 1; column <= 4; ++column)
            QVERIFY(!sheet.columnWidth(column).isEmpty());
    }

    void emptyMonthShowsNothingAndExportsZeroTotals()
    {
        TestProgram t;
        Plant p(t.db);
        addMarch(p);
        t.activateSheet();
        ExportCapture capture;
        // No pay is booked in May, so the grid is empty while its dataset stays open.
        inSummary(t, QDate(2024, 5, 20), [&](const GroupedMonthPage &w) {
            QCOMPARE(w.grid()->model()->rowCount(), 0);
            QVERIFY(w.lines()->isOpen());
            w.exportButton()->click();
            QCOMPARE(w.exportButton()->text(), QStringLiteral("Excel (0 из ...)"));
        });
        QVERIFY(t.messages.boxes.isEmpty());
        XlsxReadback sheet;
        QCOMPARE(sheet.load(capture.lastWorkbook()), QString());
        // Even with no groups the sheet keeps the title, the header, one empty group row, a footer
        // of zeros and the grand total.
        QCOMPARE(sheetRows(sheet, 6), (QStringList{
                                          "Май 2024|||",
                                          "Общая ЗП|Фамилия И.О.|Сумма (р.)|Сумма без РК (р.)",
                                          "|||",
                                          "|ИТОГО:|0|0",
                                          "ИТОГО:||0|0",
                                          "|||",
                                      }));
        // The grand total's amount in an empty month is the number 0, not text.
        QVERIFY(sheet.cell(3, 5).isNumber);
    }

    // From the menu: the current month, in a year the timesheet table has no
    // row for yet.
    void menuOpensTheCurrentMonth()
    {
        TestProgram t;
        Plant p(t.db);
        const QDate today = QDate::currentDate();
        const int group = p.group(QStringLiteral("Арматура"));
        const int abramov = t.db.addWorker(QStringLiteral("Абрамов А.А."));
        // 3 x 2 = 6.00 on the first day of this month is shown; the previous month's 5 x 2 must
        // not be.
        p.hourWork(abramov, group, QDate(today.year(), today.month(), 1), 3, QStringLiteral("2"));
        p.hourWork(abramov, group, today.addMonths(-1), 5, QStringLiteral("2"));
        // Only last year is in the timesheet table, so the two year entries are last year and the
        // current year the window adds.
        p.timesheetYear(today.year() - 1);
        t.activateSheet();
        QAction *payroll = nullptr;
        // Looks up the action by the captions of the "Табель" menu and its item, as a user would
        // reach it.
        for (QAction *menu : SheetPage().menuBar()->actions()) {
            if (menu->text() == QStringLiteral("Табель") && menu->menu()) {
                for (QAction *a : menu->menu()->actions()) {
                    if (a->text() == QStringLiteral("Общий табель ЗП"))
                        payroll = a;
                }
            }
        }
        QVERIFY(payroll);
        bool shown = false;
        QVERIFY(whileModal<QDialog>(
            [&] { payroll->trigger(); },
            [&](QDialog *d) {
                QCOMPARE(d->objectName(), QStringLiteral("TForm30"));
                QCOMPARE(d->windowTitle(), QStringLiteral("Общий табель ЗП (30)"));
                const GroupedMonthPage w(d);
                QCOMPARE(w.monthBox()->currentIndex() + 1, today.month());
                QCOMPARE(w.yearBox()->currentData().toInt(), today.year());
                QCOMPARE(w.yearBox()->count(), 2);
                QCOMPARE(shownRows(w.grid()),
                         (QStringList{"H Арматура||", "  Абрамов А.А.|6.00|5.00",
                                      "F ИТОГО:|6.00|5.00"}));
                shown = true;
            }));
        // Fails if the dialog was never shown, since the check inside whileModal would then not
        // run.
        QVERIFY(shown);
        // The year list's dataset is closed once the dialog ends.
        QVERIFY(!datasetOf(findWindow("TForm30"), "q_year")->isOpen());
    }

    // A workbook the desktop cannot open is reported once; the window keeps
    // its line and the cursor, and the next export goes through.
    void exportThatCannotBeShownLeavesTheWindowAsItWas()
    {
        TestProgram t;
        Plant p(t.db);
        addMarch(p);
        t.activateSheet();
        QTemporaryDir folder;
        // Each export gets a backend writing into the temporary folder whose opener always fails,
        // so the file is saved but cannot be shown.
        SheetWriter::setBackendFactory([&folder] {
            auto backend = std::make_unique<XlsxBackend>();
            backend->setOutputDirectory(folder.path());
            backend->setOpener([](const QString &) { return false; });
            return backend;
        });
        // Resets the factory when the test returns, even after a failed check.
        const auto restore = qScopeGuard([] { SheetWriter::setBackendFactory({}); });
        inSummary(t, QDate(2024, 3, 20), [&](const GroupedMonthPage &w) {
            w.grid()->setCurrentIndex(w.grid()->model()->index(5, 0));
            w.exportButton()->click();
            // Reset before the second export, so that one uses the default backend that
            // ExportCapture sees.
            SheetWriter::setBackendFactory({});
            const QStringList saved = QDir(folder.path()).entryList({"*.xlsx"}, QDir::Files);
            QCOMPARE(saved.size(), 1);
            QCOMPARE(t.messages.lines(),
                     QStringList{"Ошибка: Ошибка открытия файла Microsoft Excel.\nФайл сохранён: " +
                                 QDir(folder.path()).filePath(saved.first())});
            QCOMPARE(w.grid()->currentIndex().row(), 5);
            QCOMPARE(w.lines()->text(QStringLiteral("s_nom")), QStringLiteral("Бетон"));
            // The busy cursor must be restored after the failed open.
            QVERIFY(!QApplication::overrideCursor());
            ExportCapture capture;
            w.exportButton()->click();
            QCOMPARE(capture.opened.size(), 1);
        });
        QCOMPARE(t.messages.boxes.size(), 1);
    }

    // A statement the server rejects is shown; the window stays and reads
    // again once the server answers.
    void serverErrorIsShown()
    {
        TestProgram t;
        Plant p(t.db);
        addMarch(p);
        t.activateSheet();
        inSummary(t, QDate(2024, 3, 20), [&](const GroupedMonthPage &w) {
            // Renaming the view the summary reads from makes the next read fail on the server.
            t.db.exec(QStringLiteral("alter view accounts_dep.v_nom_s rename to v_nom_s_away"));
            // Choosing another month triggers the read that fails.
            w.pickMonth(2, 2024);
            QCOMPARE(t.messages.boxes.size(), 1);
            QVERIFY2(t.messages.boxes.first().text.contains(QStringLiteral("v_nom_s")),
                     qPrintable(t.messages.lines().join('\n')));
            QCOMPARE(w.grid()->model()->rowCount(), 0);
            QVERIFY(w.window->isVisible());
            t.db.exec(QStringLiteral("alter view accounts_dep.v_nom_s_away rename to v_nom_s"));
            // After the view is restored the refresh reads February, where only Дронов's 29
            // February line of 7.00 falls; 7 / 1.2 = 5.83.
            w.refreshButton()->click();
            QCOMPARE(shownRows(w.grid()),
                     (QStringList{"H Сталь||", "  Дронов Д.Д.|7.00|5.83", "F ИТОГО:|7.00|5.83"}));
        });
        // Still one box, so the successful refresh adds no message.
        QCOMPARE(t.messages.boxes.size(), 1);
    }
};

TABEL_TEST(PayrollSummaryTest)
#include "test_payroll_summary.moc"
