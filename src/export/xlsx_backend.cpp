#include "export/xlsx_backend.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>

#include <xlsxwriter.h>

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kMaxRow = LXW_ROW_MAX;
constexpr int kMaxColumn = LXW_COL_MAX;
constexpr int kMaxCellText = 32767; // characters a spreadsheet cell can hold
constexpr double kMaxColumnWidth = 255;
constexpr uint8_t kTextNumberFormat = 49; // the built-in "@"

struct Cell
{
    explicit Cell(int col) : column(col) {}

    int column;
    QString text; // empty when the cell holds a number
    double number = 0;
    bool isNumber = false;
    bool textFormat = false;
    bool bold = false;
};

// The cell of a row (sorted by column) at the column, made when missing.
// Exports write left to right, so a new cell is nearly always appended.
Cell &cellIn(std::vector<Cell> &cells, int column)
{
    if (cells.empty() || cells.back().column < column) {
        cells.emplace_back(column);
        return cells.back();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const Cell &c, int col) { return c.column < col; });
    if (it == cells.end() || it->column != column)
        it = cells.emplace(it, column);
    return *it;
}

struct Sheet
{
    std::vector<double> widest; // by column - 1: widest text written so far, in characters
    std::vector<double> fitted; // by column - 1: width of its last autofit, 0 for none

    // The row being written, not yet handed to the library.
    int pendingRow = 0; // 0 before the first row
    std::vector<Cell> pending;

    static double &at(std::vector<double> &byColumn, int column)
    {
        if (byColumn.size() < static_cast<size_t>(column))
            byColumn.resize(column, 0.0);
        return byColumn[column - 1];
    }
};

// Typed input as a spreadsheet reads it, in the user's notation: an optional
// sign, digits and at most one decimal point or comma. Anything else (dates,
// exponents, grouped thousands, formulas) stays text.
bool parseTypedNumber(const QString &text, double *value)
{
    std::string normal;
    normal.reserve(text.size());
    int digits = 0;
    bool separator = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            ++digits;
            normal += static_cast<char>(c);
        } else if ((c == u'+' || c == u'-') && i == 0) {
            if (c == u'-') // from_chars takes no plus sign
                normal += '-';
        } else if ((c == u'.' || c == u',') && !separator) {
            separator = true;
            normal += '.';
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    // from_chars reads a point whatever the locale; out of range stays text.
    double v = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), v);
    if (error != std::errc() || end != normal.data() + normal.size() || !std::isfinite(v))
        return false;
    *value = v == 0 ? 0.0 : v; // no "-0" in the sheet
    return true;
}

qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isLowSurrogate())
            ++count;
    }
    return count;
}

// Column width, in widths of a digit, that shows the text whole. An estimate
// without fonts: capitals are wider than digits, punctuation narrower.
double displayWidth(const QString &text, bool bold)
{
    double widest = 0;
    double line = 0;
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\n':
                line = 0;
                continue;
            case u' ':
            case u'.':
            case u',':
            case u':':
            case u';':
            case u'\'':
            case u'!':
            case u'|':
            case u'i':
            case u'l':
            case u'I':
            case u'j':
            case u't':
            case u'f':
            case u'(':
            case u')':
                line += 0.6;
                break;
            default:
                if (c.isLowSurrogate())
                    continue;
                line += c.isUpper() ? 1.25 : 1.0;
        }
        widest = std::max(widest, line);
    }
    if (bold)
        widest *= 1.1;
    return std::min(widest + 1.0, kMaxColumnWidth);
}

// libxlsxwriter prints numbers and widths with the C library, so a comma
// locale would put "12,5" into the file. The library is called under "C" for
// this thread only, which costs nothing per row and leaves the process's
// locale alone.
class CNumericLocale
{
public:
    CNumericLocale() : m_previous(uselocale(cLocale())) {}
    ~CNumericLocale() { uselocale(m_previous); }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }

    locale_t m_previous;
};

