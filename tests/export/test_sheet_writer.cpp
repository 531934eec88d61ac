/*
 * Tests SheetWriter by running it over an XlsxBackend that saves workbooks into a per-test
 * temporary folder and records the path it would open instead of launching a program. A typical
 * test opens a workbook and writes cells through writeCell or writePlainCell. It then calls
 * setVisible(true), which saves the workbook and passes it to the opener, and reads the saved file
 * back with XlsxReadback to check values, number formats, bold fonts and column widths.
 * MessageRecorder collects every message box the writer shows, so failures are checked by their
 * exact text and icon. init installs the backend factory before each test and cleanup removes it;
 * the factory reads m_outputDirectory and m_openerWorks and appends to m_opened, so a test can
 * change the folder or the opener's answer before it makes its writer. NoSpreadsheet is a backend
 * whose every step fails, handed straight to the writer.
 */
#include "export/export_progress.h"
#include "export/sheet_writer.h"
#include "export/xlsx_backend.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/xlsx_readback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <memory>
#include <string>

namespace {

// One call of the writer on cell B2, as an exporting window makes it.
struct Write
{
    QString text;
    // When set, apply calls writePlainCell, and asText and bold are not used.
    bool plain = false;
    bool asText = false;
    bool bold = false;
};

// Builds a formatted write with plain off; apply adds autofit as false.
Write formatted(const QString &text, bool asText, bool bold)
{
    return {text, false, asText, bold};
}

Write plainWrite(const QString &text)
{
    return {text, true, false, false};
}

// Every write goes to sheet 1, column 2, row 2 (cell B2), with autofit off in the formatted form.
SheetWriter::WriteResult apply(SheetWriter &writer, const Write &w)
{
    return w.plain ? writer.writePlainCell(1, 2, 2, w.text)
                   : writer.writeCell(1, 2, 2, w.text, w.asText, false, w.bold);
}

using Result = SheetWriter::WriteResult;

// These are the exact box texts the writer shows. writeFailures builds its expected lines from the
// first two titles; the open and show tests compare the last two whole.
const QString kSheetTitle = QStringLiteral("Ошибочный номер листа Microsoft Excel");
const QString kCellTitle = QStringLiteral("Ошибка Microsoft Excel");
const QString kCannotStart = QStringLiteral("Ошибка: Невозможно открыть Microsoft Excel.");
const QString kCannotOpenFile = QStringLiteral("Ошибка: Ошибка открытия файла Microsoft Excel.");

// A machine without any spreadsheet program, as an automation backend would
// meet it: every step fails.
class NoSpreadsheet : public SpreadsheetBackend
{
public:
    // Returning false here makes the writer's open fail before any workbook exists.
    bool attach() override { return false; }
    bool isAttached() const override { return false; }
    bool openWorkbook(const QString &) override { return false; }
    CellResult writeCell(const CellWrite &) override { return CellResult::NoSuchSheet; }
    ShowResult setVisible(bool) override
    {
        // Counts the show requests, so noSpreadsheetProgram can prove that an empty writer never
        // asks the backend to show.
        ++showCalls;
        return ShowResult::NotSaved;
    }

    int showCalls = 0;
};

} // namespace

// These declarations let QTest data columns and QFETCH carry Write and WriteResult values.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(SheetWriter::WriteResult)

class SheetWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellContent_data();
    void cellContent();
    void cellHistory_data();
    void cellHistory();
    void writeFailures_data();
    void writeFailures();
    void autofitWidths();
    void rowsOutOfOrder();
    void writesAfterShown();
    void manyRows_data();
    void manyRows();
    void numbersUnderCommaLocale();
    void showSavesEachWorkbookAndOpensIt();
    void showFailures_data();
    void showFailures();
    void noSpreadsheetProgram();
    void progressCaptions_data();
    void progressCaptions();

private:
    // Opens a workbook, lets `write` fill it, shows it and reads the file back.
    QString exportAndRead(const std::function<void(SheetWriter &)> &write, XlsxReadback *book);

    // A fresh folder for each test; resetting it in cleanup deletes everything the test saved.
    std::unique_ptr<QTemporaryDir> m_dir;
    // This is the Documents/tabel folder under the temporary one; init does not create it. The
    // factory reads it each time a writer is made, so showFailures can point it elsewhere before
    // creating its writer.
    QString m_outputDirectory;
    // The value the recording opener returns; false stands for a machine where no program opens
    // the saved file.
    bool m_openerWorks = true;
    // Paths handed to the opener, in the order the workbooks were shown.
    QStringList m_opened;
};

void SheetWriterTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_outputDirectory = m_dir->filePath(QStringLiteral("Documents/tabel"));
    m_openerWorks = true;
    m_opened.clear();
    // Every writer the tests create writes here and launches nothing.
    SheetWriter::setBackendFactory([this] {
        auto backend = std::make_unique<XlsxBackend>();
        backend->setOutputDirectory(m_outputDirectory);
        // The opener only records the path and reports m_openerWorks, so no program is ever
        // launched.
        backend->setOpener([this](const QString &path) {
            m_opened << path;
            return m_openerWorks;
        });
        return backend;
    });
}

