#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// What a spreadsheet program finds in the first sheet of an .xlsx file, read
// with `unzip -p` and an XML reader: cell values resolved from shared or
// inline strings, their style's number format and boldness, column widths.
class XlsxReadback
{
public:
    struct Cell
    {
        QString type;  // the "t" attribute: "s", "inlineStr", "str" or empty for a number
        QString value; // the text, or the number exactly as stored
        bool isNumber = false;
        bool hasFormula = false;
        int numberFormat = 0; // numFmtId of the cell's style
        bool bold = false;
    };

    // Empty on success, otherwise what went wrong.
    QString load(const QString &path);

    bool hasCell(int column, int row) const { return m_cells.contains(reference(column, row)); }
    Cell cell(int column, int row) const { return m_cells.value(reference(column, row)); }
    // The width attribute as written, empty when the column keeps the default.
    QString columnWidth(int column) const { return m_widths.value(column); }
    const QByteArray &sheetXml() const { return m_sheetXml; }

    static QString reference(int column, int row);

private:
    QMap<QString, Cell> m_cells;
    QHash<int, QString> m_widths;
    QByteArray m_sheetXml;
};