// A workbook that libxlsxwriter writes in its constant-memory mode: each row
// goes to a temporary file once the next one starts, so rows must come in
// order; the column widths are set at the end, when the library assembles
// them. Every call into it runs under CNumericLocale.
class XlsxStream
{
public:
    XlsxStream() = default;
    ~XlsxStream() { discard(); }
    XlsxStream(const XlsxStream &) = delete;
    XlsxStream &operator=(const XlsxStream &) = delete;

    bool open(const QString &path, const QString &tempFolder, size_t sheetCount)
    {
        discard();
        m_tempFolder = QFile::encodeName(tempFolder);
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        if (!m_tempFolder.isEmpty())
            options.tmpdir = m_tempFolder.data();
        const QByteArray fileName = QFile::encodeName(path);
        m_book = workbook_new_opt(fileName.constData(), &options);
        if (!m_book)
            return false;
        for (int textFormat = 0; textFormat < 2; ++textFormat) {
            for (int bold = 0; bold < 2; ++bold) {
                if (!textFormat && !bold)
                    continue; // plain cells get no format
                lxw_format *format = workbook_add_format(m_book);
                if (textFormat)
                    format_set_num_format_index(format, kTextNumberFormat);
                if (bold)
                    format_set_bold(format);
                m_formats[textFormat][bold] = format;
            }
        }
        for (size_t i = 0; i < sheetCount; ++i) {
            const QByteArray name = QStringLiteral("Лист%1").arg(i + 1).toUtf8();
            lxw_worksheet *worksheet = workbook_add_worksheet(m_book, name.constData());
            if (!worksheet) {
                discard();
                return false;
            }
            m_sheets.push_back(worksheet);
        }
        return true;
    }

    // The text's UTF-8 when the cell holds text.
    bool write(size_t sheet, int row, const Cell &cell, const char *utf8)
    {
        lxw_format *format = m_formats[cell.textFormat][cell.bold];
        const lxw_error error =
            cell.isNumber
                ? worksheet_write_number(m_sheets[sheet], row - 1, cell.column - 1, cell.number,
                                         format)
                : worksheet_write_string(m_sheets[sheet], row - 1, cell.column - 1, utf8, format);
        return error == LXW_NO_ERROR;
    }

    // Writes the file with the fitted widths, and lets the workbook go.
    bool close(const std::vector<Sheet> &sheets)
    {
        if (!m_book)
            return false;
        bool ok = true;
        for (size_t i = 0; i < m_sheets.size() && i < sheets.size(); ++i) {
            const std::vector<double> &fitted = sheets[i].fitted;
            for (size_t column = 0; column < fitted.size(); ++column) {
                ok = ok && (fitted[column] == 0 ||
                            worksheet_set_column(m_sheets[i], column, column, fitted[column],
                                                 nullptr) == LXW_NO_ERROR);
            }
        }
        // Closing also frees the workbook, so it runs after a failure too.
        const lxw_error closed = workbook_close(m_book);
        m_book = nullptr;
        m_sheets.clear();
        return ok && closed == LXW_NO_ERROR;
    }

    // Lets the workbook go without writing it.
    void discard()
    {
        if (!m_book)
            return;
        // The library's free leaves the worksheets' temporary files open.
        for (lxw_worksheet *worksheet : m_sheets) {
            if (worksheet->optimize_tmpfile) {
                std::fclose(worksheet->optimize_tmpfile);
                worksheet->optimize_tmpfile = nullptr;
                worksheet->file = nullptr;
            }
        }
        lxw_workbook_free(m_book);
        m_book = nullptr;
        m_sheets.clear();
    }

private:
    lxw_workbook *m_book = nullptr;
    std::vector<lxw_worksheet *> m_sheets;
    lxw_format *m_formats[2][2] = {};
    QByteArray m_tempFolder; // the library keeps a pointer to it
};

// Copies in blocks: a large workbook never sits in memory whole.
bool copyFile(const QString &from, QFileDevice &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(block.data(), block.size());
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        if (to.write(block.constData(), read) != read)
            return false;
    }
}

} // namespace

