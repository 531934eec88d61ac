#pragma once

#include "export/spreadsheet_backend.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Stands in for a running spreadsheet application by writing .xlsx files.
// Each finished row streams into the file, so a large export takes little
// memory. Rows must therefore come in order: only the row being written is
// held, so a cell written twice in it ends with its last content and format,
// and a row above it is refused, as is any cell once the workbook was shown.
// Autofit widths are kept per column. Showing saves the workbook under the
// user's documents folder and opens it with the desktop's spreadsheet program.
class XlsxBackend : public SpreadsheetBackend
{
public:
    // Shows a saved workbook; true when the desktop accepted it.
    using Opener = std::function<bool(const QString &path)>;

    XlsxBackend();
    ~XlsxBackend() override;

    // Where new workbooks are saved; empty means the documents folder + "/tabel".
    void setOutputDirectory(const QString &dir) { m_outputDirectory = dir; }
    QString outputDirectory() const;
    void setOpener(Opener opener);

    bool isVisible() const { return m_visible; }
    // Every file saved so far, oldest first.
    QStringList savedFiles() const { return m_savedFiles; }
    QString unshownFile() const override { return m_unshownFile; }

    bool attach() override;
    bool isAttached() const override { return m_attached; }
    bool openWorkbook(const QString &fileName) override;
    CellResult writeCell(const CellWrite &cell) override;
    ShowResult setVisible(bool visible) override;

private:
    struct Workbook;

    bool save(Workbook &book);
    bool saveAsNewFile(const QString &scratch, QString *savedPath) const;

    bool m_attached = false;
    bool m_visible = false;
    QString m_outputDirectory;
    Opener m_opener;
    std::vector<std::unique_ptr<Workbook>> m_workbooks; // the newest last
    QStringList m_savedFiles;
    QString m_unshownFile;
};