void SheetWriterTest::cleanup()
{
    // Drops the factory, whose lambdas point at this test's members, before the folder they write
    // into is deleted.
    SheetWriter::setBackendFactory({});
    m_dir.reset();
}

// Returns an empty string on success, or the first step that failed, or the error text from
// XlsxReadback::load.
QString SheetWriterTest::exportAndRead(const std::function<void(SheetWriter &)> &write,
                                       XlsxReadback *book)
{
    SheetWriter writer;
    // An empty name lets the backend choose a timestamped file in m_outputDirectory, as
    // showSavesEachWorkbookAndOpensIt checks.
    if (!writer.open(QString()))
        return QStringLiteral("open failed");
    // The writer stays hidden while it is filled; only the later setVisible(true) saves and opens.
    writer.setVisible(false);
    write(writer);
    const qsizetype before = m_opened.size();
    if (!writer.setVisible(true))
        return QStringLiteral("setVisible(true) failed");
    // Counting opener calls catches both a show that opens nothing and one that reopens earlier
    // workbooks.
    if (m_opened.size() != before + 1)
        return QStringLiteral("the workbook was not opened once");
    return book->load(m_opened.last());
}

// isNumber tells whether the saved cell is numeric, stored is its value as written in the file,
// and textFormat means number format 49.
void SheetWriterTest::cellContent_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("textFormat");
    QTest::addColumn<bool>("bold");

    // Typed input becomes a number in either notation, stored with a point.
    QTest::newRow("comma decimal")
        << formatted("12,5", false, false) << true << "12.5" << false << false;
    QTest::newRow("point decimal")
        << formatted("12.5", false, false) << true << "12.5" << false << false;
    QTest::newRow("negative comma")
        << formatted("-1,5", false, true) << true << "-1.5" << false << true;
    QTest::newRow("negative integer")
        << formatted("-5", false, false) << true << "-5" << false << false;
    QTest::newRow("plus sign") << formatted("+7", false, false) << true << "7" << false << false;
    QTest::newRow("leading zeros")
        << formatted("0042", false, false) << true << "42" << false << false;
    // A lone separator at either end still counts as a decimal: ",5" becomes 0.5 and "5," becomes
    // 5.
    QTest::newRow("leading comma")
        << formatted(",5", false, false) << true << "0.5" << false << false;
    QTest::newRow("trailing comma")
        << formatted("5,", false, false) << true << "5" << false << false;
    // As-text keeps the digits as typed, under the text number format.
    QTest::newRow("as text, zeros")
        << formatted("0042", true, false) << false << "0042" << true << false;
    QTest::newRow("as text, comma, bold")
        << formatted("12,5", true, true) << false << "12,5" << true << true;
    // Not plain decimals: stay text.
    QTest::newRow("date") << formatted("12.05.2026", false, false) << false << "12.05.2026" << false
                          << false;
    QTest::newRow("grouped thousands")
        << formatted("1 234,5", false, false) << false << "1 234,5" << false << false;
    QTest::newRow("exponent") << formatted("1e3", false, false) << false << "1e3" << false << false;
    QTest::newRow("two separators")
        << formatted("1,2.3", false, false) << false << "1,2.3" << false << false;
    QTest::newRow("sign alone") << formatted("-", false, false) << false << "-" << false << false;
    // Nothing an exported name contains can run in the spreadsheet.
    QTest::newRow("formula") << formatted("=СУММ(A1:A2)", false, false) << false << "=СУММ(A1:A2)"
                             << false << false;
    QTest::newRow("plus formula") << formatted("+A1*2", false, false) << false << "+A1*2" << false
                                  << false;
    QTest::newRow("minus formula") << formatted("-1+cmd|' /C calc'!A0", false, false) << false
                                   << "-1+cmd|' /C calc'!A0" << false << false;
    QTest::newRow("at sign") << formatted("@SUM(1,2)", false, false) << false << "@SUM(1,2)"
                             << false << false;
    QTest::newRow("cyrillic bold") << formatted("Иванов Пётр Сергеевич", false, true) << false
                                   << "Иванов Пётр Сергеевич" << false << true;
    // The plain form never formats: a number stays a number.
    QTest::newRow("plain number") << plainWrite("0042") << true << "42" << false << false;
    QTest::newRow("plain text") << plainWrite("Коробка 5") << false << "Коробка 5" << false
                                << false;
}

