#pragma once

#include "export/spreadsheet_backend.h"

#include <QString>

#include <functional>
#include <memory>

// The one component through which every export writes its cells. It shows the
// failure messages itself; callers test only the result of ExcelOpen.
class ExcelSession
{
public:
    using BackendFactory = std::function<std::unique_ptr<SpreadsheetBackend>()>;

    // Uses the installed backend factory, or writes .xlsx files when none is.
    ExcelSession();
    explicit ExcelSession(std::unique_ptr<SpreadsheetBackend> backend);
    ~ExcelSession();

    ExcelSession(const ExcelSession &) = delete;
    ExcelSession &operator=(const ExcelSession &) = delete;

    // Empty file name: a new workbook. 1 on success, -1 on failure.
    int ExcelOpen(const QString &fileName);
    // 1 when written or skipped (empty text), -1 on failure.
    int ExcelWriteCell(int sheet, int column, int row, const QString &text, bool asText,
                       bool autofit, bool bold);
    // The price-list and period-report exports: the value only, no text format,
    // no autofit and no bold, whatever the caller would have asked for.
    int ExcelWriteCellPlain(int sheet, int column, int row, const QString &text);
    // 1, or -1 when the workbook could not be handed to the user.
    int ExcelSetVisible(bool visible);

    SpreadsheetBackend &backend() { return *m_backend; }

    // Sessions created afterwards with the default constructor use this
    // factory; tests of the exporting windows install one that writes into a
    // temporary folder and launches nothing. An empty factory restores the
    // default.
    static void setBackendFactory(BackendFactory factory);

private:
    int writeCell(const SpreadsheetBackend::CellWrite &cell);

    std::unique_ptr<SpreadsheetBackend> m_backend;
};
