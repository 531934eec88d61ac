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
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int kMaxRow = LXW_ROW_MAX;
constexpr int kMaxColumn = LXW_COL_MAX;
constexpr int kMaxCellText = 32767; // characters a spreadsheet cell can hold
constexpr double kMaxColumnWidth = 255;
constexpr uint8_t kTextNumberFormat = 49;     // the built-in "@"
constexpr qsizetype kSpillBlock = 256 * 1024; // bytes of spilled rows written at a time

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
    Sheet() = default;
    Sheet(const Sheet &) = delete; // would share the cached row with the copy
    Sheet(Sheet &&) = default;

    std::vector<double> widest; // by column - 1: widest text written so far, in characters
    std::vector<double> fitted; // by column - 1: width of its last autofit, 0 for none

    // While the workbook streams: the row being written, not yet handed on.
    int pendingRow = 0; // 0 before the first row
    std::vector<Cell> pending;

    // Once the workbook is in memory: every row.
    std::map<int, std::vector<Cell>> rows;

    std::vector<Cell> &memoryRow(int number)
    {
        if (m_current && number == m_currentNumber)
            return *m_current;
        // A row left behind is seldom written again: drop its growth slack,
        // which would otherwise double the memory of a large export.
        if (m_current)
            m_current->shrink_to_fit();
        m_current = &rows[number];
        m_currentNumber = number;
        return *m_current;
    }

    static double &at(std::vector<double> &byColumn, int column)
    {
        if (byColumn.size() < static_cast<size_t>(column))
            byColumn.resize(column, 0.0);
        return byColumn[column - 1];
    }

private:
    std::vector<Cell> *m_current = nullptr; // map nodes stay put, so this stays valid
    int m_currentNumber = 0;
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

// The rows already handed to the library, in a compact form, so that the
// workbook can go back to memory whole when a row above them is written
// again. The rows go to a file in blocks; what the disk refuses stays in
// memory, so a full disk costs memory, never a row.
//
// A row: sheet index, row number and cell count (int32 each), then per cell
// its column (int32), flags (one byte) and either the number (a double) or
// the text's UTF-8 length (int32), bytes and a zero byte.
class RowSpill
{
public:
    bool open(const QString &path)
    {
        m_file.setFileName(path);
        return m_file.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered);
    }

    // Adds a row. The texts' UTF-8 stay readable through text() until the
    // next append, at the offsets added to `textOffsets`.
    void append(size_t sheet, int row, const std::vector<Cell> &cells,
                std::vector<qsizetype> *textOffsets)
    {
        qsizetype bound = 3 * sizeof(qint32);
        for (const Cell &cell : cells) {
            bound +=
                sizeof(qint32) + 1 +
                (cell.isNumber ? sizeof(double)
                               : sizeof(qint32) + m_encoder.requiredSpace(cell.text.size()) + 1);
        }
        const qsizetype start = m_buffer.size();
        m_buffer.resize(start + bound);
        char *const base = m_buffer.data();
        char *out = base + start;
        const auto put = [&out](auto value) {
            std::memcpy(out, &value, sizeof value);
            out += sizeof value;
        };
        put(qint32(sheet));
        put(qint32(row));
        put(qint32(cells.size()));
        for (const Cell &cell : cells) {
            put(qint32(cell.column));
            put(quint8((cell.isNumber ? kNumber : 0) | (cell.textFormat ? kTextFormat : 0) |
                       (cell.bold ? kBold : 0)));
            if (cell.isNumber) {
                put(cell.number);
                continue;
            }
            char *const lengthAt = out;
            out += sizeof(qint32);
            char *const text = out;
            out = m_encoder.appendToBuffer(out, cell.text);
            const qint32 length = qint32(out - text);
            std::memcpy(lengthAt, &length, sizeof length);
            *out++ = '\0';
            textOffsets->push_back(text - base);
        }
        m_buffer.resize(out - base);
    }

    const char *text(qsizetype offset) const { return m_buffer.constData() + offset; }

    // Writes the rows held in memory to the file once they fill a block, or
    // at once when `now`.
    void flush(bool now)
    {
        if (!m_file.isOpen() || m_buffer.isEmpty() || (!now && m_buffer.size() < kSpillBlock))
            return;
        // A failed write may leave part of a block behind: the next one starts
        // again after the last whole block.
        if (m_file.seek(m_written) && m_file.write(m_buffer) == m_buffer.size()) {
            m_written += m_buffer.size();
            m_buffer.resize(0); // keeps the capacity for the next block
        }
    }

    // Every spilled row into the sheets' rows.
    bool load(std::vector<Sheet> &sheets)
    {
        if (m_written > 0) {
            uchar *mapped = m_file.map(0, m_written);
            QByteArray copy;
            if (!mapped && m_file.seek(0))
                copy = m_file.read(m_written);
            const char *bytes = mapped ? reinterpret_cast<const char *>(mapped) : copy.constData();
            const bool ok =
                (mapped || copy.size() == m_written) && decode(bytes, m_written, sheets);
            if (mapped)
                m_file.unmap(mapped);
            if (!ok)
                return false;
        }
        return decode(m_buffer.constData(), m_buffer.size(), sheets);
    }

    void remove()
    {
        if (m_file.isOpen())
            m_file.remove();
        m_buffer = QByteArray();
        m_written = 0;
    }