void SheetWriterTest::cellContent()
{
    QFETCH(Write, write);
    QFETCH(bool, isNumber);
    QFETCH(QString, stored);
    QFETCH(bool, textFormat);
    QFETCH(bool, bold);

    const MessageRecorder messages;
    XlsxReadback book;
    const QString error = exportAndRead(
        [&write](SheetWriter &s) { QCOMPARE(apply(s, write), Result::Written); }, &book);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // None of these inputs may produce a message box, including the formula-like ones.
    QVERIFY(messages.boxes.isEmpty());

    QVERIFY(book.hasCell(2, 2));
    const XlsxReadback::Cell cell = book.cell(2, 2);
    QCOMPARE(cell.isNumber, isNumber);
    QCOMPARE(cell.value, stored);
    QCOMPARE(cell.numberFormat == 49, textFormat); // 49 is the built-in "@"
    QCOMPARE(cell.bold, bold);
    QVERIFY(!book.sheetXml().contains("<f>"));
}

// Each row is a sequence of writes to B2; the last column values describe the cell after all of
// them.
void SheetWriterTest::cellHistory_data()
{
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("textFormat");
    QTest::addColumn<bool>("bold");

    QTest::newRow("bold, then bold off")
        << QList<Write>{formatted("Итого", false, true), formatted("Всего", false, false)} << true
        << false << "Всего" << false << false;
    QTest::newRow("plain, then bold") << QList<Write>{plainWrite("5"), formatted("6", false, true)}
                                      << true << true << "6" << false << true;
    // Empty text returns Skipped and leaves the earlier "007", its text format and its bold font
    // as they were.
    QTest::newRow("empty text leaves value, format and font")
        << QList<Write>{formatted("007", true, true), formatted("", false, false)} << true << false
        << "007" << true << true;
    // Two empty writes to a cell never written leave no cell in the file at all.
    QTest::newRow("empty text on a new cell writes nothing")
        << QList<Write>{formatted("", true, true), plainWrite("")} << false << false << "" << false
        << false;
    // As in a spreadsheet, the text format stays with the cell.
    QTest::newRow("text format kept by a later write")
        << QList<Write>{formatted("abc", true, false), formatted("5", false, false)} << true
        << false << "5" << true << false;
    QTest::newRow("number replaced by text")
        << QList<Write>{formatted("5", false, false), formatted("пять", false, false)} << true
        << false << "пять" << false << false;
    // The plain write replaces the text with the number 7 but keeps the bold font of the earlier
    // write.
    QTest::newRow("plain write keeps bold")
        << QList<Write>{formatted("Итого", false, true), plainWrite("7")} << true << true << "7"
        << false << true;
}

void SheetWriterTest::cellHistory()
{
    QFETCH(QList<Write>, writes);
    QFETCH(bool, exists);
    QFETCH(bool, isNumber);
    QFETCH(QString, stored);
    QFETCH(bool, textFormat);
    QFETCH(bool, bold);

    const MessageRecorder messages;
    XlsxReadback book;
    const QString error = exportAndRead(
        [&writes](SheetWriter &s) {
            s.writeCell(1, 1, 1, QStringLiteral("шапка"), false, false, false);
            // An empty text must return Skipped and any other text Written, so every step is
            // checked as it is made.
            for (const Write &w : writes)
                QCOMPARE(apply(s, w), w.text.isEmpty() ? Result::Skipped : Result::Written);
        },
        &book);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(messages.boxes.isEmpty());

    // exists is false only for the row whose every write was skipped.
    QCOMPARE(book.hasCell(2, 2), exists);
    if (!exists)
        return;
    const XlsxReadback::Cell cell = book.cell(2, 2);
    QCOMPARE(cell.isNumber, isNumber);
    QCOMPARE(cell.value, stored);
    QCOMPARE(cell.numberFormat == 49, textFormat);
    QCOMPARE(cell.bold, bold);
}

// Each row is run through both write forms with the same arguments; lines lists the box text
// expected for one call.
void SheetWriterTest::writeFailures_data()
{
    QTest::addColumn<bool>("openFirst");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Result>("result");
    QTest::addColumn<QStringList>("lines");

    // For example, title, 2, 3, 4 gives "<title>: Ошибка при записи: лист 2, столбец 3, строка 4".
    const auto line = [](const QString &title, int sheet, int column, int row) {
        return QStringList{title + QStringLiteral(": Ошибка при записи: лист %1, столбец %2, "
                                                  "строка %3")
                                       .arg(sheet)
                                       .arg(column)
                                       .arg(row)};
    };
    // A bad sheet (a second one, sheet 0, or no workbook at all) gives NoSuchSheet under the sheet
    // title. A bad cell gives Failed under the cell title.
    QTest::newRow("second sheet of a one-sheet workbook")
        << true << 2 << 3 << 4 << "x" << Result::NoSuchSheet << line(kSheetTitle, 2, 3, 4);
    QTest::newRow("sheet 0") << true << 0 << 1 << 1 << "x" << Result::NoSuchSheet
                             << line(kSheetTitle, 0, 1, 1);
    QTest::newRow("no workbook opened")
        << false << 1 << 1 << 1 << "x" << Result::NoSuchSheet << line(kSheetTitle, 1, 1, 1);
    QTest::newRow("row 0") << true << 1 << 5 << 0 << "x" << Result::Failed
                           << line(kCellTitle, 1, 5, 0);
    // 16385 is one past the 16384 columns an xlsx sheet allows, and 32768 characters is one past
    // the 32767 a cell holds.
    QTest::newRow("column past the last")
        << true << 1 << 16385 << 1 << "x" << Result::Failed << line(kCellTitle, 1, 16385, 1);
    QTest::newRow("text longer than a cell holds") << true << 1 << 1 << 7 << QString(32768, u'ж')
                                                   << Result::Failed << line(kCellTitle, 1, 1, 7);
    // Empty text is skipped without any box, even though sheet 9 does not exist.
    QTest::newRow("empty text on a missing sheet")
        << true << 9 << 1 << 1 << "" << Result::Skipped << QStringList();
}

