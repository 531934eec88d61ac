// Writes one large sheet, either through the sheet writer or with libxlsxwriter alone, and
// prints the time it took and the process's peak resident memory:
//   export_bench session|library|idle FOLDER [rows] [columns]
// Both sides write the same cells: a bold header row, then per row a name, a personnel number
// kept as text, day hours and sums typed as numbers, with widths on the fitted columns. The
// values come from small pools made before the clock starts, so neither side pays for making
// them. "idle" makes the pools and writes nothing: the memory every process of this program
// starts with.
#include "export/sheet_writer.h"
#include "export/xlsx_backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <xlsxwriter.h>

#include <sys/resource.h>

#include <clocale>
#include <vector>

namespace {

struct Value
{
    QString text;    // what an exporting window hands to the writer
    QByteArray utf8; // what a program using the library directly would pass
    double number = 0;
    bool isNumber = false;
};

struct Pools
{
    std::vector<Value> headers;
    std::vector<Value> names;
    std::vector<Value> codes;
    std::vector<Value> hours;
    std::vector<Value> sums;
};

Value textValue(const QString &text)
{
    return {text, text.toUtf8(), 0, false};
}

Value numberValue(double number, int decimals)
{
    // Typed as a user with a comma locale sees it.
    QString text = QString::number(number, 'f', decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return {text, QByteArray(), number, true};
}

Pools makePools(int columns)
{
    Pools p;
    p.headers.push_back(textValue(QStringLiteral("Фамилия, имя, отчество")));
    p.headers.push_back(textValue(QStringLiteral("Таб. №")));
    for (int c = 3; c <= columns; ++c)
        p.headers.push_back(textValue(QString::number(c - 2)));
    const QStringList surnames{QStringLiteral("Иванов"),
                               QStringLiteral("Петров"),
                               QStringLiteral("Сидоров"),
                               QStringLiteral("Кузнецов"),
                               QStringLiteral("Константинопольский"),
                               QStringLiteral("Ёлкин"),
                               QStringLiteral("Смирнов")};
    const QStringList givenNames{QStringLiteral("Пётр Сергеевич"),
                                 QStringLiteral("Александр Иванович"), QStringLiteral("Ян Ли"),
                                 QStringLiteral("Мария Олеговна")};
    for (int i = 0; i < 997; ++i)
        p.names.push_back(textValue(surnames[i % surnames.size()] + QLatin1Char(' ') +
                                    givenNames[(i / 7) % givenNames.size()]));
    for (int i = 0; i < 1009; ++i)
        p.codes.push_back(
            textValue(QStringLiteral("%1").arg(i * 37 % 100000, 6, 10, QLatin1Char('0'))));
    for (int i = 0; i <= 24; ++i)
        p.hours.push_back(numberValue(i / 2.0, i % 2 ? 1 : 0));
    for (int i = 0; i < 1013; ++i)
        p.sums.push_back(numberValue(i * 97.31, 2));
    return p;
}

// The cell at (row, column), both counted from 1, and how the export asks for it.
struct CellSpec
{
    const Value *value;
    bool asText;
    bool autofit;
    bool bold;
};

CellSpec cellAt(const Pools &p, int row, int column, int columns)
{
    if (row == 1)
        return {&p.headers[column - 1], false, true, true};
    const unsigned mix = static_cast<unsigned>(row) * 2654435761u + column * 40503u;
    if (column == 1)
        return {&p.names[mix % p.names.size()], false, true, false};
    if (column == 2)
        return {&p.codes[mix % p.codes.size()], true, true, false};
    if (column > columns - 3)
        return {&p.sums[mix % p.sums.size()], false, true, false};
    return {&p.hours[mix % p.hours.size()], false, false, false};
}

bool writeThroughWriter(const Pools &p, const QString &folder, int rows, int columns)
{
    auto backend = std::make_unique<XlsxBackend>();
    backend->setOutputDirectory(folder);
    backend->setOpener([](const QString &) { return true; });
    SheetWriter writer(std::move(backend));
    if (!writer.open(QString()))
        return false;
    writer.setVisible(false);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const CellSpec cell = cellAt(p, row, column, columns);
            writer.writeCell(1, column, row, cell.value->text, cell.asText, cell.autofit,
                             cell.bold);
        }
    }
    return writer.setVisible(true);
}

bool writeWithLibrary(const Pools &p, const QString &folder, int rows, int columns)
{
    std::setlocale(LC_NUMERIC, "C");
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/library.xlsx"));
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Лист1");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *text = workbook_add_format(book);
    format_set_num_format_index(text, 49);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const CellSpec cell = cellAt(p, row, column, columns);
            lxw_format *format = cell.bold ? bold : cell.asText ? text : nullptr;
            if (cell.value->isNumber)
                worksheet_write_number(sheet, row - 1, column - 1, cell.value->number, format);
            else
                worksheet_write_string(sheet, row - 1, column - 1, cell.value->utf8.constData(),
                                       format);
        }
    }
    // Fixed widths where the writer fits them: the library alone measures nothing.
    worksheet_set_column(sheet, 0, 0, 30, nullptr);
    worksheet_set_column(sheet, 1, 1, 8, nullptr);
    worksheet_set_column(sheet, columns - 3, columns - 1, 10, nullptr);
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString mode = args.value(0);
    if (args.size() < 2 || (mode != u"session" && mode != u"library" && mode != u"idle")) {
        QTextStream(stderr) << "usage: export_bench session|library|idle FOLDER [rows] [columns]\n";
        return 2;
    }
    const QString folder = args.at(1);
    const int rows = args.value(2, QStringLiteral("100000")).toInt();
    const int columns = args.value(3, QStringLiteral("36")).toInt();
    if (!QDir().mkpath(folder) || rows < 1 || columns < 5) {
        QTextStream(stderr) << "export_bench: bad folder or size\n";
        return 2;
    }
    const Pools pools = makePools(columns);

    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    if (mode == u"session")
        ok = writeThroughWriter(pools, folder, rows, columns);
    else if (mode == u"library")
        ok = writeWithLibrary(pools, folder, rows, columns);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!ok) {
        QTextStream(stderr) << "export_bench: the " << mode << " side failed\n";
        return 1;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // ru_maxrss: peak resident set of this process, in KiB
    QTextStream out(stdout);
    out << "cells=" << (mode == u"idle" ? 0 : qint64(rows) * columns) << "\n";
    out << "seconds=" << QString::number(seconds, 'f', 3) << "\n";
    out << "peak_rss_kb=" << usage.ru_maxrss << "\n";
    return 0;
}