private:
    enum Flag : quint8 { kNumber = 1, kTextFormat = 2, kBold = 4 };

    static bool decode(const char *bytes, qsizetype size, std::vector<Sheet> &sheets)
    {
        const char *in = bytes;
        const char *const end = bytes + size;
        const auto get = [&in, end](auto *value) {
            if (end - in < qsizetype(sizeof *value))
                return false;
            std::memcpy(value, in, sizeof *value);
            in += sizeof *value;
            return true;
        };
        while (in < end) {
            qint32 sheet = 0, row = 0, count = 0;
            if (!get(&sheet) || !get(&row) || !get(&count) || sheet < 0 ||
                size_t(sheet) >= sheets.size() || count < 0)
                return false;
            std::vector<Cell> &cells = sheets[sheet].rows[row];
            cells.reserve(count);
            for (qint32 i = 0; i < count; ++i) {
                qint32 column = 0;
                quint8 flags = 0;
                if (!get(&column) || !get(&flags))
                    return false;
                Cell &cell = cells.emplace_back(column);
                cell.isNumber = flags & kNumber;
                cell.textFormat = flags & kTextFormat;
                cell.bold = flags & kBold;
                if (cell.isNumber) {
                    if (!get(&cell.number))
                        return false;
                    continue;
                }
                qint32 length = 0;
                if (!get(&length) || length < 0 || end - in < qsizetype(length) + 1)
                    return false;
                cell.text = QString::fromUtf8(in, length);
                in += length + 1;
            }
        }
        return true;
    }

    QFile m_file;
    QByteArray m_buffer;  // rows not in the file yet
    qint64 m_written = 0; // bytes of whole blocks in the file
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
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

// A workbook streams its rows into the library while they come in order,
// which keeps a large export in constant memory. The first write to a row
// above the current one (or to a workbook already written out) brings every
// row back into memory from the spill, and the workbook is then written whole
// when shown.
struct XlsxBackend::Workbook
{
    enum class Mode {
        Streaming, // rows go to the library as they come, and to the spill
        Finished,  // the library has written the scratch file; the spill has every row
        InMemory,  // every row in the sheets, written out when shown
    };

    Workbook() { startStreaming(); }

    // The writable cell, brought into memory when it lies behind the stream;
    // nullptr when the spilled rows cannot be read back.
    Cell *cellAt(size_t sheet, int row, int column);
    // The scratch file complete, written by the stream or from memory.
    bool writeScratch(const QString &path);
    // The scratch file is in place: it is not needed again.
    void scratchSaved();

    QString target; // the file named to ExcelOpen; empty: a new name when saved
    std::vector<Sheet> sheets = std::vector<Sheet>(1);
    bool dirty = true; // a new workbook is shown even when nothing was written
    QString savedPath;

    std::unique_ptr<QTemporaryDir> scratch; // the file being written, the spill
    Mode mode = Mode::InMemory;

private:
    void startStreaming();
    void handOn(size_t sheet);
    bool goToMemory();
    bool writeFromMemory(const QString &path);

    XlsxStream m_stream;
    RowSpill m_spill;
    bool m_streamFailed = false; // the library refused a cell; the spill still has it
    bool m_fileComplete = false; // Finished: the scratch file holds every row
    std::vector<qsizetype> m_textOffsets;
};