void SheetWriterTest::writeFailures()
{
    QFETCH(bool, openFirst);
    QFETCH(int, sheet);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(Result, result);
    QFETCH(QStringList, lines);

    const MessageRecorder messages;
    SheetWriter writer;
    if (openFirst)
        QVERIFY(writer.open(QString()));
    // asText, autofit and bold are all on here, and the plain form that follows must give the same
    // result.
    QCOMPARE(writer.writeCell(sheet, column, row, text, true, true, true), result);
    QCOMPARE(writer.writePlainCell(sheet, column, row, text), result);
    // Each failing call shows its own box, so the expected lines appear once for each of the two
    // calls.
    QStringList twice = lines + lines;
    QCOMPARE(messages.lines(), twice);
    // Every failure box uses the Stop icon.
    for (const MessageRecorder::Box &box : messages.boxes)
        QVERIFY(box.icon == widgets::Messages::Icon::Stop);
}

void SheetWriterTest::autofitWidths()
{
    const QString longName = QStringLiteral("Константинопольский Александр Иванович");
    const MessageRecorder messages;
    XlsxReadback book;
    const QString error = exportAndRead(
        [&longName](SheetWriter &s) {
            // Column 1 grows with its widest text; 2 is never autofitted; 3 is
            // fitted to a short text, the long one coming without autofit; the
            // plain form in 4 ignores autofit; numbers in 5 count as written.
            s.writeCell(1, 1, 1, QStringLiteral("ab"), true, true, false);
            s.writeCell(1, 2, 1, longName, true, false, false);
            s.writeCell(1, 3, 1, QStringLiteral("ab"), true, true, false);
            s.writePlainCell(1, 4, 1, longName);
            s.writeCell(1, 5, 1, QStringLiteral("1234567,25"), false, true, false);
            s.writeCell(1, 1, 2, longName, true, true, false);
            s.writeCell(1, 3, 2, longName, true, false, false);
        },
        &book);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(messages.boxes.isEmpty());

    // Columns that were never autofitted get no width entry in the file.
    QVERIFY(book.columnWidth(2).isEmpty());
    QVERIFY(book.columnWidth(4).isEmpty());
    const double grown = book.columnWidth(1).toDouble();
    const double fitted = book.columnWidth(3).toDouble();
    const double number = book.columnWidth(5).toDouble();
    // 255 is the widest column a sheet allows, so the grown width must stay within it.
    QVERIFY2(grown >= longName.size() && grown <= 255, qPrintable(book.columnWidth(1)));
    QVERIFY2(fitted >= 2 && fitted < 8, qPrintable(book.columnWidth(3)));
    // "1234567,25" has 10 characters, so its column is at least that wide.
    QVERIFY2(number >= 10 && number < 20, qPrintable(book.columnWidth(5)));
}

