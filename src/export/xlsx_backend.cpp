#include "export/xlsx_backend.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <map>
#include <string>

namespace {

constexpr int kMaxRow = LXW_ROW_MAX;
constexpr int kMaxColumn = LXW_COL_MAX;
constexpr int kMaxCellText = 32767; // characters a spreadsheet cell can hold
constexpr double kMaxColumnWidth = 255;
constexpr uint8_t kTextNumberFormat = 49; // the built-in "@"

struct Cell
{
    explicit Cell(int col)
        : column(col)
    {
    }

    int column;
    QString text; // empty when the cell holds a number
    double number = 0;
    bool isNumber = false;
    bool textFormat = false;
    bool bold = false;
};

struct Sheet
{
    // Cells of a row sorted by column; exports write left to right, so a new
    // cell is nearly always appended.
    Sheet() = default;
    Sheet(const Sheet &) = delete; // would share the cached row with the copy
    Sheet(Sheet &&) = default;

    std::map<int, std::vector<Cell>> rows;
    std::vector<double> widest; // by column - 1: widest text written so far, in characters
    std::vector<double> fitted; // by column - 1: width of its last autofit, 0 for none

    Cell &cellAt(int rowNumber, int column)
    {
        std::vector<Cell> &cells = row(rowNumber);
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

    static double &at(std::vector<double> &byColumn, int column)
    {
        if (byColumn.size() < static_cast<size_t>(column))
            byColumn.resize(column, 0.0);
        return byColumn[column - 1];
    }

private:
    std::vector<Cell> &row(int number)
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
        case u' ': case u'.': case u',': case u':': case u';': case u'\'': case u'!':
        case u'|': case u'i': case u'l': case u'I': case u'j': case u't': case u'f':
        case u'(': case u')':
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
// locale would put "12,5" into the file; the workbook is written under "C".
class CNumericLocale
{
public:
    CNumericLocale()
    {
        if (const char *current = std::setlocale(LC_NUMERIC, nullptr))
            m_saved = current;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale()
    {
        if (!m_saved.empty())
            std::setlocale(LC_NUMERIC, m_saved.c_str());
    }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    std::string m_saved;
};

bool copyFile(const QString &from, QFileDevice &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    return to.write(bytes) == bytes.size();
}

} // namespace

struct XlsxBackend::Workbook
{
    QString target; // the file named to ExcelOpen; empty: a new name when saved
    std::vector<Sheet> sheets = std::vector<Sheet>(1);
    bool dirty = true; // a new workbook is shown even when nothing was written
    QString savedPath;

    bool writeXlsx(const QString &path) const;
};

bool XlsxBackend::Workbook::writeXlsx(const QString &path) const
{
    const CNumericLocale cLocale;

    // Rows go out in order, so the library can stream them to disk.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(fileName.constData(), &options);
    if (!book)
        return false;

    lxw_format *formats[2][2] = {}; // [text format][bold]; plain cells get none
    for (int textFormat = 0; textFormat < 2; ++textFormat) {
        for (int bold = 0; bold < 2; ++bold) {
            if (!textFormat && !bold)
                continue;
            lxw_format *format = workbook_add_format(book);
            if (textFormat)
                format_set_num_format_index(format, kTextNumberFormat);
            if (bold)
                format_set_bold(format);
            formats[textFormat][bold] = format;
        }
    }

    bool ok = true;
    for (size_t i = 0; i < sheets.size() && ok; ++i) {
        const Sheet &sheet = sheets[i];
        const QByteArray name = QStringLiteral("Лист%1").arg(i + 1).toUtf8();
        lxw_worksheet *worksheet = workbook_add_worksheet(book, name.constData());
        if (!worksheet) {
            ok = false;
            break;
        }
        for (size_t column = 0; column < sheet.fitted.size(); ++column) {
            const double width = sheet.fitted[column];
            ok = ok
                 && (width == 0
                     || worksheet_set_column(worksheet, column, column, width, nullptr)
                            == LXW_NO_ERROR);
        }
        for (const auto &[row, cells] : sheet.rows) {
            for (const Cell &cell : cells) {
                lxw_format *format = formats[cell.textFormat][cell.bold];
                const lxw_error error =
                    cell.isNumber
                        ? worksheet_write_number(worksheet, row - 1, cell.column - 1,
                                                 cell.number, format)
                        : worksheet_write_string(worksheet, row - 1, cell.column - 1,
                                                 cell.text.toUtf8().constData(), format);
                ok = ok && error == LXW_NO_ERROR;
            }
        }
    }
    // Closing also frees the workbook, so it runs after a failure too.
    const lxw_error closed = workbook_close(book);
    return ok && closed == LXW_NO_ERROR;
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
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + QStringLiteral("/tabel");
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
    auto book = std::make_unique<Workbook>();
    if (!fileName.isEmpty()) {
        // The file is written when the workbook is shown; its folder must exist.
        const QFileInfo info(fileName);
        if (info.isDir() || !info.absoluteDir().exists())
            return false;
        book->target = info.absoluteFilePath();
    }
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
    if (write.row < 1 || write.row > kMaxRow || write.column < 1 || write.column > kMaxColumn
        || characterCount(write.text) > kMaxCellText)
        return CellResult::Failed;

    Sheet &sheet = book.sheets[write.sheet - 1];
    Cell &cell = sheet.cellAt(write.row, write.column);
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
    for (const auto &book : m_workbooks) {
        if (!book->dirty)
            continue;
        if (!save(*book)) {
            result = ShowResult::NotSaved;
            continue;
        }
        if (!m_opener(book->savedPath) && result == ShowResult::Shown)
            result = ShowResult::NotOpened;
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
    const QTemporaryDir scratchDir;
    if (!scratchDir.isValid())
        return false;
    const QString scratch = scratchDir.filePath(QStringLiteral("workbook.xlsx"));
    if (!book.writeXlsx(scratch))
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
    const QString stamp = QDateTime::currentDateTime().toString(
        QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString path = dir.filePath(QStringLiteral("tabel-") + stamp + suffix
                                          + QStringLiteral(".xlsx"));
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
