// The reports window around its reports: the menu's period, the login's
// restrictions, and the product summary's export read back from the file.
#include "report_fixture.h"

#include "core/access_codes.h"
#include "db/dataset.h"
#include "export/sheet_writer.h"
#include "report/period_reports.h"
#include "support/export_capture.h"
#include "support/modal_driver.h"
#include "support/pages_reports.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "support/window_lookup.h"
#include "support/xlsx_readback.h"
#include "ui/reports/reports_window.h"
#include "ui/widgets/radio_group.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// kMarch and kApril bound the period the tests pass to setPeriod over addMarchPlant's data; the
// "пустой период" data row passes them the other way round, from after to, and expects no rows.
const QDate kMarch(2025, 3, 1);
const QDate kApril(2025, 4, 1);

// A spreadsheet program that cannot be reached.
class NoSpreadsheet : public SpreadsheetBackend
{
public:
    // Every call reports failure, so a sheet writer built on this backend can neither attach nor
    // open a workbook; exportWithoutSpreadsheet expects exactly two error messages from that.
    bool attach() override { return false; }
    bool isAttached() const override { return false; }
    bool openWorkbook(const QString &) override { return false; }
    CellResult writeCell(const CellWrite &) override { return CellResult::Failed; }
    ShowResult setVisible(bool) override { return ShowResult::NotOpened; }
};

// While alive, every sheet writer finds no spreadsheet program.
class WithoutSpreadsheet
{
public:
    // Sheet writers made while this object lives get NoSpreadsheet; the destructor sets an empty
    // factory, as ExportCapture's destructor does.
    WithoutSpreadsheet()
    {
        SheetWriter::setBackendFactory([] { return std::make_unique<NoSpreadsheet>(); });
    }
    ~WithoutSpreadsheet() { SheetWriter::setBackendFactory({}); }
    // Copying is deleted so that exactly one destructor resets the factory.
    WithoutSpreadsheet(const WithoutSpreadsheet &) = delete;
    WithoutSpreadsheet &operator=(const WithoutSpreadsheet &) = delete;
};

// Reads columns 1 to 5 of the given row, left to right, the same width and order as kHeader; cell
// takes the column first and the row second.
QStringList sheetRow(const XlsxReadback &sheet, int row)
{
    QStringList cells;
    for (int c = 1; c <= 5; ++c)
        cells << sheet.cell(c, row).value;
    return cells;
}

// Every export must write this row first, for any product kind and also for an empty period.
const QStringList kHeader{"Наименование", "Операция", "Вид продукции", "Коробки", "Кол-во"};

} // namespace

class ReportsWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Runs once before all test functions.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // From the menu, the four reports cover the whole previous month: its
    // last day is in, the first day of this month and the day before the
    // previous month are out.
    void menuPeriodIsThePreviousMonth()
    {
        TestProgram t;
        // The period comes from today's date. For example, if today is 2025-05-14, then thisMonth
        // is 2025-05-01 and lastMonth is 2025-04-01. The records then fall on 2025-04-30 (7
        // pieces, counted), 2025-05-01 (100, excluded) and 2025-03-31 (50, excluded).
        const QDate today = QDate::currentDate();
        const QDate thisMonth(today.year(), today.month(), 1);
        const QDate lastMonth = thisMonth.addMonths(-1);
        const int worker = t.db.addWorker(QStringLiteral("Алексеев А.А."));
        const int product =
            t.db.addProduct(QStringLiteral("ШК-1"), t.db.addGroup(QStringLiteral("Шкафы")), 2);
        const int operation =
            t.db.addOperation(product, t.db.addKind(QStringLiteral("Сварка")), 0, "2");
        // One record sits on each edge of the period. A total that includes 100 or 50 therefore
        // means a boundary is off by one day.
        for (const auto &[date, pieces] :
             {std::pair{thisMonth.addDays(-1), 7}, std::pair{thisMonth, 100},
              std::pair{lastMonth.addDays(-1), 50}}) {
            TestDatabase::Record r;
            r.date = date;
            r.workerId = worker;
            r.productId = product;
            r.operationId = operation;
            r.cena = QStringLiteral("2");
            r.kolVo = pieces;
            t.db.addRecord(r);
        }
        t.activateSheet();

        // Pieces 7, boxes 14, money 14.00 and 11.67 without the coefficient.
        const QList<std::pair<Report, QString>> reports{{Workers, "Итого: 14.00 11.67"},
                                                        {Products, "Итого: 14 7"},
                                                        {WorkerDetail, "Итого: 14.00 11.67"},
                                                        {ProductDetail, "Итого: 0 14 7 14.00"}};
        QList<PrintedReport> printed;
        bool shown = false;
        // The action is queued before the menu opens the window modally. It runs inside that modal
        // loop, prints all four reports in order, then rejects the dialog so that openMenu
        // returns.
        onNextModal([&](QDialog *d) {
            shown = d == findWindow<ReportsWindow>("TForm18");
            for (const auto &[report, total] : reports) {
                const ReportButton r = reportButton(report);
                printed << pressReport(r.button, r.layout,
                                       m_dir.filePath(QStringLiteral("menu%1.pdf").arg(report)));
            }
            d->reject();
        });
        // Returns only after the action has rejected the window.
        SheetPage().openMenu({QStringLiteral("Отчеты"), QStringLiteral("Сводные отчеты")});
        QVERIFY(shown);
        QCOMPARE(printed.size(), reports.size());
        // No message box means none of the four reports raised an error or asked a question.
        QVERIFY(t.messages.boxes.isEmpty());
        for (int i = 0; i < reports.size(); ++i) {
            const ReportButton r = reportButton(reports[i].first);
            // The title must be what expectedTitle builds from the report's name and the bounds
            // lastMonth and thisMonth. The first line of the first page repeats that title,
            // trimmed.
            QCOMPARE(printed[i].title, expectedTitle(r.name, lastMonth, thisMonth));
            QCOMPARE(pageLines(printed[i].pages.value(0)).value(0), printed[i].title.trimmed());
            QCOMPARE(bodyLines(printed[i].pages).last(), reports[i].second);
        }
    }

    // The acceptance role sees finished products only; the one report button
    // the login leaves it prints them.
    void acceptanceRolePrintsFinishedProducts()
    {
        TestProgram t;
        addMarchPlant(t.db);
        PrintedReport printed;
        // The checks run inside the callback given to login, while the acceptance code is logged
        // in; login's result is checked as well.
        QVERIFY(t.login(core::kAcceptanceCode, [&] {
            const ReportsPage page;
            // Index 1 of the product kind selector is the finished-product kind, as
            // exportProductSummary_data's rows show. The selector is fixed there and cannot be
            // changed.
            QCOMPARE(page.productKind()->itemIndex(), 1);
            QVERIFY(!page.productKind()->isEnabled());
            for (QPushButton *off :
                 {page.workers(), page.products(), page.workerDetail(), page.excel()})
                QVERIFY(!off->isEnabled());
            QVERIFY(page.productDetail()->isEnabled());
            page.setPeriod(kMarch, kApril);
            // Only the product detail report is enabled, so its button and layout are pressed
            // directly.
            printed = pressReport(page.productDetail(), &page.window->productDetailReport(),
                                  m_dir.filePath(QStringLiteral("acceptance.pdf")));
        }));
        QVERIFY(printed.previewShown);
        const QStringList body = bodyLines(printed.pages);
        QCOMPARE(body.last(), QStringLiteral("Итого: 2 47.1 23 117.60"));
        // The blank kind's name must appear nowhere in the body, which shows the filter was
        // applied.
        QVERIFY(!body.join(QLatin1Char('\n')).contains(QStringLiteral("Заготовки")));
    }

    // The product summary: header, one row per line of the summary with the
    // colour in the operation's name, the caption counting the rows.
    void exportProductSummary_data()
    {
        // kind is the product kind selector's index: 0 gives all rows, 1 finished products only, 2
        // blanks only, as the third column of the expected rows confirms.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<QStringList>>("rows");

        const QStringList weldRack{"Стеллажи", "Сварка", "Готовая продукция", "7.2", "6"};
        const QStringList cutRack{"Стеллажи", "Резка", "Заготовки", "27.6", "23"};
        const QStringList cutCabinet{"Шкафы", "Резка", "Заготовки", "37.5", "15"};
        const QStringList weldCabinet{"Шкафы", "Сварка", "Готовая продукция", "12.5", "5"};
        const QStringList primed{"Шкафы", "Окраска (грунт)", "Готовая продукция", "10", "4"};
        // A colour is part of the operation's name, so painted products with and without a colour
        // stay on separate rows.
        const QStringList coloured{"Шкафы", "Окраска (цвет: 7)", "Готовая продукция", "15", "6"};
        QTest::newRow("все") << 0 << kMarch << kApril
                             << QList<QStringList>{weldRack,    cutRack, cutCabinet,
                                                   weldCabinet, primed,  coloured};
        QTest::newRow("готовая продукция")
            << 1 << kMarch << kApril << QList<QStringList>{weldRack, weldCabinet, primed, coloured};
        QTest::newRow("заготовки")
            << 2 << kMarch << kApril << QList<QStringList>{cutRack, cutCabinet};
        // With from after to, the period is empty: no data rows and the caption "Excel (0 из 0)".
        QTest::newRow("пустой период") << 0 << kApril << kMarch << QList<QStringList>{};
    }
    void exportProductSummary()
    {
        QFETCH(int, kind);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<QStringList>, rows);
        TestProgram t;
        addMarchPlant(t.db);
        t.activateSheet();
        const ReportsPage page;
        page.productKind()->setItemIndex(kind);
        page.setPeriod(from, to);
        // The capture must exist before the click, so the writer the click creates uses its
        // backend.
        ExportCapture capture;
        page.excel()->click();

        QVERIFY(t.messages.boxes.isEmpty());
        const int n = int(rows.size());
        // The caption shows the row count twice; for example, the "готовая продукция" data row
        // expects "Excel (4 из 4)".
        QCOMPARE(page.excel()->text(), QStringLiteral("Excel (%1 из %1)").arg(n));
        QVERIFY(!page.productExport()->isOpen());
        // Exactly one workbook was handed over to be opened, and it is the one read back.
        QCOMPARE(capture.opened.size(), 1);
        XlsxReadback sheet;
        // load returns an error text, which is empty on success.
        QCOMPARE(sheet.load(capture.lastWorkbook()), QString());
        QCOMPARE(sheetRow(sheet, 1), kHeader);
        // Ordered by the group's name; within a group the order is open.
        QList<QStringList> written;
        // Data occupies rows 2 to n+1. Quantities must be stored as numbers rather than text, and
        // name cells must not be bold.
        for (int r = 2; r <= n + 1; ++r) {
            written << sheetRow(sheet, r);
            QVERIFY(sheet.cell(4, r).isNumber);
            QVERIFY(sheet.cell(5, r).isNumber);
            QVERIFY(!sheet.cell(1, r).bold);
            // written[r - 3] is the previous row and written[r - 2] the current one. For example,
            // at r = 3 it checks written[0] against written[1], so group names never decrease.
            if (r > 2)
                QVERIFY(written[r - 3][0] <= written[r - 2][0]);
        }
        // Nothing follows the last data row.
        QVERIFY(!sheet.hasCell(1, n + 2));
        // Both lists are sorted because the order within a group is open; the comparison then
        // ignores that order.
        std::sort(written.begin(), written.end());
        std::sort(rows.begin(), rows.end());
        QCOMPARE(written, rows);
    }

    // No spreadsheet program: the two messages, nothing written, the caption
    // as it was and the summary closed, so the next export reads the period
    // chosen then.
    void exportWithoutSpreadsheet()
    {
        TestProgram t;
        addMarchPlant(t.db);
        t.activateSheet();
        const ReportsPage page;
        page.setPeriod(kMarch, kApril);
        {
            // A first, successful export sets the caption to "Excel (6 из 6)", the six rows of the
            // full period.
            ExportCapture capture;
            page.excel()->click();
        }
        QCOMPARE(page.excel()->text(), QStringLiteral("Excel (6 из 6)"));

        {
            // The scope limits the failing backend to this single click; the factory is reset when
            // `none` goes out of scope.
            const WithoutSpreadsheet none;
            page.excel()->click();
        }
        // Both messages appear, in this order, and nothing else.
        QCOMPARE(t.messages.lines(),
                 (QStringList{"Ошибка: Невозможно открыть Microsoft Excel.",
                              "Ошибка: Ошибка открытия файла Microsoft Excel."}));
        QCOMPARE(page.excel()->text(), QStringLiteral("Excel (6 из 6)"));
        QVERIFY(!page.productExport()->isOpen());
        // No override cursor may be left set after the failed export.
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // Only `from` changes. With from and to both set to April the period is empty, so "0 из 0"
        // proves the period was read again.
        page.from()->setDate(kApril);
        ExportCapture capture;
        page.excel()->click();
        QCOMPARE(page.excel()->text(), QStringLiteral("Excel (0 из 0)"));
        XlsxReadback sheet;
        QCOMPARE(sheet.load(capture.lastWorkbook()), QString());
        QCOMPARE(sheetRow(sheet, 1), kHeader);
        QVERIFY(!sheet.hasCell(1, 2));
        // The successful export added no message to the two from the failure.
        QCOMPARE(t.messages.boxes.size(), 2);
    }
};

TABEL_TEST(ReportsWindowTest)

#include "test_reports_window.moc"
