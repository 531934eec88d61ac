/*
 * Reads back an xlsx workbook by extracting its parts with the external unzip tool and parsing
 * them with QXmlStreamReader. load reads sheet1.xml and styles.xml, which must both be present,
 * and sharedStrings.xml, which may be absent. It fills m_cells, keyed by cell reference, with each
 * cell's value, type, number format, bold flag and formula flag, and fills m_widths with column
 * widths. Styles are resolved from the cellXfs index to the bold flag of the font that entry
 * refers to.
 */
#include "support/xlsx_readback.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

// One member of the zip; empty and false when the archive does not have it.
bool unzipMember(const QString &path, const QString &member, QByteArray *out, QString *error)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    // error is set only when unzip does not finish within 30 seconds. A member that is not in the
    // archive makes unzip exit with a nonzero code, which gives false with error left empty.
    if (!unzip.waitForFinished(30000)) {
        *error = QStringLiteral("unzip did not finish: ") + unzip.errorString();
        return false;
    }
    *out = unzip.readAllStandardOutput();
    return unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Each si starts a new entry, and every t inside it is appended, so a string split into
        // runs is joined. The list index is the number a cell of type s stores.
        if (reader.isStartElement() && reader.name() == u"si")
            strings << QString();
        else if (reader.isStartElement() && reader.name() == u"t" && !strings.isEmpty())
            strings.last() += reader.readElementText();
    }
    return strings;
}

struct Style
{
    int numberFormat = 0;
    bool bold = false;
};

QList<Style> cellStyles(const QByteArray &xml)
{
    QList<bool> boldFonts;
    QList<Style> styles;
    QList<int> fontOfStyle;
    bool inFonts = false;
    bool inCellXfs = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            if (reader.name() == u"fonts")
                inFonts = false;
            else if (reader.name() == u"cellXfs")
                inCellXfs = false;
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const auto name = reader.name();
        if (name == u"fonts") {
            inFonts = true;
        } else if (name == u"cellXfs") {
            inCellXfs = true;
        } else if (inFonts && name == u"font") {
            boldFonts << false;
        } else if (inFonts && name == u"b" && !boldFonts.isEmpty()) {
            const auto val = reader.attributes().value(QStringLiteral("val"));
            // A b element with no val counts as bold, as does val 1 or true; any other value does
            // not.
            boldFonts.last() = val.isEmpty() || val == u"1" || val == u"true";
        } else if (inCellXfs && name == u"xf") {
            Style style;
            // A missing numFmtId or fontId reads as 0.
            style.numberFormat = reader.attributes().value(QStringLiteral("numFmtId")).toInt();
            styles << style;
            fontOfStyle << reader.attributes().value(QStringLiteral("fontId")).toInt();
        }
    }
    for (qsizetype i = 0; i < styles.size(); ++i)
        styles[i].bold = boldFonts.value(fontOfStyle[i], false);
    return styles;
}

} // namespace

QString XlsxReadback::reference(int column, int row)
{
    QString letters;
    // Column numbers are written as letters in base 26 with no zero digit: column 28 gives B from
    // (27 % 26), then A from (0 % 26), so "AB". Row 5 then gives "AB5".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

QString XlsxReadback::load(const QString &path)
{
    // Both maps are cleared first, so loading a second file never keeps cells from the first.
    m_cells.clear();
    m_widths.clear();
    QString error;
    if (!unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"), &m_sheetXml, &error))
        return error.isEmpty() ? QStringLiteral("no sheet1.xml in ") + path : error;
    QByteArray stylesXml;
    if (!unzipMember(path, QStringLiteral("xl/styles.xml"), &stylesXml, &error))
        return error.isEmpty() ? QStringLiteral("no styles.xml in ") + path : error;
    // A workbook written row by row keeps its strings inline and has no table.
    QByteArray stringsXml;
    // The result is ignored because a missing shared-strings table is allowed; only an unzip that
    // did not finish, which sets error, stops the load.
    unzipMember(path, QStringLiteral("xl/sharedStrings.xml"), &stringsXml, &error);
    if (!error.isEmpty())
        return error;

    const QStringList strings = sharedStrings(stringsXml);
    const QList<Style> styles = cellStyles(stylesXml);

    QXmlStreamReader reader(m_sheetXml);
    QString ref;
    Cell cell;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == u"c") {
            // For type s the value read so far is the index into the shared strings; an index
            // outside the list gives an empty string.
            if (cell.type == u"s")
                cell.value = strings.value(cell.value.toInt());
            // A cell counts as a number only with no type or type n; shared, inline and formula
            // strings are text.
            cell.isNumber = cell.type.isEmpty() || cell.type == u"n";
            m_cells.insert(ref, cell);
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const auto name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (name == u"col") {
            const int first = attributes.value(QStringLiteral("min")).toInt();
            const int last = attributes.value(QStringLiteral("max")).toInt();
            // Every column from min to max gets the same width: min 2, max 4, width 12 fills
            // columns 2, 3 and 4.
            for (int c = first; c <= last; ++c)
                m_widths.insert(c, attributes.value(QStringLiteral("width")).toString());
        } else if (name == u"c") {
            ref = attributes.value(QStringLiteral("r")).toString();
            cell = Cell();
            cell.type = attributes.value(QStringLiteral("t")).toString();
            // A missing s attribute selects style 0, and an index outside the list gives a default
            // Style with format 0 and not bold.
            const Style style = styles.value(attributes.value(QStringLiteral("s")).toInt());
            cell.numberFormat = style.numberFormat;
            cell.bold = style.bold;
        } else if (name == u"f") {
            cell.hasFormula = true;
        } else if (name == u"v") {
            cell.value = reader.readElementText();
        } else if (name == u"t") {
            // Inline text is appended rather than assigned, so the runs of one inline string are
            // joined.
            cell.value += reader.readElementText();
        }
    }
    // On malformed XML the cells already read stay in m_cells, but the message tells the caller
    // the load did not complete.
    if (reader.hasError())
        return QStringLiteral("bad sheet XML: ") + reader.errorString();
    return {};
}