void SheetWriterTest::rowsOutOfOrder()
{
    const QString longest = QStringLiteral("Вторая строка, самая длинная из всех");
    const MessageRecorder messages;
    XlsxReadback book;
    const QString error = exportAndRead(
        [&longest](SheetWriter &s) {
            // Rows 1 to 3 are written in order; each has a text in A, an as-text code in B and a
            // decimal in C, and only row 1's A cell is bold.
            for (int row = 1; row <= 3; ++row) {
                const QString n = QString::number(row);
                QCOMPARE(
                    s.writeCell(1, 1, row, QStringLiteral("Строка ") + n, false, true, row == 1),
                    Result::Written);
                QCOMPARE(s.writeCell(1, 2, row, QStringLiteral("00") + n, true, false, false),
                         Result::Written);
                QCOMPARE(s.writeCell(1, 3, row, n + QStringLiteral(",5"), false, false, false),
                         Result::Written);
            }
            // Rows above the last one written are refused, whatever the form; an
            // empty text still writes nothing, so it is no fault.
            QCOMPARE(s.writeCell(1, 1, 2, longest, false, true, true), Result::OutOfOrder);
            QCOMPARE(s.writePlainCell(1, 4, 2, QStringLiteral("новая")), Result::OutOfOrder);
            QCOMPARE(s.writeCell(1, 3, 1, QStringLiteral("7"), false, false, false),
                     Result::OutOfOrder);
            QCOMPARE(s.writeCell(1, 2, 2, QString(), false, false, false), Result::Skipped);
            // The last row still takes cells, in any column, and so do the rows below.
            QCOMPARE(s.writePlainCell(1, 4, 3, QStringLiteral("четвёртый")), Result::Written);
            QCOMPARE(s.writeCell(1, 1, 3, QStringLiteral("Третья"), false, true, false),
                     Result::Written);
            QCOMPARE(s.writeCell(1, 1, 5, QStringLiteral("Пятая"), false, true, false),
                     Result::Written);
            QCOMPARE(s.writeCell(1, 3, 5, QStringLiteral("-2"), false, false, false),
                     Result::Written);
        },
        &book);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto refused = [](int column, int row) {
        return QStringLiteral(
                   "Ошибка Microsoft Excel: Ошибка при записи: лист 1, столбец %1, "
                   "строка %2")
            .arg(column)
            .arg(row);
    };
    // Three refusals give three boxes in the order the writes were made; the skipped empty write
    // adds none.
    QCOMPARE(messages.lines(), (QStringList{refused(1, 2), refused(4, 2), refused(3, 1)}));
    for (const MessageRecorder::Box &box : messages.boxes)
        QVERIFY(box.icon == widgets::Messages::Icon::Stop);

    struct Expected
    {
        int column, row;
        QString value;
        bool isNumber, textFormat, bold;
    };
    // A3 now holds "Третья" because the last row accepts a rewrite. B2 still holds "002" because
    // its empty write was skipped.
    const QList<Expected> cells{
        {1, 1, QStringLiteral("Строка 1"), false, false, true},
        {2, 1, QStringLiteral("001"), false, true, false},
        {3, 1, QStringLiteral("1.5"), true, false, false},
        {1, 2, QStringLiteral("Строка 2"), false, false, false},
        {2, 2, QStringLiteral("002"), false, true, false},
        {3, 2, QStringLiteral("2.5"), true, false, false},
        {1, 3, QStringLiteral("Третья"), false, false, false},
        {2, 3, QStringLiteral("003"), false, true, false},
        {3, 3, QStringLiteral("3.5"), true, false, false},
        {4, 3, QStringLiteral("четвёртый"), false, false, false},
        {1, 5, QStringLiteral("Пятая"), false, false, false},
        {3, 5, QStringLiteral("-2"), true, false, false},
    };
    for (const Expected &e : cells) {
        const QString where = XlsxReadback::reference(e.column, e.row);
        QVERIFY2(book.hasCell(e.column, e.row), qPrintable(where));
        const XlsxReadback::Cell cell = book.cell(e.column, e.row);
        QVERIFY2(cell.value == e.value, qPrintable(where + u' ' + cell.value));
        QVERIFY2(cell.isNumber == e.isNumber, qPrintable(where));
        QVERIFY2((cell.numberFormat == 49) == e.textFormat, qPrintable(where));
        QVERIFY2(cell.bold == e.bold, qPrintable(where));
    }
    // D1 and D2 were never written or were refused, and row 4 and B5 were never written.
    for (const auto &[column, row] : {std::pair{4, 1}, {4, 2}, {1, 4}, {2, 5}})
        QVERIFY2(!book.hasCell(column, row), qPrintable(XlsxReadback::reference(column, row)));
    // A refused text does not widen its column.
    const double width = book.columnWidth(1).toDouble();
    // Column 1 was autofitted for "Строка n" and "Третья" only; the refused longest text does not
    // widen it.
    QVERIFY2(width > 0 && width < longest.size(), qPrintable(book.columnWidth(1)));
}

// A workbook that has been shown takes no more cells and is not saved again; the next open starts
// a new workbook.
void SheetWriterTest::writesAfterShown()
{
    const MessageRecorder messages;
    SheetWriter writer;
    QVERIFY(writer.open(QString()));
    for (int row = 1; row <= 3; ++row)
        writer.writeCell(1, 1, row, QStringLiteral("Строка %1").arg(row), false, true, false);
    QVERIFY(writer.setVisible(true));
    QCOMPARE(m_opened.size(), 1);
    // A shown workbook is finished: it takes no cell, above or below its rows,
    // and is not saved again.
    QCOMPARE(writer.writeCell(1, 1, 2, QStringLiteral("изменена"), false, true, true),
             Result::OutOfOrder);
    QCOMPARE(writer.writeCell(1, 2, 4, QStringLiteral("12,75"), false, true, false),
             Result::OutOfOrder);
    // One box for each of the two refused writes.
    QCOMPARE(messages.boxes.size(), 2);
    // A second show of the finished workbook succeeds without another save or opener call.
    QVERIFY(writer.setVisible(true));
    QCOMPARE(m_opened.size(), 1);

    // The next workbook of the same writer starts again from its first row.
    QVERIFY(writer.open(QString()));
    QCOMPARE(writer.writeCell(1, 1, 1, QStringLiteral("вторая"), false, true, false),
             Result::Written);
    QVERIFY(writer.setVisible(true));
    QCOMPARE(messages.boxes.size(), 2);
    QCOMPARE(m_opened.size(), 2);

    XlsxReadback first;
    XlsxReadback second;
    QCOMPARE(first.load(m_opened[0]), QString());
    QCOMPARE(second.load(m_opened[1]), QString());
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(first.cell(1, row).value, QStringLiteral("Строка %1").arg(row));
    // The refused bold rewrite of row 2 left no trace in the saved file.
    QVERIFY(!first.cell(1, 2).bold);
    QVERIFY(!first.hasCell(2, 4));
    QCOMPARE(second.cell(1, 1).value, QStringLiteral("вторая"));
    QVERIFY(!second.hasCell(1, 2));
}

