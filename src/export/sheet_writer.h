#pragma once

#include "export/spreadsheet_backend.h"

#include <QString>

#include <functional>
#include <memory>

// Writes an export's cells into a new workbook and hands it to the user. It
// shows the failure messages itself; callers test only the result of open().
// Rows come in order: a sheet's header rows, then its data rows top to bottom.
class SheetWriter
{
public:
    using BackendFactory = std::function<std::unique_ptr<SpreadsheetBackend>()>;

    enum class WriteResult {
        Written,
        Skipped,     // the text was empty: the cell is left as it was
        NoSuchSheet, // shown to the user
        Failed,      // shown to the user
        // A row above the last one written, or a workbook already shown: the
        // caller's fault, refused and shown like a failed cell.
        OutOfOrder,
    };

    // Uses the installed backend factory, or writes .xlsx files when none is.
    SheetWriter();
    explicit SheetWriter(std::unique_ptr<SpreadsheetBackend> backend);
    ~SheetWriter();

    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    // Empty file name: a new workbook. False once the failure has been shown.
    bool open(const QString &fileName);
    WriteResult writeCell(int sheet, int column, int row, const QString &text, bool asText,
                          bool autofit, bool bold);
    // The price-list and period-report exports: the value only, no text format,
    // no autofit and no bold, whatever the caller would have asked for.
    WriteResult writePlainCell(int sheet, int column, int row, const QString &text);
    // False when the workbook could not be handed to the user (the message shown).
    bool setVisible(bool visible);

    SpreadsheetBackend &backend() { return *m_backend; }

    // Writers created afterwards with the default constructor use this
    // factory; tests of the exporting windows install one that writes into a
    // temporary folder and launches nothing. An empty factory restores the
    // default.
    static void setBackendFactory(BackendFactory factory);

private:
    WriteResult write(const SpreadsheetBackend::CellWrite &cell);

    std::unique_ptr<SpreadsheetBackend> m_backend;
};