// A workbook streams its rows into the library as they come, which keeps a
// large export in constant memory; the library writes the scratch file when
// the workbook is first shown, and the workbook takes no cell after that.
struct XlsxBackend::Workbook
{
    // False when the library's files cannot be made.
    bool startStreaming();
    // False for a row above the last one written, and for any row once the
    // file is written.
    bool takesRow(size_t sheet, int row) const
    {
        return !m_finished && row >= sheets[sheet].pendingRow;
    }
    // The writable cell; the row must be one that takesRow().
    Cell &cellAt(size_t sheet, int row, int column);
    // The scratch file complete; written by the library on the first call.
    bool writeScratch();
    QString scratchFile() const;
    // The scratch file is in place: it is not needed again.
    void scratchSaved() { m_scratch.reset(); }

    QString target; // the file named to open; empty: a new name when saved
    std::vector<Sheet> sheets = std::vector<Sheet>(1);
    bool dirty = true; // a new workbook is shown even when nothing was written
    QString savedPath;

private:
    void handOn(size_t sheet);

    std::unique_ptr<QTemporaryDir> m_scratch; // the file being written, the library's row files
    XlsxStream m_stream;
    bool m_finished = false;     // the library has written the scratch file
    bool m_fileComplete = false; // and it holds every row
    bool m_streamFailed = false; // the library refused a cell
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_utf8; // the text of the cell being handed on
};

bool XlsxBackend::Workbook::startStreaming()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    if (!m_scratch->isValid())
        return false;
    const CNumericLocale cLocale;
    return m_stream.open(scratchFile(), m_scratch->path(), sheets.size());
}

QString XlsxBackend::Workbook::scratchFile() const
{
    return m_scratch ? m_scratch->filePath(QStringLiteral("workbook.xlsx")) : QString();
}

Cell &XlsxBackend::Workbook::cellAt(size_t sheet, int row, int column)
{
    Sheet &s = sheets[sheet];
    if (row > s.pendingRow) {
        handOn(sheet);
        s.pendingRow = row;
    }
    return cellIn(s.pending, column);
}

// Hands the pending row of the sheet to the library.
void XlsxBackend::Workbook::handOn(size_t sheet)
{
    Sheet &s = sheets[sheet];
    if (s.pending.empty())
        return;
    const CNumericLocale cLocale;
    for (const Cell &cell : s.pending) {
        const char *utf8 = nullptr;
        if (!cell.isNumber) {
            m_utf8.resize(m_encoder.requiredSpace(cell.text.size()) + 1);
            char *const end = m_encoder.appendToBuffer(m_utf8.data(), cell.text);
            *end = '\0';
            utf8 = m_utf8.constData();
        }
        if (!m_stream.write(sheet, s.pendingRow, cell, utf8))
            m_streamFailed = true;
    }
    s.pending.clear();
}

bool XlsxBackend::Workbook::writeScratch()
{
    if (!m_finished) {
        for (size_t i = 0; i < sheets.size(); ++i)
            handOn(i);
        const CNumericLocale cLocale;
        const bool closed = m_stream.close(sheets);
        m_finished = true;
        m_fileComplete = closed && !m_streamFailed;
    }
    return m_fileComplete && m_scratch;
}

XlsxBackend::XlsxBackend()
{
    setOpener({});
}

XlsxBackend::~XlsxBackend() = default;

QString XlsxBackend::outputDirectory() const
{
    if (!m_outputDirectory.isEmpty())
        return m_outputDirectory;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/tabel");
}

void XlsxBackend::setOpener(Opener opener)
{
    if (opener) {
        m_opener = std::move(opener);
        return;
    }
    m_opener = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
}

bool XlsxBackend::attach()
{
    // There is no application to reach: the files themselves are the workbooks.
    m_attached = true;
    return true;
}

bool XlsxBackend::openWorkbook(const QString &fileName)
{
    if (!m_attached)
        return false;
    QString target;
    if (!fileName.isEmpty()) {
        // The file is written when the workbook is shown; its folder must exist.
        const QFileInfo info(fileName);
        if (info.isDir() || !info.absoluteDir().exists())
            return false;
        target = info.absoluteFilePath();
    }
    auto book = std::make_unique<Workbook>();
    if (!book->startStreaming())
        return false;
    book->target = target;
    m_workbooks.push_back(std::move(book));
    return true;
}

