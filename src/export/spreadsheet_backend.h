#pragma once

#include <QString>

// What the sheet writer needs from a spreadsheet, one call per step of an
// export. The writer turns the answers into the user's messages and results,
// so a backend only reports whether a step worked.
class SpreadsheetBackend
{
public:
    enum class CellForm {
        Plain,     // value only: the cell keeps its number format and font
        Formatted, // text format when asked, value, column autofit when asked, bold
    };

    struct CellWrite
    {
        int sheet = 1; // counted from 1, like column and row
        int column = 1;
        int row = 1;
        QString text;
        CellForm form = CellForm::Formatted;
        bool asText = false;
        bool autofit = false;
        bool bold = false;
    };

    enum class CellResult {
        Written,
        NoSuchSheet,
        Failed,
        OutOfOrder, // a backend that takes rows in order only refuses the cell
    };

    enum class ShowResult {
        Shown,
        NotSaved,  // the workbook never reached the user
        NotOpened, // it exists, but the spreadsheet program could not show it
    };

    virtual ~SpreadsheetBackend() = default;

    // Reaches the spreadsheet application. On failure the backend keeps
    // whatever it held before.
    virtual bool attach() = 0;
    // Whether attach() has ever succeeded.
    virtual bool isAttached() const = 0;
    // Adds a workbook (empty name) or opens the named one; later writes go to it.
    virtual bool openWorkbook(const QString &fileName) = 0;
    // The text is never empty here: the writer skips empty texts itself.
    virtual CellResult writeCell(const CellWrite &cell) = 0;
    virtual ShowResult setVisible(bool visible) = 0;
    // The saved file that the last setVisible(true) could not show (NotOpened),
    // so the user can be told where it is.
    virtual QString unshownFile() const { return {}; }
};