void XlsxBackend::Workbook::startStreaming()
{
    scratch = std::make_unique<QTemporaryDir>();
    if (!scratch->isValid())
        return; // stays in memory; saving makes its own scratch folder
    const CNumericLocale cLocale;
    if (!m_stream.open(scratch->filePath(QStringLiteral("workbook.xlsx")), scratch->path(),
                       sheets.size()))
        return;
    m_spill.open(scratch->filePath(QStringLiteral("rows"))); // or the rows stay in memory
    mode = Mode::Streaming;
}

Cell *XlsxBackend::Workbook::cellAt(size_t sheet, int row, int column)
{
    Sheet &s = sheets[sheet];
    if (mode == Mode::Streaming && row >= s.pendingRow) {
        if (row > s.pendingRow) {
            handOn(sheet);
            s.pendingRow = row;
        }
        return &cellIn(s.pending, column);
    }
    if (!goToMemory())
        return nullptr;
    return &cellIn(s.memoryRow(row), column);
}

// Hands the pending row of the sheet to the library and the spill.
void XlsxBackend::Workbook::handOn(size_t sheet)
{
    Sheet &s = sheets[sheet];
    if (s.pending.empty())
        return;
    m_textOffsets.clear();
    m_spill.append(sheet, s.pendingRow, s.pending, &m_textOffsets);
    {
        const CNumericLocale cLocale;
        auto offset = m_textOffsets.cbegin();
        for (const Cell &cell : s.pending) {
            const char *utf8 = cell.isNumber ? nullptr : m_spill.text(*offset++);
            if (!m_stream.write(sheet, s.pendingRow, cell, utf8))
                m_streamFailed = true;
        }
    }
    s.pending.clear();
    m_spill.flush(false);
}

bool XlsxBackend::Workbook::goToMemory()
{
    if (mode == Mode::InMemory)
        return true;
    if (!m_spill.load(sheets)) {
        for (Sheet &s : sheets)
            s.rows.clear();
        return false;
    }
    // The pending rows lie below every spilled one and were never spilled.
    for (Sheet &s : sheets) {
        if (!s.pending.empty())
            s.rows[s.pendingRow] = std::move(s.pending);
        s.pending = {};
        s.pendingRow = 0;
    }
    m_stream.discard();
    m_spill.remove();
    if (scratch)
        QFile::remove(scratch->filePath(QStringLiteral("workbook.xlsx")));
    m_streamFailed = false;
    m_fileComplete = false;
    mode = Mode::InMemory;
    return true;
}

bool XlsxBackend::Workbook::writeScratch(const QString &path)
{
    if (mode == Mode::Streaming) {
        for (size_t i = 0; i < sheets.size(); ++i)
            handOn(i);
        const CNumericLocale cLocale;
        const bool closed = m_stream.close(sheets);
        // Whatever came of it, the spill now holds every row.
        m_spill.flush(true);
        mode = Mode::Finished;
        m_fileComplete = closed && !m_streamFailed;
    }
    if (mode == Mode::Finished && m_fileComplete)
        return true;
    return goToMemory() && writeFromMemory(path);
}

void XlsxBackend::Workbook::scratchSaved()
{
    if (scratch)
        QFile::remove(scratch->filePath(QStringLiteral("workbook.xlsx")));
    m_fileComplete = false; // a later write goes to memory, and a later save from there
}

bool XlsxBackend::Workbook::writeFromMemory(const QString &path)
{
    const CNumericLocale cLocale;
    XlsxStream stream;
    if (!stream.open(path, QFileInfo(path).absolutePath(), sheets.size()))
        return false;
    bool ok = true;
    for (size_t i = 0; i < sheets.size(); ++i) {
        for (const auto &[row, cells] : sheets[i].rows) {
            for (const Cell &cell : cells)
                ok = stream.write(i, row, cell, cell.text.toUtf8().constData()) && ok;
        }
    }
    return stream.close(sheets) && ok;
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
    m_workbooks.push_back(std::make_unique<Workbook>());
    m_workbooks.back()->target = target;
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

    Sheet &sheet = book.sheets[write.sheet - 1];
    Cell *const at = book.cellAt(write.sheet - 1, write.row, write.column);
    if (!at)
        return CellResult::Failed;
    Cell &cell = *at;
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
    QTemporaryDir ownScratch;
    const QTemporaryDir &scratchDir =
        book.scratch && book.scratch->isValid() ? *book.scratch : ownScratch;
    if (!scratchDir.isValid())
        return false;
    const QString scratch = scratchDir.filePath(QStringLiteral("workbook.xlsx"));
    if (!book.writeScratch(scratch))
        return false;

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