void SheetWriterTest::manyRows_data()
{
    QTest::addColumn<bool>("rewriteFirstRow");
    QTest::newRow("in order") << false;
    QTest::newRow("first row again at the end") << true;
}

void SheetWriterTest::manyRows()
{
    // Enough rows that the library has long written the first one to its
    // files: going back to it is refused and leaves it as it was.
    QFETCH(bool, rewriteFirstRow);
    // 3000 rows of four cells each; the second row of data writes cell C1 again after all of them.
    constexpr int kRows = 3000;
    const auto name = [](int row) {
        return QStringLiteral("Иванов-Константинопольский Пётр №%1").arg(row);
    };
    const MessageRecorder messages;
    XlsxReadback book;
    const QString error = exportAndRead(
        [&name, rewriteFirstRow](SheetWriter &s) {
            for (int row = 1; row <= kRows; ++row) {
                s.writeCell(1, 1, row, name(row), false, true, false);
                s.writeCell(1, 2, row, QString::number(row).rightJustified(6, u'0'), true, false,
                            false);
                s.writeCell(1, 3, row, QStringLiteral("%1,25").arg(row), false, false, false);
                // The text and the bold font change with the row number, so each row's style is
                // checked on its own.
                s.writeCell(1, 4, row, QStringLiteral("участок «%1»").arg(row % 7), false, false,
                            row % 2 == 0);
            }
            if (rewriteFirstRow) {
                QCOMPARE(s.writeCell(1, 3, 1, QStringLiteral("итого"), false, false, true),
                         Result::OutOfOrder);
            }
        },
        &book);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Only the rewrite of C1 shows a box.
    QCOMPARE(messages.boxes.size(), rewriteFirstRow ? 1 : 0);

    for (int row = 1; row <= kRows; ++row) {
        const QString at = QString::number(row);
        QVERIFY2(book.cell(1, row).value == name(row), qPrintable(at));
        const XlsxReadback::Cell code = book.cell(2, row);
        QVERIFY2(code.value == QString::number(row).rightJustified(6, u'0'), qPrintable(at));
        QVERIFY2(code.numberFormat == 49, qPrintable(at));
        const XlsxReadback::Cell place = book.cell(4, row);
        QVERIFY2(place.value == QStringLiteral("участок «%1»").arg(row % 7), qPrintable(at));
        QVERIFY2(place.bold == (row % 2 == 0), qPrintable(at));
        const XlsxReadback::Cell sum = book.cell(3, row);
        // C1 still holds 1.25 after the refused "итого", and is not bold.
        QVERIFY2(sum.value == QStringLiteral("%1.25").arg(row), qPrintable(at));
        QVERIFY2(!sum.bold, qPrintable(at));
    }
    // name(3000) is the longest name, and column 1 must be at least that wide.
    QVERIFY(book.columnWidth(1).toDouble() >= name(kRows).size());
}

