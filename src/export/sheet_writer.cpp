/*
 * Wraps a spreadsheet backend and turns its step results into the user's error messages and the
 * caller's results. The backend comes from the factory installed in a shared static, or is an
 * XlsxBackend when none is installed, and is fixed when the writer is built. A caller opens the
 * workbook first, then writes cells through writeCell or writePlainCell, which both fill a
 * CellWrite for write, and finally calls setVisible to hand the workbook over.
 */
#include "export/sheet_writer.h"

#include "export/xlsx_backend.h"
#include "ui/widgets/messages.h"

using widgets::Messages;

namespace {

// The factory lives in a function-local static: it is created empty on first use, and every writer
// built afterwards sees it.
SheetWriter::BackendFactory &installedFactory()
{
    static SheetWriter::BackendFactory factory;
    return factory;
}

std::unique_ptr<SpreadsheetBackend> makeBackend()
{
    // An empty std::function tests false, which is how an empty factory restores the XlsxBackend
    // default.
    if (const auto &factory = installedFactory())
        return factory();
    return std::make_unique<XlsxBackend>();
}

const QString kErrorTitle = QStringLiteral("Ошибка");

void showCannotStart()
{
    Messages::error(kErrorTitle, QStringLiteral("Невозможно открыть Microsoft Excel."),
                    Messages::Icon::Stop);
}

// A file that was saved but could not be shown is named, so the user knows it exists.
void showCannotOpenFile(const QString &savedFile = {})
{
    QString text = QStringLiteral("Ошибка открытия файла Microsoft Excel.");
    if (!savedFile.isEmpty())
        text += QStringLiteral("\nФайл сохранён: ") + savedFile;
    Messages::error(kErrorTitle, text, Messages::Icon::Stop);
}

} // namespace

// The backend is chosen here once; installing another factory later leaves existing writers on
// their backend.
SheetWriter::SheetWriter() : m_backend(makeBackend()) {}

SheetWriter::SheetWriter(std::unique_ptr<SpreadsheetBackend> backend)
    : m_backend(std::move(backend))
{
}

SheetWriter::~SheetWriter() = default;

void SheetWriter::setBackendFactory(BackendFactory factory)
{
    installedFactory() = std::move(factory);
}

bool SheetWriter::open(const QString &fileName)
{
    // A failed attach is reported, but the workbook step still runs: it fails
    // too unless the backend already held an application from an earlier call.
    if (!m_backend->attach())
        showCannotStart();
    // Only this step decides the result, so a failed attach alone never makes open return false.
    if (!m_backend->openWorkbook(fileName)) {
        showCannotOpenFile();
        return false;
    }
    return true;
}

SheetWriter::WriteResult SheetWriter::writeCell(int sheet, int column, int row, const QString &text,
                                                bool asText, bool autofit, bool bold)
{
    SpreadsheetBackend::CellWrite cell;
    cell.sheet = sheet;
    cell.column = column;
    cell.row = row;
    cell.text = text;
    cell.form = SpreadsheetBackend::CellForm::Formatted;
    cell.asText = asText;
    cell.autofit = autofit;
    cell.bold = bold;
    return write(cell);
}

SheetWriter::WriteResult SheetWriter::writePlainCell(int sheet, int column, int row,
                                                     const QString &text)
{
    SpreadsheetBackend::CellWrite cell;
    cell.sheet = sheet;
    cell.column = column;
    cell.row = row;
    cell.text = text;
    // asText, autofit and bold keep their CellWrite defaults, and the Plain form tells the backend
    // to apply none of them.
    cell.form = SpreadsheetBackend::CellForm::Plain;
    return write(cell);
}

SheetWriter::WriteResult SheetWriter::write(const SpreadsheetBackend::CellWrite &cell)
{
    // An empty text leaves the cell as it was, format and font included.
    if (cell.text.isEmpty())
        return WriteResult::Skipped;

    const auto errorText = [&cell] {
        return QStringLiteral("Ошибка при записи: лист %1, столбец %2, строка %3")
            .arg(cell.sheet)
            .arg(cell.column)
            .arg(cell.row);
    };
    // Failed stays the result for the backend's Failed answer; OutOfOrder overrides it below.
    WriteResult result = WriteResult::Failed;
    switch (m_backend->writeCell(cell)) {
        case SpreadsheetBackend::CellResult::Written:
            return WriteResult::Written;
        case SpreadsheetBackend::CellResult::NoSuchSheet:
            Messages::error(QStringLiteral("Ошибочный номер листа Microsoft Excel"), errorText(),
                            Messages::Icon::Stop);
            return WriteResult::NoSuchSheet;
        case SpreadsheetBackend::CellResult::OutOfOrder:
            qCritical("SheetWriter: sheet %d, column %d, row %d written out of order", cell.sheet,
                      cell.column, cell.row);
            // Breaking out rather than returning adds a log line and shows the caller's fault to
            // the user with the same message as a failed cell.
            result = WriteResult::OutOfOrder;
            break;
        case SpreadsheetBackend::CellResult::Failed:
            break;
    }
    Messages::error(QStringLiteral("Ошибка Microsoft Excel"), errorText(), Messages::Icon::Stop);
    return result;
}

bool SheetWriter::setVisible(bool visible)
{
    // With no successful attach nothing was opened, so there is nothing to hand over and no
    // message is shown.
    if (!m_backend->isAttached())
        return true;
    switch (m_backend->setVisible(visible)) {
        case SpreadsheetBackend::ShowResult::Shown:
            return true;
        case SpreadsheetBackend::ShowResult::NotSaved:
            // Nothing reached the user: the same pair of messages as a spreadsheet
            // application that cannot be reached at all.
            showCannotStart();
            showCannotOpenFile();
            return false;
        case SpreadsheetBackend::ShowResult::NotOpened:
            break;
    }
    // Names the file the backend saved but could not open; with no name from the backend, the
    // plain message is shown.
    showCannotOpenFile(m_backend->unshownFile());
    return false;
}
