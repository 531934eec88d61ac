// The banded report engine over real datasets: totals and page layout are read
// back from the PDF it writes, never from the engine's own bookkeeping.
#include "db/dataset.h"
#include "report/report_engine.h"
#include "report/report_preview.h"
#include "support/message_recorder.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include <QAction>
#include <QDate>
#include <QMap>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using report::ReportBand;
using report::ReportEngine;
using report::ReportFrame;
using report::ReportGroup;
using report::ReportItem;
using report::ReportLayout;

namespace {

// Starts the tool and waits at most 60 s for it; a timeout or a non-zero exit yields an empty
// string, so the callers see no pages or no size and the test's comparisons fail instead of
// hanging.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page, as pdftotext lays it out.
QStringList pdfPages(const QString &path)
{
    // pdftotext writes to stdout ("-") and ends each page with a form feed. So "A\fB\f" splits
    // into {"A", "B", ""}, and the blank last piece is dropped below. An empty output from run()
    // therefore becomes an empty list, not one blank page.
    QStringList pages =
        run(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Blank lines are dropped so that line counts do not depend on the vertical gaps between bands.
// The kept lines still have their -layout indentation; callers trim when they need to.
QStringList nonEmptyLines(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

QStringList words(const QString &line)
{
    // Compiled once for all calls. Trimming first keeps the split from producing empty words at
    // either end. Printed values therefore have to be single tokens for the word-by-word
    // comparisons to hold.
    static const QRegularExpression blanks(u"\\s+"_s);
    return line.trimmed().split(blanks);
}

// Lines of the whole document that begin with `marker`, split into words.
QList<QStringList> linesStartingWith(const QStringList &pages, const QString &marker)
{
    // Each line is matched after trimming, so band indentation does not matter. Pages are walked
    // in order, so the result follows the report's row order, which the tests compare against
    // ORDER BY queries.
    QList<QStringList> found;
    for (const QString &page : pages) {
        for (const QString &line : nonEmptyLines(page)) {
            if (line.trimmed().startsWith(marker))
                found << words(line);
        }
    }
    return found;
}

// Small builder so that layouts can be written as nested initialisers.
ReportBand band(double height, const QList<ReportItem> &items)
{
    ReportBand b;
    b.height = height;
    b.items = items;
    return b;
}

ReportBand pageNumberFooter(double width)
{
    // The 60 mm item ends exactly at the content's right edge and is right-aligned.
    // verifyPageNumbers expects the %1 and %2 here to read as the page number and the page count.
    return band(6, {ReportItem::pageNumber(u"Страница %1 из %2"_s, width - 60, 60).right()});
}

// Money per worker, nomenclature group and operation, as the worker report
// reads it: two-decimal amounts from the server and the worker's utility-work
// money per group, the same on every row of that group.
const char *const workerReportSql =
    "select person.s_caption fio, izdel.nom, vid_oper.vid, oper.naimen, color, "
    "sum(smena.kol_vo-smena.brak)::numeric(10,2) as kolvo, "
    "sum((kol_vo-brak)*smena.cena)::numeric(10,2) as summa, "
    "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f "
    "where f.d_date<:data4 and f.d_date>=:data3 and f.id_p=smena.w_id "
    "and f.id_nom=izdel.id_nom and f.id_o=7777) as f_sum7 "
    "from cmn_contractor.person person, accounts_dep.smena, accounts_dep.izdel, "
    "accounts_dep.vid_oper, accounts_dep.oper "
    "where w_id=s_code::integer and izdel.id=smena.i_id and vid_oper.id=oper.vid "
    "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "
    "group by fio, izdel.nom, vid_oper.vid, smena.w_id, izdel.id_nom, oper.naimen, color "
    "order by fio, izdel.nom";

// Two nested groups, worker (fio) outside nomenclature (nom). The detail prints three-decimal
// amounts; every total prints two, and the test compares each total against the server's rounding
// of the same sum.
ReportLayout workerReportLayout()
{
    const QColor lightGrey(235, 235, 235);
    const QColor grey(215, 215, 215);
    ReportLayout layout;
    layout.title = u"Отчет по рабочим"_s;
    // The label is named so that ReportEngine::setText can replace its placeholder text with the
    // real period before prepare().
    layout.reportHeader = band(
        10, {ReportItem::label(u"Заголовок"_s, 0, 190).named(u"QRLabel1"_s).bolded().sized(11)});
    layout.reportHeader.background = lightGrey;
    layout.spacer.height = 2;

    ReportGroup worker;
    // open() names every dataset "t_Report", so the qualified name and the bare "fio" refer to the
    // same column.
    worker.key = u"t_Report.fio"_s;
    worker.header = band(6, {ReportItem::field(u"fio"_s, 0, 100).bolded(),
                             ReportItem::label(u"Сумма без Р/К"_s, 140, 50).right()});
    worker.header.background = grey;
    // The fourth item divides each row by 1.2 before summing. The test requires the printed figure
    // to equal round(sum(summa) / 1.2, 2) from the server.
    worker.footer =
        band(6, {ReportItem::label(u"ИтогРабочего"_s, 0, 40),
                 ReportItem::field(u"t_Report.FIO"_s, 40, 50),
                 ReportItem::expression(u"sum(summa)"_s, 100, 45).right().masked(u"#0.00"_s),
                 ReportItem::expression(u"sum(summa/1.2)"_s, 145, 45).right().masked(u"#0.00"_s)});
    worker.footer.lineBelow = true;

    ReportGroup group;
    group.key = u"t_Report.nom"_s;
    group.header = band(6, {ReportItem::field(u"nom"_s, 5, 100).bolded()});
    // fio and nom read the group's own rows. f_sum7 is added once, not summed, because it repeats
    // on every row of the group; the server's counterpart is max(f_sum7) + sum(summa).
    group.footer =
        band(6, {ReportItem::label(u"ИтогГруппы"_s, 0, 35), ReportItem::field(u"fio"_s, 35, 35),
                 ReportItem::field(u"nom"_s, 70, 30),
                 ReportItem::expression(u"sum(summa)"_s, 100, 30).right().masked(u"#0.00"_s),
                 ReportItem::expression(u"sum(summa) + t_Report.f_sum7"_s, 130, 30)
                     .right()
                     .masked(u"#0.00"_s)
                     .shaded(lightGrey)});
    layout.groups = {worker, group};

    // naimen = 0 prints "Готовая продукция" and anything else prints "Заготовки". colour 0 gives a
    // blank, 1 gives " (грунт)", and e.g. 2 gives " (RAL: 2)", which the first test looks for on
    // page 1.
    layout.detail =
        band(5, {ReportItem::expression(u"IF(naimen=0,'Готовая продукция','Заготовки')"_s, 0, 40),
                 ReportItem::field(u"vid"_s, 40, 40),
                 ReportItem::expression(
                     u"if(color>0,if(color=1,' (грунт)',' (RAL: '+STR(color)+')'),' ')"_s, 80, 30),
                 ReportItem::field(u"kolvo"_s, 110, 30).right(),
                 ReportItem::field(u"summa"_s, 140, 50).right().masked(u"#0.000"_s)});

    // The .at(0, 6) and .at(6, 6) items stack into two 6 mm rows of the 12 mm band: the total
    // first, then the utility-work line. The f_sum7 expressions are not aggregated, so they show
    // one row's value.
    layout.reportFooter = band(
        12,
        {ReportItem::label(u"ИтогОтчёта"_s, 0, 50).bolded().at(0, 6),
         ReportItem::expression(u"sum(summa)"_s, 100, 45).right().masked(u"#0.00"_s).at(0, 6),
         ReportItem::expression(u"sum(summa/1.2)"_s, 145, 45).right().masked(u"#0.00"_s).at(0, 6),
         ReportItem::label(u"Хоз.р.:"_s, 0, 50).at(6, 6),
         ReportItem::expression(u"f_sum7"_s, 100, 45).right().masked(u"#0.00"_s).at(6, 6),
         ReportItem::expression(u"f_sum7/1.2"_s, 145, 45).right().masked(u"#0.00"_s).at(6, 6)});
    layout.reportFooter.frame = ReportFrame::all();
    layout.reportFooter.background = grey;
    // Uses the content width so the page number sits flush with the right margin in either
    // orientation.
    layout.pageFooter = pageNumberFooter(layout.contentWidth());
    return layout;
}

// The first page's size in points, as the PDF declares it.
QSizeF pageSize(const QString &path)
{
    // pdfinfo prints "Page size: W x H pts". Without a match, e.g. when pdfinfo failed, an empty
    // QSizeF comes back, which verifyPageNumbers rejects.
    static const QRegularExpression re(u"Page size:\\s+([0-9.]+) x ([0-9.]+)"_s);
    const QRegularExpressionMatch m = re.match(run(u"pdfinfo"_s, {path}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Every page carries "Страница i из n" in the right half of its page footer
// band (6 mm above the 10 mm bottom margin).
void verifyPageNumbers(const QString &path, int count)
{
    // Fails early on an unreadable file, before the crop arithmetic below runs on zero sizes.
    const QSizeF size = pageSize(path);
    QVERIFY(!size.isEmpty());
    const double mm = 72 / 25.4; // points
    for (int page = 1; page <= count; ++page) {
        const QString n = QString::number(page);
        // pdftotext's -y counts from the top edge. The crop starts 15.5 mm above the bottom and is
        // 5 mm high, so it lies inside the footer band that spans 16 to 10 mm above the bottom. On
        // a 595 x 842 pt page this is x 297, y int(842 − 43.9) = 798, W 297, H 14.
        const QString corner =
            run(u"pdftotext"_s,
                {u"-f"_s, n, u"-l"_s, n, u"-x"_s, QString::number(int(size.width() / 2)), u"-y"_s,
                 QString::number(int(size.height() - 15.5 * mm)), u"-W"_s,
                 QString::number(int(size.width() / 2)), u"-H"_s, QString::number(int(5 * mm)),
                 u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
        QCOMPARE(corner.trimmed(), u"Страница %1 из %2"_s.arg(page).arg(count));
    }
}

} // namespace

// Every test slot gets a fresh TestDatabase and ODBC connection from init(), which cleanup() tears
// down. Generated PDFs go to one temporary directory, under names that differ per test.
class ReportEngineTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Named connection "report_engine_test"; cleanup() must drop this handle before removing the
    // connection by name.
    QSqlDatabase m_conn;
    // Created with the test object and shared by all slots; init() checks that it exists.
    QTemporaryDir m_dir;

    // The dataset name "t_Report" is what lets layouts write t_Report.fio. Parameters bind by name
    // to the :data1-style placeholders in the SQL. The result of open() is not checked here;
    // callers assert recordCount().
    std::unique_ptr<db::Dataset> open(const QString &sql, const QVariantMap &params = {})
    {
        auto ds = std::make_unique<db::Dataset>(u"t_Report"_s);
        ds->setDatabase(m_conn);
        ds->setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            ds->setParam(it.key(), it.value());
        ds->open();
        return ds;
    }

    // A failed write is only logged. The path is still returned, so the next pdftotext read comes
    // back empty and the test fails with the warning in its log.
    QString pdfOf(const ReportEngine &engine, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QString error;
        if (!engine.writePdf(path, &error))
            qWarning("%s", qPrintable(error));
        return path;
    }

    // Three workers, two nomenclature groups, two operation kinds, nine
    // colours: 108 rows of the worker report in March 2025.
    void addProduction()
    {
        // Each of the 3 workers × 2 products × 2 kinds below gets at least 15 rows (15 + w + p).
        // Across those rows g % 9 takes all nine colours, so the grouped worker report has 3 × 2 ×
        // 2 × 9 = 108 rows.
        const int shelves = m_db->addGroup(u"Полки"_s);
        const int cabinets = m_db->addGroup(u"Шкафы"_s);
        const int assembly = m_db->addKind(u"Сборка"_s);
        const int painting = m_db->addKind(u"Покраска"_s);
        const QList<int> products{m_db->addProduct(u"П-1"_s, shelves),
                                  m_db->addProduct(u"Ш-1"_s, cabinets)};
        const QStringList names{u"Сидоров"_s, u"Иванов"_s, u"Петров"_s};
        for (int w = 0; w < names.size(); ++w) {
            const int worker = m_db->addWorker(names.at(w));
            for (int p = 0; p < products.size(); ++p) {
                for (int kind : {assembly, painting}) {
                    const int op =
                        m_db->addOperation(products.at(p), kind, kind == painting, u"1"_s);
                    // Row g gets price base + 0.37·g rounded to cents, quantity 1 + 7g mod 11, and
                    // reject count g mod 2. Its date is 3 March plus g mod 20 days, so every row
                    // falls inside March 2025.
                    m_db->exec(
                        u"insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, "
                        "data, smena, color, time) "
                        "select ?, ?, ?, round(?::numeric + 0.37 * g, 2)::float8, "
                        "1 + (g * 7) % 11, g % 2, ?::date + g % 20, 1, g % 9, 8 "
                        "from generate_series(1, ?) g"_s,
                        {worker, products.at(p), op, u"%1.13"_s.arg(w * 3 + p + kind % 5),
                         QDate(2025, 3, 3), 15 + w + p});
                }
            }
            // Utility work of the worker in one of the groups.
            m_db->exec(
                u"insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, cnt, price) "
                "values (?, 7777, ?, ?, ?, ?::numeric)"_s,
                {w == 1 ? shelves : cabinets, worker, QDate(2025, 3, 10), 4 + w, u"123.45"_s});
        }
    }

    // data1/data2 bound the shift dates and data3/data4 bound the utility-work dates. Both are
    // half-open: from 1 March up to, but not including, 1 April.
    QVariantMap march() const
    {
        return {{u"data1"_s, QDate(2025, 3, 1)},
                {u"data2"_s, QDate(2025, 4, 1)},
                {u"data3"_s, QDate(2025, 3, 1)},
                {u"data4"_s, QDate(2025, 4, 1)}};
    }

private slots:
    void init();
    void cleanup();
    void nestedGroupTotalsMatchServerSums();
    void emptyPeriodPrintsTitleAndZeroTotals();
    void halvesRoundAsTheServerRounds();
    void landscapeTimesheetRepeatsPageHeader();
    void groupHeaderKeptWithFirstDetail();
    void previewShowsEveryPageAndSavesPdf();
    void layoutErrorsAreReported();
};

// Each test starts from an empty database, so row counts such as 108 or 11 hold exactly.
void ReportEngineTest::init()
{
    TABEL_REQUIRE_DATABASE();
    QVERIFY(m_dir.isValid());
    m_db = std::make_unique<TestDatabase>();
    m_conn = QSqlDatabase::addDatabase(u"QODBC"_s, u"report_engine_test"_s);
    m_conn.setDatabaseName(m_db->connectionString());
    QVERIFY(m_conn.open());
}

// Resetting m_conn first leaves no live handle to the named connection when it is removed. The
// datasets, being locals of the test slots, are already gone by then.
void ReportEngineTest::cleanup()
{
    m_conn.close();
    m_conn = QSqlDatabase();
    if (QSqlDatabase::contains(u"report_engine_test"_s))
        QSqlDatabase::removeDatabase(u"report_engine_test"_s);
    m_db.reset();
}

void ReportEngineTest::nestedGroupTotalsMatchServerSums()
{
    addProduction();
    auto ds = open(QString::fromUtf8(workerReportSql), march());
    // 108 is the count derived in addProduction.
    QCOMPARE(ds->recordCount(), 108);

    ReportEngine engine(workerReportLayout(), ds.get());
    QVERIFY(engine.setText(u"QRLabel1"_s, u"Отчет по рабочим с 01.03.2025 по 31.03.2025"_s));
    QVERIFY2(engine.prepare(), qPrintable(engine.errorText()));
    // More than one page, so the repeated page footer and the totals that cross pages are
    // exercised.
    QVERIFY(engine.pageCount() > 1);
    const QString path = pdfOf(engine, u"workers.pdf"_s);
    const QStringList pages = pdfPages(path);
    // Page count taken from the written file, not trusted from the engine.
    QCOMPARE(pages.size(), engine.pageCount());
    QVERIFY(pages.first().contains(u"Отчет по рабочим с 01.03.2025 по 31.03.2025"_s));
    verifyPageNumbers(path, pages.size());
    QVERIFY(pages.first().contains(u"Заготовки"_s));
    QVERIFY(pages.first().contains(u"(RAL: 2)"_s));

    // The server's own sums over the same rows.
    const QString inner = QString::fromUtf8(workerReportSql);
    // max(f_sum7) takes the value that repeats on the group's rows, matching the footer's
    // unaggregated f_sum7.
    auto perGroup = open(
        u"select fio, nom, sum(summa) as s, max(f_sum7) + sum(summa) as t "
        "from ("_s +
            inner + u") q group by fio, nom order by fio, nom"_s,
        march());
    // 3 workers × 2 nomenclature groups.
    QCOMPARE(perGroup->recordCount(), 6);
    const QList<QStringList> groupLines = linesStartingWith(pages, u"ИтогГруппы"_s);
    QCOMPARE(groupLines.size(), 6);
    for (int r = 0; r < perGroup->recordCount(); ++r) {
        // The footer's fields read the group's rows; its sums add them.
        const QStringList expected{u"ИтогГруппы"_s, perGroup->value(r, u"fio"_s).toString(),
                                   perGroup->value(r, u"nom"_s).toString(),
                                   perGroup->value(r, u"s"_s).toString(),
                                   perGroup->value(r, u"t"_s).toString()};
        // Compared word by word: surnames and product codes such as "П-1" are single tokens, and
        // the amounts are server-rounded numerics.
        QCOMPARE(groupLines.at(r), expected);
    }

    auto perWorker = open(
        u"select fio, sum(summa) as s, round(sum(summa) / 1.2, 2) as s12 "
        "from ("_s +
            inner + u") q group by fio order by fio"_s,
        march());
    const QList<QStringList> workerLines = linesStartingWith(pages, u"ИтогРабочего"_s);
    // One footer per worker, in the same fio order as the query.
    QCOMPARE(workerLines.size(), 3);
    for (int r = 0; r < perWorker->recordCount(); ++r) {
        const QStringList expected{u"ИтогРабочего"_s, perWorker->value(r, u"fio"_s).toString(),
                                   perWorker->value(r, u"s"_s).toString(),
                                   perWorker->value(r, u"s12"_s).toString()};
        QCOMPARE(workerLines.at(r), expected);
    }

    auto total = open(
        u"select sum(summa) as s, round(sum(summa) / 1.2, 2) as s12 from ("_s + inner + u") q"_s,
        march());
    const QList<QStringList> totalLines = linesStartingWith(pages, u"ИтогОтчёта"_s);
    QCOMPARE(totalLines.size(), 1);
    QCOMPARE(totalLines.first(), (QStringList{u"ИтогОтчёта"_s, total->value(0, u"s"_s).toString(),
                                              total->value(0, u"s12"_s).toString()}));
    // A field in the report footer reads the last row: Сидоров's cabinets.
    QCOMPARE(linesStartingWith(pages, u"Хоз.р.:"_s).value(0),
             (QStringList{u"Хоз.р.:"_s, u"493.80"_s, u"411.50"_s}));
}

void ReportEngineTest::emptyPeriodPrintsTitleAndZeroTotals()
{
    addProduction();
    QVariantMap params = march();
    // Only the shift dates move to January 2024. The utility-work dates stay in March, yet with no
    // rows there is nothing to read them from.
    params[u"data1"_s] = QDate(2024, 1, 1);
    params[u"data2"_s] = QDate(2024, 2, 1);
    auto ds = open(QString::fromUtf8(workerReportSql), params);
    QCOMPARE(ds->recordCount(), 0);

    ReportEngine engine(workerReportLayout(), ds.get());
    engine.setText(u"QRLabel1"_s, u"Отчет по рабочим за январь 2024"_s);
    QVERIFY2(engine.prepare(), qPrintable(engine.errorText()));
    // The report header and footer still print on a single page when there are no rows.
    QCOMPARE(engine.pageCount(), 1);
    const QString path = pdfOf(engine, u"empty.pdf"_s);
    const QStringList pages = pdfPages(path);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = nonEmptyLines(pages.first());
    // Title, the footer's two rows, the page number: no group and no detail.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0).trimmed(), u"Отчет по рабочим за январь 2024"_s);
    QCOMPARE(words(lines.at(1)), (QStringList{u"ИтогОтчёта"_s, u"0.00"_s, u"0.00"_s}));
    // The amount that comes with the rows is absent, and so is its share
    // without the rate: nothing is not 0.00.
    QCOMPARE(words(lines.at(2)), (QStringList{u"Хоз.р.:"_s}));
    verifyPageNumbers(path, 1);
}

// Amounts that end in a half, on records of one piece each: every printed
// figure, of a row, of a worker or of the report, with or without the rate
// (÷ 1.2), is the server's own rounding of the same sum, half away from zero,
// though the nearest doubles of these halves lie on either side of them.
void ReportEngineTest::halvesRoundAsTheServerRounds()
{
    // One product and one operation; the only variable is the price of each one-piece row.
    const int group = m_db->addGroup(u"Полки"_s);
    const int product = m_db->addProduct(u"П-1"_s, group);
    const int op = m_db->addOperation(product, m_db->addKind(u"Сборка"_s), 0, u"1"_s);
    // 1 + 1 + 3 + 3 + 3 = 11 rows. For example, 29574.425 prints as 29574.43 and its net as
    // 29574.425 / 1.2 = 24645.354… → 24645.35.
    const QList<QPair<QString, QStringList>> prices{
        {u"Антонов"_s, {u"29574.425"_s}},
        {u"Борисов"_s, {u"65089.475"_s}},
        {u"Власов"_s, {u"1.005"_s, u"2.675"_s, u"-0.335"_s}},
        // 0.03 / 1.2 = 0.025
        {u"Гришин"_s, {u"0.01"_s, u"0.01"_s, u"0.01"_s}},
        {u"Дёмин"_s, {u"0.3"_s, u"0.03"_s, u"1301.6"_s}}};
    for (const auto &[fio, cenas] : prices) {
        const int worker = m_db->addWorker(fio);
        for (const QString &cena : cenas) {
            m_db->exec(
                u"insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, "
                "data, smena, color, time) values (?, ?, ?, ?::float8, 1, 0, ?, 1, 0, 1)"_s,
                {worker, product, op, cena, QDate(2025, 3, 5)});
        }
    }
    // The money column as the detailed product report reads it: floating.
    const QString inner =
        u"select person.s_caption fio, smena.id, (kol_vo-brak)*smena.cena as summa "
        "from cmn_contractor.person person, accounts_dep.smena "
        "where w_id=s_code::integer and smena.data<:data2 and smena.data>=:data1"_s;
    const QVariantMap period{{u"data1"_s, QDate(2025, 3, 1)}, {u"data2"_s, QDate(2025, 4, 1)}};
    // Ordered by fio then id, the same order the server queries below use, so the printed lines
    // and the expected lines line up one to one.
    auto ds = open(inner + u" order by fio, smena.id"_s, period);
    QCOMPARE(ds->recordCount(), 11);

    const QString m2 = u"#0.00"_s;
    ReportLayout layout;
    ReportGroup worker;
    worker.key = u"fio"_s;
    worker.footer =
        band(6, {ReportItem::label(u"Итог"_s, 0, 30), ReportItem::field(u"fio"_s, 30, 40),
                 ReportItem::expression(u"sum(summa)"_s, 80, 50).right().masked(m2),
                 ReportItem::expression(u"sum(summa/1.2)"_s, 130, 50).right().masked(m2)});
    layout.groups = {worker};
    layout.detail =
        band(6, {ReportItem::label(u"Строка"_s, 0, 30), ReportItem::field(u"fio"_s, 30, 40),
                 ReportItem::field(u"summa"_s, 80, 50).right().masked(m2),
                 ReportItem::expression(u"summa/1.2"_s, 130, 50).right().masked(m2)});
    layout.reportFooter =
        band(6, {ReportItem::label(u"Всего"_s, 0, 30),
                 ReportItem::expression(u"sum(summa)"_s, 80, 50).right().masked(m2),
                 ReportItem::expression(u"sum(summa)/1.2"_s, 130, 50).right().masked(m2)});
    ReportEngine engine(layout, ds.get());
    QVERIFY2(engine.prepare(), qPrintable(engine.errorText()));
    const QStringList pages = pdfPages(pdfOf(engine, u"halves.pdf"_s));

    // Runs a query over the same period and turns each record into trimmed strings in column
    // order. The result has the same shape as words() of a printed line, so the lists compare
    // directly.
    auto server = [this, &period](const QString &sql) {
        auto q = open(sql, period);
        QList<QStringList> lines;
        for (int r = 0; r < q->recordCount(); ++r) {
            QStringList line;
            for (const QString &name : q->fieldNames())
                line << q->value(r, name).toString().trimmed();
            lines << line;
        }
        return lines;
    };
    // Casting to numeric before round() makes the server round the decimal value half away from
    // zero.
    const QList<QStringList> rows = server(
        u"select 'Строка' as l, fio, round(summa::numeric, 2) as gross, "
        "round(summa::numeric / 1.2, 2) as net from ("_s +
        inner + u") q order by fio, id"_s);
    QCOMPARE(rows.first(), (QStringList{u"Строка"_s, u"Антонов"_s, u"29574.43"_s, u"24645.35"_s}));
    QCOMPARE(linesStartingWith(pages, u"Строка"_s), rows);
    const QList<QStringList> totals = server(
        u"select 'Итог' as l, fio, round(sum(summa::numeric), 2) as gross, "
        "round(sum(summa::numeric) / 1.2, 2) as net from ("_s +
        inner + u") q group by fio order by fio"_s);
    // Гришин's three 0.01 sum to 0.03, and 0.03 / 1.2 = 0.025 rounds up to 0.03.
    QCOMPARE(totals.at(3), (QStringList{u"Итог"_s, u"Гришин"_s, u"0.03"_s, u"0.03"_s}));
    QCOMPARE(linesStartingWith(pages, u"Итог"_s), totals);
    QCOMPARE(linesStartingWith(pages, u"Всего"_s),
             server(u"select 'Всего' as l, round(sum(summa::numeric), 2) as gross, "
                    "round(sum(summa::numeric) / 1.2, 2) as net from ("_s +
                    inner + u") q"_s));
}

void ReportEngineTest::landscapeTimesheetRepeatsPageHeader()
{
    // 70 workers, each with a shift row and a utility-work row in March 2025;
    // some days empty.
    m_db->exec(
        u"insert into accounts_dep.person(fio, s_staffpos_hl) "
        "select ? || lpad(g::text, 3, '0'), '' from generate_series(1, 70) g"_s,
        {u"Работник"_s});
    QStringList days;
    QStringList dayValues;
    for (int d = 1; d <= 31; ++d) {
        days << u"d%1"_s.arg(d);
        // A day is null when (id + d·kind) mod 4 = 0, otherwise (id·d + kind) mod 12. For example,
        // id 4, day 1, kind 0 is empty, while id 5, day 2, kind 1 gives 11.
        dayValues << u"case when mod(id + %1 * kind, 4) = 0 then null "
                     "else mod(id * %1 + kind, 12) end"_s.arg(d);
    }
    // Two rows per person, kind 0 and kind 1, go into smena and i_type; the per-day sums below add
    // them.
    m_db->exec(u"insert into accounts_dep.h_tabel(w_id, month, year, smena, i_type, "_s +
                   days.join(u", "_s) + u") select id, ?, ?, kind, kind * 7777, "_s +
                   dayValues.join(u", "_s) +
                   u" from accounts_dep.person, (values (0), (1)) k(kind)"_s,
               {3, 2025});

    QStringList sums;
    for (int d = 1; d <= 31; ++d)
        sums << u"sum(d%1) as sd%1"_s.arg(d);
    auto ds = open(u"select person.s_caption fio,"_s + sums.join(u","_s) +
                       u" from accounts_dep.h_tabel, cmn_contractor.person person where "
                       "h_tabel.w_id=person.s_code::t_integer and month=:mnth and "
                       "year=:yea group by fio order by fio"_s,
                   {{u"mnth"_s, 3}, {u"yea"_s, 2025}});
    QCOMPARE(ds->recordCount(), 70);

    ReportLayout layout;
    layout.orientation = QPageLayout::Landscape;
    const double width = layout.contentWidth();
    // Landscape content width in millimetres, which the column arithmetic below is built on.
    QCOMPARE(width, 277.0);
    const double day = 6.6; // mm
    const double first = 55;
    QStringList total;
    layout.pageHeader =
        band(8, {ReportItem::label(u"Данные за:"_s, 0, first).named(u"QRLabel33"_s).bolded()});
    layout.pageHeader.frame = ReportFrame::topBottom();
    layout.detail = band(5, {ReportItem::field(u"fio"_s, 0, first)});
    layout.detail.frame = ReportFrame::topBottom();
    for (int d = 1; d <= 31; ++d) {
        // Day d starts at 55 + (d − 1) × 6.6 mm, so day 31 starts at 253 mm. The total column then
        // starts at 259.6 mm and takes the remaining 17.4 mm.
        const double x = first + (d - 1) * day;
        layout.pageHeader.items << ReportItem::label(QString::number(d), x, day)
                                       .centred()
                                       .bolded()
                                       .framed(ReportFrame::leftRight());
        layout.detail.items << ReportItem::field(u"sd%1"_s.arg(d), x, day).centred();
        total << u"sd%1"_s.arg(d);
    }
    const double totalX = first + 31 * day;
    layout.pageHeader.items << ReportItem::label(u"Итого"_s, totalX, width - totalX).bolded();
    layout.detail.items
        << ReportItem::expression(total.join(u'+'), totalX, width - totalX).centred().bolded();
    layout.pageFooter = pageNumberFooter(width);

    ReportEngine engine(layout, ds.get());
    const QString title = u"Данные за: Март 2025 г."_s;
    engine.setText(u"QRLabel33"_s, title);
    QVERIFY2(engine.prepare(), qPrintable(engine.errorText()));
    QVERIFY(engine.pageCount() > 1);
    const QString path = pdfOf(engine, u"timesheet.pdf"_s);

    // The landscape setting must reach the PDF's page size, not only the layout arithmetic.
    QVERIFY(pageSize(path).width() > pageSize(path).height());
    const QStringList pages = pdfPages(path);
    QCOMPARE(pages.size(), engine.pageCount());
    verifyPageNumbers(path, pages.size());
    QStringList header;
    for (int d = 1; d <= 31; ++d)
        header << QString::number(d);
    header << u"Итого"_s;
    QStringList printedRows;
    for (const QString &page : pages) {
        const QStringList lines = nonEmptyLines(page);
        // Every page, not only the first, has to start with the page header: the title, then 1 to
        // 31 and "Итого".
        QVERIFY(lines.first().trimmed().startsWith(title));
        QCOMPARE(words(lines.first().trimmed().mid(title.size())), header);
        for (const QString &line : lines) {
            if (line.trimmed().startsWith(u"Работник"_s))
                printedRows << words(line).join(u' ');
        }
    }

    // Every worker once, with the server's non-empty day sums in day order and
    // the month's total.
    QStringList dayTerms;
    for (int d = 1; d <= 31; ++d)
        dayTerms << u"coalesce(sum(d%1)::text || ' ', '')"_s.arg(d);
    QStringList totalTerms;
    for (int d = 1; d <= 31; ++d)
        totalTerms << u"coalesce(sum(d%1), 0)"_s.arg(d);
    // An empty day contributes "" and a filled one its sum plus a space. For example, days 3,
    // null, 11 give "3 11 " before the total. The expected line thus requires the report to print
    // nothing for an empty day.
    auto expected = open(u"select person.s_caption || ' ' || "_s + dayTerms.join(u" || "_s) +
                             u" || ("_s + totalTerms.join(u"+"_s) +
                             u")::text as line from accounts_dep.h_tabel, "
                             "cmn_contractor.person person where "
                             "h_tabel.w_id=person.s_code::t_integer and month=:mnth and "
                             "year=:yea group by person.s_caption order by person.s_caption"_s,
                         {{u"mnth"_s, 3}, {u"yea"_s, 2025}});
    QStringList expectedRows;
    for (int r = 0; r < expected->recordCount(); ++r)
        expectedRows << expected->value(r, u"line"_s).toString();
    // The check covers order and count together: each worker appears once, and no row is split or
    // repeated across pages.
    QCOMPARE(printedRows, expectedRows);
}

void ReportEngineTest::groupHeaderKeptWithFirstDetail()
{
    // Sections of groups of rows, each band 10 mm: 27 bands fit on a page
    // above the page footer. After 24 rows of section 1 (and its two headers)
    // the page has room for one more band: the header of section 2 alone
    // would fit, but not with its group header and first row. Page 2 ends
    // the same way before group 3.
    auto ds = open(
        u"select n, case when n <= 24 then 1 else 2 end as section, "
        "case when n <= 24 then 1 when n <= 48 then 2 else 3 end as grp "
        "from generate_series(1, 60) n order by n"_s);
    ReportLayout layout;
    ReportGroup section;
    section.key = u"section"_s;
    section.header = band(10, {ReportItem::expression(u"'Раздел: ' + STR(section)"_s, 0, 100)});
    ReportGroup group;
    group.key = u"grp"_s;
    group.header = band(10, {ReportItem::expression(u"'Группа: ' + STR(grp)"_s, 10, 100)});
    layout.groups = {section, group};
    layout.detail = band(10, {ReportItem::expression(u"'Строка ' + STR(n)"_s, 20, 100)});
    layout.pageFooter = band(7, {ReportItem::pageNumber(u"%1"_s, 150, 40).right()});

    ReportEngine engine(layout, ds.get());
    QVERIFY2(engine.prepare(), qPrintable(engine.errorText()));
    const QStringList pages = pdfPages(pdfOf(engine, u"orphans.pdf"_s));
    QCOMPARE(pages.size(), 3);
    QCOMPARE(engine.pageCount(), 3);

    // Drops the last line of the page, which is the page footer's number, leaving only the body
    // lines.
    auto body = [&pages](int page) {
        QStringList lines = nonEmptyLines(pages.at(page));
        lines.removeLast(); // the page number
        for (QString &line : lines)
            line = line.trimmed();
        return lines;
    };
    const QStringList first = body(0);
    // The section header, the group header and rows 1 to 24.
    QCOMPARE(first.size(), 26);
    QCOMPARE(first.first(), u"Раздел: 1"_s);
    QCOMPARE(first.last(), u"Строка 24"_s);
    const QStringList second = body(1);
    QCOMPARE(second.mid(0, 3), (QStringList{u"Раздел: 2"_s, u"Группа: 2"_s, u"Строка 25"_s}));
    QCOMPARE(second.last(), u"Строка 48"_s);
    const QStringList third = body(2);
    // No section header on page 3, because rows 49 to 60 still belong to section 2.
    QCOMPARE(third.mid(0, 2), (QStringList{u"Группа: 3"_s, u"Строка 49"_s}));
    QCOMPARE(third.last(), u"Строка 60"_s);
}

void ReportEngineTest::previewShowsEveryPageAndSavesPdf()
{
    // 120 six-millimetre rows plus a header, set up to span exactly three pages.
    auto ds = open(u"select n from generate_series(1, 120) n order by n"_s);
    ReportLayout layout;
    layout.title = u"Проверка"_s;
    layout.reportHeader = band(10, {ReportItem::label(u"Проверка просмотра"_s, 0, 190)});
    layout.detail = band(6, {ReportItem::field(u"n"_s, 0, 30)});
    layout.pageFooter = pageNumberFooter(layout.contentWidth());
    ReportEngine engine(layout, ds.get());
    QVERIFY(engine.prepare());
    QCOMPARE(engine.pageCount(), 3);

    report::ReportPreview preview(engine);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY(preview.previewWidget());
    QCOMPARE(preview.previewWidget()->pageCount(), 3);
    // The preview opens fitted to the view.
    QCOMPARE(preview.previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);

    // Records the message boxes shown while it exists; the count below stays zero when a save
    // succeeds.
    MessageRecorder messages;
    const QString chosen = m_dir.filePath(u"просмотр"_s);
    // The chooser returns a name without an extension, and the file is then read at chosen +
    // ".pdf".
    preview.setPdfPathChooser([&chosen](QWidget *) { return chosen; });
    preview.savePdfAction()->trigger();
    QVERIFY(messages.boxes.isEmpty());
    const QStringList pages = pdfPages(chosen + u".pdf"_s);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.first().contains(u"Проверка просмотра"_s));
    verifyPageNumbers(chosen + u".pdf"_s, 3);

    // A folder that is not there: the user is told, the preview stays.
    preview.setPdfPathChooser([this](QWidget *) { return m_dir.filePath(u"нет/отчёт.pdf"_s); });
    preview.savePdfAction()->trigger();
    QCOMPARE(messages.boxes.size(), 1);
    QCOMPARE(messages.boxes.first().title, u"Сохранение в PDF"_s);
    QVERIFY(messages.boxes.first().text.startsWith(u"Не удалось записать файл"_s));
    QVERIFY(preview.isVisible());

    // Cancelling the file dialog writes nothing and says nothing.
    preview.setPdfPathChooser([](QWidget *) { return QString(); });
    preview.savePdfAction()->trigger();
    // An empty path from the chooser counts as a cancel: the box count stays at 1.
    QCOMPARE(messages.boxes.size(), 1);
    preview.close();
}

void ReportEngineTest::layoutErrorsAreReported()
{
    ReportLayout layout;
    layout.detail = band(6, {ReportItem::field(u"n"_s, 0, 30)});
    ReportEngine engine(layout, nullptr);
    // prepare() fails without a dataset, and writePdf reports the same text.
    QVERIFY(!engine.prepare());
    QCOMPARE(engine.errorText(), u"Отчёту не задан набор данных"_s);
    QString error;
    QVERIFY(!engine.writePdf(m_dir.filePath(u"none.pdf"_s), &error));
    QCOMPARE(error, engine.errorText());

    // A Dataset that was never opened is rejected by prepare() with its own message.
    db::Dataset closed;
    engine.setDataset(&closed);
    QVERIFY(!engine.prepare());
    QCOMPARE(engine.errorText(), u"Набор данных отчёта не открыт"_s);

    auto ds = open(u"select n from generate_series(1, 3) n"_s);
    ReportGroup group;
    group.key = u"n"_s;
    group.footer = band(6, {ReportItem::label(u"Итого"_s, 0, 20),
                            ReportItem::expression(u"sum(nosuch)"_s, 20, 30)});
    layout.groups = {group};
    engine.setLayout(layout);
    engine.setDataset(ds.get());
    QVERIFY(!engine.prepare());
    // The message names the band, the item's 1-based position, the item's text and the missing
    // field. After a failed prepare() no pages remain.
    QCOMPARE(engine.errorText(),
             u"Полоса «итог группы 1», элемент 2 («sum(nosuch)»): Поле «nosuch» не найдено в "
             "наборе данных"_s);
    QCOMPARE(engine.pageCount(), 0);

    // An unbalanced expression in a group key is reported with the key's position and text. Only
    // the prefix is compared, so the rest of the parser's message is free to vary.
    layout.groups.first().key = u"IF(n>1,'a'"_s;
    engine.setLayout(layout);
    QVERIFY(!engine.prepare());
    QVERIFY2(engine.errorText().startsWith(u"Ключ группы 1 («IF(n>1,'a'»): Ожидалось «,»"_s),
             qPrintable(engine.errorText()));
}

TABEL_TEST(ReportEngineTest)

#include "test_report_engine.moc"