// Sets the C LC_NUMERIC locale to one whose decimal point is a comma, then checks that the saved
// numbers and widths still use points and that the locale is put back.
void SheetWriterTest::numbersUnderCommaLocale()
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const QByteArray previousLocPath = qgetenv("LOCPATH");
    // The guard restores LC_NUMERIC and LOCPATH on every exit, including a QSKIP or a failed
    // check.
    const auto restore = qScopeGuard([&previous, &previousLocPath] {
        std::setlocale(LC_NUMERIC, previous.c_str());
        if (previousLocPath.isNull())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", previousLocPath);
    });
    const auto commaLocale = [] {
        const char *name = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
        // A locale counts only if setlocale accepts it and localeconv reports "," as the decimal
        // point.
        return name && std::string(std::localeconv()->decimal_point) == ",";
    };

    // Most machines have no Russian locale installed; build one from the
    // glibc sources into a private folder.
    QTemporaryDir locales;
    if (!commaLocale()) {
        QProcess localedef;
        const QString target = locales.filePath(QStringLiteral("ru_RU.UTF-8"));
        const QStringList arguments{QStringLiteral("-i"), QStringLiteral("ru_RU"),
                                    QStringLiteral("-f"), QStringLiteral("UTF-8"), target};
        // localedef compiles the ru_RU source with UTF-8 into the temporary folder; setting
        // LOCPATH to that folder makes setlocale find it there. The wait is capped at 60000 ms.
        localedef.start(QStringLiteral("localedef"), arguments);
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
            QSKIP(
                "no comma-decimal locale: ru_RU.UTF-8 is missing and localedef cannot "
                "build it (package locales)");
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        if (!commaLocale())
            QSKIP("no comma-decimal locale: the ru_RU.UTF-8 built by localedef did not load");
    }
    // Remembers the comma locale, so the check after the export can prove the writer restored it.
    const std::string russian = std::setlocale(LC_NUMERIC, nullptr);

    XlsxReadback book;
    const QString error = exportAndRead(
        [](SheetWriter &s) {
            s.writeCell(1, 1, 1, QStringLiteral("12,5"), false, true, false);
            s.writeCell(1, 2, 1, QStringLiteral("-0.25"), false, true, true);
        },
        &book);
    // The user's locale is back once the file is written.
    QCOMPARE(std::string(std::setlocale(LC_NUMERIC, nullptr)), russian);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(book.cell(1, 1).value, QStringLiteral("12.5"));
    QCOMPARE(book.cell(2, 1).value, QStringLiteral("-0.25"));
    for (int column : {1, 2}) {
        const QString width = book.columnWidth(column);
        // Each width must be present and must not be formatted with the comma locale's decimal
        // point.
        QVERIFY2(!width.isEmpty() && !width.contains(u','), qPrintable(width));
    }
}

void SheetWriterTest::showSavesEachWorkbookAndOpensIt()
{
    const MessageRecorder messages;
    // A generated name is tabel-YYYY-MM-DD_HH-MM-SS.xlsx, optionally with a dash and a number
    // before the extension.
    const QRegularExpression name(
        QStringLiteral("^tabel-\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(-\\d+)?\\.xlsx$"));
    const auto firstCell = [](const QString &path) {
        XlsxReadback book;
        const QString error = book.load(path);
        return error.isEmpty() ? book.cell(1, 1).value : error;
    };

    SheetWriter writer;
    // Nothing was opened yet: showing does nothing.
    QVERIFY(writer.setVisible(true));
    QVERIFY(m_opened.isEmpty());

    QVERIFY(writer.open(QString()));
    QVERIFY(writer.setVisible(false));
    writer.writeCell(1, 1, 1, QStringLiteral("первая"), false, false, false);
    // Writing alone creates no folder; the file is saved only when the workbook is shown.
    QVERIFY(!QFileInfo::exists(m_outputDirectory));
    QVERIFY(writer.setVisible(true));
    QCOMPARE(m_opened.size(), 1);
    const QFileInfo first(m_opened.first());
    QCOMPARE(first.absolutePath(), QDir(m_outputDirectory).absolutePath());
    QVERIFY2(name.match(first.fileName()).hasMatch(), qPrintable(first.fileName()));
    QCOMPARE(firstCell(first.filePath()), QStringLiteral("первая"));

    // Shown and unchanged: not saved or opened again.
    QVERIFY(writer.setVisible(true));
    QCOMPARE(m_opened.size(), 1);

    // Two more exports into the same writer, shown together; each write goes
    // to the newest workbook, and no file replaces another.
    QVERIFY(writer.open(QString()));
    writer.writePlainCell(1, 1, 1, QStringLiteral("вторая"));
    QVERIFY(writer.open(QString()));
    writer.writePlainCell(1, 1, 1, QStringLiteral("третья"));
    QVERIFY(writer.setVisible(true));
    QCOMPARE(m_opened.size(), 3);
    // The three paths must all differ, so no saved file replaced another.
    QCOMPARE(QSet<QString>(m_opened.begin(), m_opened.end()).size(), 3);
    QCOMPARE(firstCell(m_opened[0]), QStringLiteral("первая"));
    QCOMPARE(firstCell(m_opened[1]), QStringLiteral("вторая"));
    QCOMPARE(firstCell(m_opened[2]), QStringLiteral("третья"));
    for (const QString &path : m_opened)
        QVERIFY2(name.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));

    // A named file is the workbook written.
    const QString named = m_dir->filePath(QStringLiteral("цены.xlsx"));
    // With a path, the workbook is saved to that exact file, outside m_outputDirectory.
    QVERIFY(writer.open(named));
    writer.writeCell(1, 1, 1, QStringLiteral("четвёртая"), true, true, true);
    QVERIFY(writer.setVisible(true));
    QCOMPARE(m_opened.size(), 4);
    QCOMPARE(m_opened.last(), named);
    QCOMPARE(firstCell(named), QStringLiteral("четвёртая"));
    QVERIFY(messages.boxes.isEmpty());

    // A file in a folder that does not exist cannot be opened.
    QVERIFY(!writer.open(m_dir->filePath(QStringLiteral("нет/x.xlsx"))));
    QCOMPARE(messages.lines(), QStringList{kCannotOpenFile});
    QCOMPARE(messages.boxes.first().icon, widgets::Messages::Icon::Stop);
}

