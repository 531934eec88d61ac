// The reports window and the four period reports, pressed as a user presses
// them: what each report prints is read back from the PDF saved from its
// preview, never from the report object.
#include "report_fixture.h"

#include "db/dataset.h"
#include "report/period_reports.h"
#include "support/pages_reports.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/reports/reports_window.h"
#include "ui/widgets/radio_group.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The period runs from 1 March to 1 April, and the end date is exclusive: records of 31 March
// count and those of 1 April do not, as the server queries below also show with data >= ? and data
// < ?.
const QDate kMarch(2025, 3, 1);
const QDate kApril(2025, 4, 1);

// Sets both date edits of the reports window through a fresh ReportsPage; each test calls it only
// after activateSheet has brought up the sheet.
void setPeriod(const QDate &from, const QDate &to)
{
    ReportsPage().setPeriod(from, to);
}

} // namespace

// Each test builds its own TestProgram and data, so no test depends on what an earlier one
// printed; every PDF is read back from disk, not from the layout object.
class ReportsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // One PDF per data row, named after the data tag, in a directory that lives as long as the
    // test object; names with Cyrillic letters and commas become file names as they are.
    QString pdfPath(const QString &name) const { return m_dir.filePath(name + ".pdf"); }

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // Every report of March, all product kinds, line by line. Records of 31
    // March are in, those of 28 February and 1 April (and the utility work
    // of 1 April) are out; the figures are worked out by hand.
    void marchReports_data()
    {
        // Each row names a report and the ordered blocks that verifyBlocks matches against the
        // body lines, with title and page numbers already stripped.
        QTest::addColumn<Report>("report");
        QTest::addColumn<QList<QStringList>>("blocks");

        // These three rows share a block because their order is left open. Their figures add to
        // the Шкафы footer below: 15 + 5 + 4 = 24 pieces and 37.500 + 61.500 + 12.600 = 111.600.
        const QStringList cabinetsOfAlekseev{"Заготовки Резка 15 37.500",
                                             "Готовая продукция Сварка 5 61.500",
                                             "Готовая продукция Окраска 4 12.600"};
        // Per group: utility work and average piece rate of the worker in
        // that group, then the group's money with them.
        QTest::newRow("по рабочим")
            << Workers
            << QList<QStringList>{{"Алексеев А.А. Сумма без Р/К"},
                                  {"Стеллажи"},
                                  {"Готовая продукция Сварка 6 24.600"},
                                  {"Хоз.р.: 99.9 Ср. сд.: 720.4 6 24.600 20.500"},
                                  {"Итого: 844.900 704.083"},
                                  {"Шкафы"},
                                  cabinetsOfAlekseev,
                                  {"Хоз.р.: 1202 Ср. сд.: 0 24 111.600 93.000"},
                                  {"Итого: 1313.600 1094.667"},
                                  {"136.20 113.50"},
                                  {"2158.500 1798.750"},
                                  {"Борисов Б.Б. Сумма без Р/К"},
                                  {"Стеллажи"},
                                  {"Заготовки Резка 20 21.000"},
                                  {"Хоз.р.: 0 Ср. сд.: 0 20 21.000 17.500"},
                                  {"Итого: 21.000 17.500"},
                                  {"Шкафы"},
                                  {"Готовая продукция Окраска 6 18.900"},
                                  {"Хоз.р.: 300.5 Ср. сд.: 0 6 18.900 15.750"},
                                  {"Итого: 319.400 266.167"},
                                  {"39.90 33.25"},
                                  {"340.400 283.667"},
                                  {"Васильев В.В. Сумма без Р/К"},
                                  {"Стеллажи"},
                                  {"Заготовки Резка 3 3.300"},
                                  {"Хоз.р.: 0 Ср. сд.: 0 3 3.300 2.750"},
                                  {"Итого: 3.300 2.750"},
                                  {"3.30 2.75"},
                                  {"3.300 2.750"},
                                  {"179.40 149.50"},
                                  {"Хоз.р.: 1602.40 1335.33"},
                                  {"Ср.сд.: 1320.40 1100.33"},
                                  {"Итого: 3102.20 2585.17"}};

        // Quantities here are net of rejects, and boxes are pieces times the group's boxes per
        // piece. Сварка 6 is 8 made less 2 rejects, and 7.2 = 6 × 1.2. ШК-1's Окраска prints as
        // two lines whose figures match the detail report's Окраска 1 (10, 4) and Окраска 7 (15,
        // 6).
        QTest::newRow("по продукции")
            << Products
            << QList<QStringList>{{"Коробки Количество"},
                                  {"Стеллажи"},
                                  {"Готовая продукция Сварка 7.2 6", "Заготовки Резка 27.6 23"},
                                  {"34.8 29"},
                                  {"Шкафы"},
                                  {"Заготовки Резка 37.5 15", "Готовая продукция Сварка 12.5 5",
                                   "Готовая продукция Окраска (грунт) 10 4",
                                   "Готовая продукция Окраска (RAL: 7) 15 6"},
                                  {"75 30"},
                                  {"Итого: 110 59"}};

        // For each worker, piecework hours plus fatigue hours make the Итого hours: Алексеев has
        // 16 + 9 + 4 = 29. The hourly rate is piecework money over piecework hours, 136.20 / 16 =
        // 8.5125, printed 8.51, and 113.50 / 16 = 7.09. The report's Ср.сд. 1320.40 is 600 more
        // than Алексеев's 720.4, an amount no printed worker carries.
        const QStringList fatigueHeader{"Часы Сумма с р/к (р.) Сумма без р/к (р.)"};
        // The rows of utility work and average piece rate print the server's
        // amounts in their plain form, and their share without the rate in
        // kopecks.
        QTest::newRow("детальный по рабочим")
            << WorkerDetail
            << QList<QStringList>{{"Алексеев А.А. Часы Брак Количество Сумма"},
                                  {"СТ-2 Сварка Готовая продукция 5 2 8 24.60",
                                   "ШК-1 Окраска Готовая продукция 2 0 4 12.60",
                                   "ШК-1 Резка Заготовки 6 1 16 37.50",
                                   "ШК-1 Сварка Готовая продукция 3 0 5 61.50"},
                                  {"3 33 136.20"},
                                  fatigueHeader,
                                  {"Хоз. раб. (дн.) 9 1301.9 1084.92"},
                                  {"Хоз. раб. (нч.) 0 0 0.00"},
                                  {"Ср. сд. (дн.) 0 0 0.00"},
                                  {"Ср. сд. (нч.) 4 720.4 600.33"},
                                  {"Сдел. 16.00 136.20 113.50"},
                                  {"Итого: 29.00 2158.50 1798.75"},
                                  {"Цена ср. сд. за 1 ч.: 8.51 7.09"},
                                  {"Борисов Б.Б. Часы Брак Количество Сумма"},
                                  {"СТ-2 Резка Заготовки 7 0 20 21.00",
                                   "ШК-1 Окраска Готовая продукция 6 0 6 18.90"},
                                  {"0 26 39.90"},
                                  fatigueHeader,
                                  {"Хоз. раб. (дн.) 0 0 0.00"},
                                  {"Хоз. раб. (нч.) 2 300.5 250.42"},
                                  {"Ср. сд. (дн.) 0 0 0.00"},
                                  {"Ср. сд. (нч.) 0 0 0.00"},
                                  {"Сдел. 13.00 39.90 33.25"},
                                  {"Итого: 15.00 340.40 283.67"},
                                  {"Цена ср. сд. за 1 ч.: 3.07 2.56"},
                                  {"Васильев В.В. Часы Брак Количество Сумма"},
                                  {"СТ-2 Резка Заготовки 0 0 3 3.30"},
                                  {"0 3 3.30"},
                                  fatigueHeader,
                                  {"Хоз. раб. (дн.) 0 0 0.00"},
                                  {"Хоз. раб. (нч.) 0 0 0.00"},
                                  {"Ср. сд. (дн.) 0 0 0.00"},
                                  {"Ср. сд. (нч.) 0 0 0.00"},
                                  {"Сдел. 0.00 3.30 2.75"},
                                  {"Итого: 0.00 3.30 2.75"},
                                  // No piecework hours: the rate prints 0.
                                  {"Цена ср. сд. за 1 ч.: 0.00 0.00"},
                                  {"62 179.40"},
                                  {"Хоз.р.: 1602.40 1335.33"},
                                  {"Ср.сд.: 1320.40 1100.33"},
                                  {"Итого: 3102.20 2585.17"}};

        // Unlike the products report, the detail counts pieces before rejects. ШК-1 Резка shows 16
        // pieces and 40 boxes (16 × 2.5), where "по продукции" shows 15 and 37.5. СТ-2 Резка's
        // 24.300 is Борисов's 21.00 plus Васильев's 3.30. Group footers add up to the report's:
        // 37.20 + 77.50 = 114.7 boxes and 31 + 31 = 62 pieces.
        QTest::newRow("детальный по продукции")
            << ProductDetail
            << QList<QStringList>{{"Брак Коробки Кол-во Сумма"},
                                  {"Стеллажи"},
                                  {"СТ-2 Резка 0 Заготовки 0 27.6 23 24.300",
                                   "СТ-2 Сварка 0 Готовая продукция 2 9.6 8 24.600"},
                                  {"2 37.20 31 48.90"},
                                  {"Шкафы"},
                                  {"ШК-1 Окраска 1 Готовая продукция 0 10 4 12.600",
                                   "ШК-1 Окраска 7 Готовая продукция 0 15 6 18.900",
                                   "ШК-1 Резка 0 Заготовки 1 40 16 37.500",
                                   "ШК-1 Сварка 0 Готовая продукция 0 12.5 5 61.500"},
                                  {"1 77.50 31 130.50"},
                                  {"Итого: 3 114.7 62 179.40"}};
    }
    // Every March report must open its preview with no message box, close its dataset afterwards,
    // and fit on a single page whose first line is the title and whose last line is the page
    // number.
    void marchReports()
    {
        QFETCH(Report, report);
        QFETCH(QList<QStringList>, blocks);
        TestProgram t;
        addMarchPlant(t.db);
        t.activateSheet();
        setPeriod(kMarch, kApril);
        // The button and layout come from the running program's reports window, so they must be
        // fetched after activateSheet and setPeriod.
        const ReportButton r = reportButton(report);

        // Blocks until the preview shows or the default timeout runs out; on a timeout,
        // previewShown stays false and the checks below fail.
        const PrintedReport printed =
            pressReport(r.button, r.layout, pdfPath(QTest::currentDataTag()));
        QVERIFY(printed.previewShown);
        QVERIFY(t.messages.boxes.isEmpty());
        // After a printing the dataset must be closed again; a dataset left open would keep the
        // previous period's rows for the next press.
        QVERIFY(!printed.datasetOpenAfter);
        QCOMPARE(printed.title, expectedTitle(r.name, kMarch, kApril));
        QCOMPARE(printed.pages.size(), 1);
        QCOMPARE(printed.previewPages, 1);
        const QStringList lines = pageLines(printed.pages.first());
        // The preview's title starts with blanks, and pageLines collapses and trims them, so the
        // comparison uses the trimmed title.
        QCOMPARE(lines.first(), printed.title.trimmed());
        QCOMPARE(lines.last(), QStringLiteral("1"));
        // bodyLines drops the title and the page-number line that were just checked, so the blocks
        // start right at the column header.
        verifyBlocks(bodyLines(printed.pages), blocks);
    }

    // "Вид продукции" narrows the rows and every sum of them; the utility work
    // and average piece rate, computed by the server, stay whole.
    void productKindFilter_data()
    {
        // Kind is the index in the product-kind radio group: 0 is "Все", 1 finished goods and 2
        // blanks, as the rows below use them.
        QTest::addColumn<Report>("report");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("footer");
        QTest::addColumn<QString>("absent");

        const QString blanks = QStringLiteral("Заготовки");
        const QString finished = QStringLiteral("Готовая продукция");
        const QStringList fatigue{"Хоз.р.: 1602.40 1335.33", "Ср.сд.: 1320.40 1100.33"};
        // Finished piecework is 24.60 + 12.60 + 61.50 + 18.90 = 117.60. The total adds the
        // unfiltered fatigue: 117.60 + 1602.40 + 1320.40 = 3040.40.
        QTest::newRow("по рабочим, готовая")
            << Workers << 1
            << QStringList{"117.60 98.00", fatigue[0], fatigue[1], "Итого: 3040.40 2533.67"}
            << blanks;
        // Blanks are 37.50 + 21.00 + 3.30 = 61.80, and 61.80 + 1602.40 + 1320.40 = 2984.60.
        QTest::newRow("по рабочим, заготовки")
            << Workers << 2
            << QStringList{"61.80 51.50", fatigue[0], fatigue[1], "Итого: 2984.60 2487.17"}
            << finished;
        // Finished pieces net of rejects are 6 + 5 + 4 + 6 = 21.
        QTest::newRow("по продукции, готовая")
            << Products << 1 << QStringList{"Итого: 45 21"} << blanks;
        QTest::newRow("по продукции, заготовки")
            << Products << 2 << QStringList{"Итого: 65 38"} << finished;
        // 23 is 8 + 4 + 5 + 6 finished pieces before rejects; the fatigue lines stay as in the
        // full report.
        QTest::newRow("детальный по рабочим, готовая")
            << WorkerDetail << 1
            << QStringList{"23 117.60", fatigue[0], fatigue[1], "Итого: 3040.40 2533.67"} << blanks;
        QTest::newRow("детальный по рабочим, заготовки")
            << WorkerDetail << 2
            << QStringList{"39 61.80", fatigue[0], fatigue[1], "Итого: 2984.60 2487.17"}
            << finished;
        // Finished detail: 2 rejects, boxes 9.6 + 12.5 + 10 + 15 = 47.1 and 23 pieces. Blanks
        // below: 27.6 + 40 = 67.6 boxes and 23 + 16 = 39 pieces.
        QTest::newRow("детальный по продукции, готовая")
            << ProductDetail << 1 << QStringList{"Итого: 2 47.1 23 117.60"} << blanks;
        QTest::newRow("детальный по продукции, заготовки")
            << ProductDetail << 2 << QStringList{"Итого: 1 67.6 39 61.80"} << finished;
    }
    // Only the tail of the body is compared, as long as the expected footer, plus a check that the
    // other kind's name appears nowhere in the body.
    void productKindFilter()
    {
        QFETCH(Report, report);
        QFETCH(int, kind);
        QFETCH(QStringList, footer);
        QFETCH(QString, absent);
        TestProgram t;
        addMarchPlant(t.db);
        t.activateSheet();
        const ReportsPage page;
        page.setPeriod(kMarch, kApril);
        // Must come before the press, because the report reads the filter when it opens its
        // dataset.
        page.productKind()->setItemIndex(kind);
        const ReportButton r = reportButton(report);

        const PrintedReport printed =
            pressReport(r.button, r.layout, pdfPath(QTest::currentDataTag()));
        QVERIFY(printed.previewShown);
        QVERIFY(t.messages.boxes.isEmpty());
        const QStringList body = bodyLines(printed.pages);
        // Comparing the last footer.size() lines leaves the rows above free; the full layout is
        // already checked in marchReports.
        QCOMPARE(body.mid(body.size() - footer.size()), footer);
        QVERIFY2(!body.join(QLatin1Char('\n')).contains(absent), qPrintable(body.join('\n')));

        // Back to "Все": the same dataset shows both kinds again.
        page.productKind()->setItemIndex(0);
        // A second press in the same program, after going back to "Все", shows that the filter of
        // the first press does not linger.
        const PrintedReport all = pressReport(r.button, r.layout, pdfPath(QStringLiteral("all")));
        const QString text = bodyLines(all.pages).join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("Заготовки")));
        QVERIFY(text.contains(QStringLiteral("Готовая продукция")));
    }

    // "по" not after "с": the title, the report footer's zeros and nothing
    // else, not even the utility work that March has: its amounts, which
    // come with the rows, and their share without the rate print nothing.
    void emptyPeriod_data()
    {
        // Body is the exact list of body lines, not blocks, since an empty period leaves nothing
        // whose order could vary.
        QTest::addColumn<Report>("report");
        QTest::addColumn<QStringList>("body");
        // The Хоз.р. and Ср.сд. labels print with no amount, even though March has utility work,
        // because those amounts come with the rows.
        QTest::newRow("по рабочим")
            << Workers << QStringList{"0.00 0.00", "Хоз.р.:", "Ср.сд.:", "Итого: 0.00 0.00"};
        QTest::newRow("по продукции")
            << Products << QStringList{"Коробки Количество", "Итого: 0 0"};
        QTest::newRow("детальный по рабочим")
            << WorkerDetail << QStringList{"0 0.00", "Хоз.р.:", "Ср.сд.:", "Итого: 0.00 0.00"};
        QTest::newRow("детальный по продукции")
            << ProductDetail << QStringList{"Брак Коробки Кол-во Сумма", "Итого: 0 0 0 0.00"};
    }
    // The period ends on the day it starts, so the exclusive end leaves no records. One page must
    // still print, with the title and footer zeros.
    void emptyPeriod()
    {
        QFETCH(Report, report);
        QFETCH(QStringList, body);
        TestProgram t;
        addMarchPlant(t.db);
        t.activateSheet();
        const QDate day(2025, 3, 15);
        // 15 March has no records of its own; equal dates alone make the period empty.
        setPeriod(day, day);
        const ReportButton r = reportButton(report);

        const PrintedReport printed =
            pressReport(r.button, r.layout, pdfPath(QTest::currentDataTag()));
        QVERIFY(printed.previewShown);
        QVERIFY(t.messages.boxes.isEmpty());
        QCOMPARE(printed.title, expectedTitle(r.name, day, day));
        QCOMPARE(printed.pages.size(), 1);
        QCOMPARE(pageLines(printed.pages.first()).first(), printed.title.trimmed());
        QCOMPARE(pageLines(printed.pages.first()).last(), QStringLiteral("1"));
        // Compared whole: any stray row or amount would lengthen the list.
        QCOMPARE(bodyLines(printed.pages), body);
    }

    // Forty more workers fill several pages: the pages are numbered, each
    // worker's group is printed once, and the worker totals and the report
    // totals are the server's own sums over the records.
    void manyPagesTotalsMatchServerSums()
    {
        // The hand-made March plant stays in, and forty generated workers are added to push the
        // detail report past three pages.
        TestProgram t;
        addMarchPlant(t.db);
        // Names run "Работник 01" to "Работник 40"; lpad keeps them sorting in number order, which
        // the QMap key order used below relies on.
        t.db.exec(QStringLiteral("insert into accounts_dep.person(fio, s_staffpos_hl) "
                                 "select ? || lpad(g::text, 2, '0'), '' "
                                 "from generate_series(1, 40) g"),
                  {QStringLiteral("Работник ")});
        // Each generated worker gets rows on days 0, 3, …, 30 of March, the last being 31 March,
        // inside the period. Rows go only to operations below 7777, and only where w.id + o.id + d
        // is a multiple of 4. Quantity runs 3–15, rejects 0–2 and hours 0–8.
        t.db.exec(
            QStringLiteral(
                "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                "smena, color, time, ok) "
                "select w.id, o.i_id, o.id, o.cena_new::float8, 3 + mod(w.id * 7 + d, 13), "
                "mod(w.id + d, 3), ?::date + d, 1, mod(w.id + d, 3), mod(w.id * d, 9), 'no' "
                "from accounts_dep.person w, accounts_dep.oper o, generate_series(0, 30, 3) d "
                "where w.fio like ? and o.id < 7777 and mod(w.id + o.id + d, 4) = 0"),
            {kMarch, QStringLiteral("Работник%")});
        // One fatigue row each on 10 March, of kind 7777 or 7778 by id parity, with 0–4 hours at
        // 100.45. i_night is 1 only when id mod 3 is 2, because integer division makes 0/2 and 1/2
        // zero.
        t.db.exec(
            QStringLiteral("insert into accounts_dep.fatigue(id_o, id_p, d_date, cnt, price, "
                           "i_night) select 7777 + mod(id, 2), id, ?, mod(id, 5), "
                           "100.45, mod(id, 3) / 2 from accounts_dep.person where fio like ?"),
            {QDate(2025, 3, 10), QStringLiteral("Работник%")});
        t.activateSheet();
        setPeriod(kMarch, kApril);

        // The server's figures of the month, per worker.
        struct Figures
        {
            QString hours;      // piecework hours
            QString money;      // piecework money, roubles
            QString withHourly; // with utility work and average piece rate
        };
        QMap<QString, Figures> expected;
        // The join with smena keeps only workers with records in the period, so a worker with
        // fatigue alone, like Дмитриев, has no entry. withHourly adds the worker's fatigue in the
        // same period, or 0 when there is none.
        const auto rows = t.db.rows(
            QStringLiteral(
                "select p.fio, sum(s.time)::text, sum((s.kol_vo-s.brak)*s.cena::numeric)::text, "
                "(sum((s.kol_vo-s.brak)*s.cena::numeric) + coalesce((select sum(f.cnt*f.price) "
                "from accounts_dep.fatigue f where f.id_p=p.id and f.d_date>=? and f.d_date<?), 0))"
                "::text from accounts_dep.person p join accounts_dep.smena s on s.w_id=p.id "
                "where s.data>=? and s.data<? group by p.id, p.fio"),
            {kMarch, kApril, kMarch, kApril});
        // Three March workers plus the generated ones; more than 40 rows shows most of the
        // generated workers got records.
        QVERIFY(rows.size() > 40);
        for (const QVariantList &row : rows)
            expected.insert(row[0].toString(),
                            {row[1].toString(), row[2].toString(), row[3].toString()});
        // Report-wide figures: pieces before rejects, money net of rejects, and that money plus
        // all fatigue of the period, including that of workers without records.
        const auto totals = t.db.rows(
            QStringLiteral("select sum(kol_vo)::text, sum((kol_vo-brak)*cena::numeric)::text, "
                           "(sum((kol_vo-brak)*cena::numeric) + (select sum(cnt*price) from "
                           "accounts_dep.fatigue where d_date>=? and d_date<?))::text "
                           "from accounts_dep.smena where data>=? and data<?"),
            {kMarch, kApril, kMarch, kApril});
        const QString pieces = totals[0][0].toString();
        const QString money = totals[0][1].toString();
        const QString withHourly = totals[0][2].toString();

        // Two decimals as the masks print them; the net amount is the gross
        // one divided by 1.2, rounded only for printing.
        auto twoPlaces = [](const QString &n) { return QString::number(n.toDouble(), 'f', 2); };
        // Three decimals, for the summary report's worker totals, which print as 2158.500 rather
        // than 2158.50.
        auto threePlaces = [](const QString &n) { return QString::number(n.toDouble(), 'f', 3); };
        // Places is the unit of the last printed digit; net must lie within half of it from gross
        // / 1.2. For example, 844.900 / 1.2 = 704.0833 and 704.083 passes with places 0.001.
        auto verifyNet = [](const QString &gross, const QString &net, double places) {
            return std::abs(gross.toDouble() / 1.2 - net.toDouble()) <= 0.5 * places + 1e-9;
        };

        // Per worker in detail: hours and money of the piecework ("Сдел."),
        // each worker once, in order of name.
        const ReportButton detail = reportButton(WorkerDetail);
        // The detail report comes first, and the summary is pressed later in the same program, so
        // it also shows that a second report prints from its own data.
        const PrintedReport printed = pressReport(detail.button, detail.layout, pdfPath("detail"));
        QVERIFY(t.messages.boxes.isEmpty());
        const int pages = int(printed.pages.size());
        // At least four pages, and the preview must have laid out as many pages as the PDF holds.
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
        // The loop below then checks that the last line of page i is i + 1, so pages are numbered
        // from 1 with none skipped.
        QCOMPARE(printed.previewPages, pages);
        for (int i = 0; i < pages; ++i) {
            QCOMPARE(pageLines(printed.pages.at(i)).last(), QString::number(i + 1));
        }
        // A worker's header line is the name followed by the column titles; the capture is the
        // name.
        static const QRegularExpression header(QStringLiteral("^(.*) Часы Брак Количество Сумма$"));
        QStringList workers;
        QMap<QString, QStringList> piecework;
        const QStringList body = bodyLines(printed.pages);
        // Each "Сдел." line belongs to the last header seen, so its three figures, hours, money
        // and net money, are filed under that worker.
        for (const QString &line : body) {
            const QRegularExpressionMatch m = header.match(line);
            if (m.hasMatch())
                workers << m.captured(1);
            else if (line.startsWith(QStringLiteral("Сдел. ")))
                piecework.insert(workers.last(), line.split(QLatin1Char(' ')).mid(1));
        }
        // Each worker must print exactly once and in QMap key order, that is in QString order of
        // the names.
        QCOMPARE(workers, expected.keys());
        for (const QString &fio : workers) {
            const QStringList printedFigures = piecework.value(fio);
            QCOMPARE(printedFigures.size(), 3);
            QCOMPARE(printedFigures[0], twoPlaces(expected[fio].hours));
            QCOMPARE(printedFigures[1], twoPlaces(expected[fio].money));
            // Money per worker is the server's sum rounded to two places; net is only checked to
            // be gross / 1.2 to the printed cent.
            QVERIFY(verifyNet(printedFigures[1], printedFigures[2], 0.01));
        }
        // The fourth line from the end is the report footer of pieces and money, above the Хоз.р.,
        // Ср.сд. and Итого lines, as in the March detail layout "62 179.40".
        QCOMPARE(body.mid(body.size() - 4, 1), QStringList{pieces + " " + twoPlaces(money)});
        // "Итого:" is followed by gross and net with fatigue.
        const QStringList total = body.last().split(QLatin1Char(' '));
        QCOMPARE(total.mid(0, 2), (QStringList{"Итого:", twoPlaces(withHourly)}));
        QVERIFY(verifyNet(total[1], total[2], 0.01));

        // Per worker in the summary: the worker's footer, its two lines last
        // in the worker's block.
        const ReportButton summary = reportButton(Workers);
        const PrintedReport summaryPrinted =
            pressReport(summary.button, summary.layout, pdfPath("summary"));
        QVERIFY(t.messages.boxes.isEmpty());
        QVERIFY(summaryPrinted.pages.size() > 1);
        const QStringList lines = bodyLines(summaryPrinted.pages);
        // Each worker block starts at the line ending in " Сумма без Р/К"; the worker's two footer
        // lines are then the last two lines before the next start.
        QList<int> starts;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].endsWith(QStringLiteral(" Сумма без Р/К")))
                starts << i;
        }
        // The report footer's four lines close the last worker's block, so its start serves as the
        // end of the final worker.
        starts << int(lines.size()) - 4; // the report footer
        // One start per expected worker plus the footer: a worker split across pages with a
        // repeated header would add a start and fail this.
        QCOMPARE(starts.size(), expected.size() + 1);
        for (int k = 0; k + 1 < starts.size(); ++k) {
            const QString fio = lines[starts[k]].chopped(QStringLiteral(" Сумма без Р/К").size());
            // The piecework line of the worker, such as "136.20 113.50"; the line after it carries
            // the total with fatigue, in three decimals.
            const QStringList own = lines[starts[k + 1] - 2].split(QLatin1Char(' '));
            const QStringList all = lines[starts[k + 1] - 1].split(QLatin1Char(' '));
            QCOMPARE(own.size(), 2);
            QCOMPARE(own[0], twoPlaces(expected[fio].money));
            QVERIFY(verifyNet(own[0], own[1], 0.01));
            QCOMPARE(all.size(), 2);
            QCOMPARE(all[0], threePlaces(expected[fio].withHourly));
            QVERIFY(verifyNet(all[0], all[1], 0.001));
        }
        // The report's first footer line starts with the piecework money of every worker.
        QCOMPARE(lines[lines.size() - 4].split(QLatin1Char(' ')).first(), twoPlaces(money));
    }

    // Money that ends in a half of a kopeck: "Детальный отчет по продукции"
    // prints each product's total as the server rounds the same sum, half
    // away from zero, though the nearest doubles of these halves lie below
    // them.
    void halvesRoundAwayFromZero()
    {
        // A single worker, with two products in their own groups and one piece each on 10 March,
        // so each group's total is one price.
        TestProgram t;
        const int worker = t.db.addWorker(QStringLiteral("Ершов Е.Е."));
        const int welding = t.db.addKind(QStringLiteral("Сварка"));
        // Each price ends in half a kopeck; rounded half away from zero these become .43 and .48,
        // while rounding the nearest doubles would give .42 and .47.
        const QList<std::pair<QString, QString>> products{
            {QStringLiteral("ШК-1"), QStringLiteral("29574.425")},
            {QStringLiteral("СТ-2"), QStringLiteral("65089.475")}};
        for (const auto &[marka, price] : products) {
            const int product =
                t.db.addProduct(marka, t.db.addGroup(QStringLiteral("Группа ") + marka), 1);
            TestDatabase::Record r;
            r.date = QDate(2025, 3, 10);
            r.workerId = worker;
            r.productId = product;
            r.operationId = t.db.addOperation(product, welding, 0, price);
            r.cena = price;
            r.kolVo = 1;
            r.time = 1;
            t.db.addRecord(r);
        }
        // The server's own rounding of each product's sum, in i_id order, with ШК-1 added first
        // and expected first.
        const auto server =
            t.db.rows(QStringLiteral("select round(sum((kol_vo-brak)*cena)::numeric, 2)::text "
                                     "from accounts_dep.smena group by i_id order by i_id"));
        QCOMPARE(server.size(), 2);
        QCOMPARE(server[0][0].toString(), QStringLiteral("29574.43"));
        QCOMPARE(server[1][0].toString(), QStringLiteral("65089.48"));
        t.activateSheet();
        setPeriod(kMarch, kApril);
        const ReportButton r = reportButton(ProductDetail);

        const PrintedReport printed = pressReport(r.button, r.layout, pdfPath("halves"));
        QVERIFY(printed.previewShown);
        QVERIFY(t.messages.boxes.isEmpty());
        // Rows keep their three-decimal price, and group footers print the server's rounding. The
        // report total 94663.90 is the exact 29574.425 + 65089.475 rounded, not 29574.43 +
        // 65089.48 = 94663.91. "Группа СТ-2" comes before "Группа ШК-1".
        verifyBlocks(bodyLines(printed.pages), {{"Брак Коробки Кол-во Сумма"},
                                                {"Группа СТ-2"},
                                                {"СТ-2 Сварка 0 Готовая продукция 0 1 1 65089.475"},
                                                {"0 1.00 1 65089.48"},
                                                {"Группа ШК-1"},
                                                {"ШК-1 Сварка 0 Готовая продукция 0 1 1 29574.425"},
                                                {"0 1.00 1 29574.43"},
                                                {"Итого: 0 2 2 94663.90"}});
    }

    // A statement the server refuses is shown; the dataset is closed again
    // and the next press works.
    void serverErrorIsShown()
    {
        TestProgram t;
        addMarchPlant(t.db);
        t.activateSheet();
        setPeriod(kMarch, kApril);
        const ReportButton r = reportButton(Products);
        // Renaming a table that the products report reads makes its statement fail on the server.
        t.db.exec(QStringLiteral("alter table accounts_dep.vid_oper rename to vid_oper_away"));
        // With a 300 ms timeout, since no preview is expected and the press returns once the wait
        // runs out.
        const PrintedReport failed = pressReport(r.button, r.layout, pdfPath("failed"), 300);
        QVERIFY(!failed.previewShown);
        QVERIFY(!failed.datasetOpenAfter);
        // One message box, carrying the server's text that names the missing table.
        QCOMPARE(t.messages.boxes.size(), 1);
        QVERIFY2(t.messages.boxes.first().text.contains(QStringLiteral("vid_oper")),
                 qPrintable(t.messages.boxes.first().text));

        // With the table restored the same button must print in full, so the failed press left no
        // state behind; the count of 1 below shows no new box came.
        t.db.exec(QStringLiteral("alter table accounts_dep.vid_oper_away rename to vid_oper"));
        const PrintedReport printed = pressReport(r.button, r.layout, pdfPath("again"));
        QVERIFY(printed.previewShown);
        QCOMPARE(bodyLines(printed.pages).last(), QStringLiteral("Итого: 110 59"));
        QCOMPARE(t.messages.boxes.size(), 1);
    }
};

// Registers ReportsTest with the suite's own test main, as the print layouts test does.
TABEL_TEST(ReportsTest)

#include "test_reports.moc"