SpreadsheetBackend::CellResult XlsxBackend::writeCell(const CellWrite &write)
{
    if (m_workbooks.empty())
        return CellResult::NoSuchSheet;
    Workbook &book = *m_workbooks.back();
    if (write.sheet < 1 || write.sheet > static_cast<int>(book.sheets.size()))
        return CellResult::NoSuchSheet;
    if (write.row < 1 || write.row > kMaxRow || write.column < 1 || write.column > kMaxColumn ||
        (write.text.size() > kMaxCellText && characterCount(write.text) > kMaxCellText))
        return CellResult::Failed;

    if (!book.takesRow(write.sheet - 1, write.row))
        return CellResult::OutOfOrder;

    Sheet &sheet = book.sheets[write.sheet - 1];
    Cell &cell = book.cellAt(write.sheet - 1, write.row, write.column);
    const bool formatted = write.form == CellForm::Formatted;

    // The text format stays with the cell once set, as in a spreadsheet: a
    // later write without it still lands as text.
    if (formatted && write.asText)
        cell.textFormat = true;
    double number = 0;
    if (!cell.textFormat && parseTypedNumber(write.text, &number)) {
        cell.isNumber = true;
        cell.number = number;
        cell.text.clear();
    } else {
        cell.isNumber = false;
        cell.text = write.text;
    }
    if (formatted)
        cell.bold = write.bold;

    double &widest = Sheet::at(sheet.widest, write.column);
    widest = std::max(widest, displayWidth(write.text, cell.bold));
    if (formatted && write.autofit)
        Sheet::at(sheet.fitted, write.column) = widest;

    book.dirty = true;
    return CellResult::Written;
}

SpreadsheetBackend::ShowResult XlsxBackend::setVisible(bool visible)
{
    m_visible = visible;
    if (!visible)
        return ShowResult::Shown;

    ShowResult result = ShowResult::Shown;
    m_unshownFile.clear();
    for (const auto &book : m_workbooks) {
        if (!book->dirty)
            continue;
        if (!save(*book)) {
            result = ShowResult::NotSaved;
            continue;
        }
        if (!m_opener(book->savedPath) && result == ShowResult::Shown) {
            result = ShowResult::NotOpened;
            m_unshownFile = QDir::toNativeSeparators(book->savedPath);
        }
    }

    // Writes go to the newest workbook only: the older ones are done once saved.
    if (m_workbooks.size() > 1) {
        const Workbook *newest = m_workbooks.back().get();
        std::erase_if(m_workbooks, [newest](const std::unique_ptr<Workbook> &book) {
            return !book->dirty && book.get() != newest;
        });
    }
    return result;
}

bool XlsxBackend::save(Workbook &book)
{
    // The library writes to a plain scratch file; Qt then puts it in place,
    // which copes with any folder name and leaves no half-written file behind.
    // A file that could not be put in place stays for the next showing.
    if (!book.writeScratch())
        return false;
    const QString scratch = book.scratchFile();

    QString savedPath;
    if (book.target.isEmpty()) {
        if (!saveAsNewFile(scratch, &savedPath))
            return false;
    } else {
        QSaveFile out(book.target);
        if (!out.open(QIODevice::WriteOnly) || !copyFile(scratch, out) || !out.commit())
            return false;
        savedPath = book.target;
    }
    book.scratchSaved();
    book.savedPath = savedPath;
    book.dirty = false;
    m_savedFiles << savedPath;
    return true;
}

bool XlsxBackend::saveAsNewFile(const QString &scratch, QString *savedPath) const
{
    const QDir dir(outputDirectory());
    if (!dir.mkpath(QStringLiteral(".")))
        return false;

    // A name is taken by creating the file, so two workbooks saved in the same
    // second (by this or another program) never share one.
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString path =
            dir.filePath(QStringLiteral("tabel-") + stamp + suffix + QStringLiteral(".xlsx"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            return false;
        }
        if (!copyFile(scratch, out) || !out.flush()) {
            out.remove();
            return false;
        }
        out.close();
        if (out.error() != QFileDevice::NoError) {
            out.remove();
            return false;
        }
        *savedPath = path;
        return true;
    }
    return false;
}