// savedFiles is how many files the backend saved during the failed show.
void SheetWriterTest::showFailures_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("openerWorks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("savedFiles");

    // If the folder cannot be made, two boxes appear and nothing is saved. If no program opens the
    // file, one box appears after the file was saved.
    QTest::newRow("folder cannot be created")
        << false << true << QStringList{kCannotStart, kCannotOpenFile} << 0;
    QTest::newRow("no program opens the file")
        << true << false << QStringList{kCannotOpenFile} << 1;
}

void SheetWriterTest::showFailures()
{
    QFETCH(bool, folderWritable);
    QFETCH(bool, openerWorks);
    QFETCH(QStringList, lines);
    QFETCH(int, savedFiles);

    const QString writable = m_outputDirectory;
    if (!folderWritable) {
        // A folder below a plain file cannot be made, even by root.
        QFile blocker(m_dir->filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // This is set before the writer is made, because the factory reads m_outputDirectory when
        // it creates the backend.
        m_outputDirectory = blocker.fileName() + QStringLiteral("/tabel");
    }
    // The opener reads this at call time, so the show below sees the value for this row.
    m_openerWorks = openerWorks;

    const MessageRecorder messages;
    SheetWriter writer;
    QVERIFY(writer.open(QString()));
    writer.writeCell(1, 1, 1, QStringLiteral("данные"), false, false, false);
    // Either failure makes the show return false.
    QVERIFY(!writer.setVisible(true));
    for (const MessageRecorder::Box &box : messages.boxes)
        QVERIFY(box.icon == widgets::Messages::Icon::Stop);

    // The cast holds because the factory installed in init always makes an XlsxBackend.
    auto &backend = static_cast<XlsxBackend &>(writer.backend());
    QCOMPARE(backend.savedFiles().size(), savedFiles);
    // A file saved but not shown is named in the message: the user can find it.
    if (savedFiles == 1)
        lines.last() += QStringLiteral("\nФайл сохранён: ") + backend.savedFiles().first();
    QCOMPARE(messages.lines(), lines);
    for (const QString &path : backend.savedFiles())
        QVERIFY(QFileInfo::exists(path));

    // A workbook that could not be saved is not lost: the next show saves it.
    if (savedFiles == 0) {
        // The same backend gets the original, creatable folder back; the pending workbook is then
        // saved and opened on the next show.
        backend.setOutputDirectory(writable);
        QVERIFY(writer.setVisible(true));
        QCOMPARE(backend.savedFiles().size(), 1);
        QCOMPARE(m_opened, backend.savedFiles());
    }
}

void SheetWriterTest::noSpreadsheetProgram()
{
    const MessageRecorder messages;
    // The writer is given this backend directly, without the factory. The raw pointer is kept so
    // showCalls can still be read after ownership moves to the writer.
    auto backend = std::make_unique<NoSpreadsheet>();
    NoSpreadsheet *spreadsheet = backend.get();
    SheetWriter writer(std::move(backend));

    // One export attempt: exactly two boxes, and the export stops.
    QVERIFY(!writer.open(QString()));
    // The failed attach shows kCannotStart, and the failed open then shows kCannotOpenFile.
    QCOMPARE(messages.lines(), (QStringList{kCannotStart, kCannotOpenFile}));
    // An empty writer is never asked to show anything.
    QVERIFY(writer.setVisible(true));
    QCOMPARE(spreadsheet->showCalls, 0);
    QCOMPARE(messages.boxes.size(), 2);
}

void SheetWriterTest::progressCaptions_data()
{
    QTest::addColumn<int>("done");
    // For example, 0 and 250 give "Excel (0 из 250)", and 17 with no count gives "Excel (17 из
    // ...)".
    QTest::addColumn<int>("total"); // -1: the form without a count
    QTest::addColumn<QString>("caption");

    QTest::newRow("nothing to export") << 0 << 0 << "Excel (0 из 0)";
    QTest::newRow("start") << 0 << 250 << "Excel (0 из 250)";
    QTest::newRow("all done") << 3 << 3 << "Excel (3 из 3)";
    QTest::newRow("no count, start") << 0 << -1 << "Excel (0 из ...)";
    QTest::newRow("no count, rows written") << 17 << -1 << "Excel (17 из ...)";
}

void SheetWriterTest::progressCaptions()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(QString, caption);
    // A negative total selects the one-argument overload, which writes "..." in place of the
    // count.
    QCOMPARE(total < 0 ? exportProgressCaption(done) : exportProgressCaption(done, total), caption);
}

TABEL_TEST(SheetWriterTest)

#include "test_sheet_writer.moc"
