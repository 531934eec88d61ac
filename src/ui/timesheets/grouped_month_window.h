#pragma once

#include "models/grid_column.h"
#include "models/grouped_dataset_model.h"
#include "ui/widgets/form.h"

#include <QSize>
#include <QString>
#include <QVector>

class QPushButton;
class QDate;
namespace db {
class Dataset;
class TimesheetStore;
} // namespace db
namespace widgets {
class GroupedGrid;
}

namespace timesheets {
class MonthSelector;

// How a grouped month window writes its workbook: the month's name in row 1,
// the heading and column titles in row 2, then each group's name, its lines
// and its "ИТОГО:" footer, and after the last group the grand "ИТОГО:".
struct GroupedExport
{
    struct Title
    {
        int column;
        QString text;
        bool asText;
    };
    struct Field
    {
        int column;
        QString field;
        bool asText;
    };
    // Where a footer takes a figure from.
    enum class SumSource {
        GroupSum,    // the sum the grid's footer shows
        ServerTotal, // the field of the group's last line (the server's sum)
    };
    struct Sum
    {
        int column;
        QString field;
        SumSource source;
    };

    QVector<Title> titles;  // row 2, after the heading in column 1
    QVector<Field> details; // each line
    QVector<Sum> sums;      // each footer, and their totals in the last row
    // Whether the group names and footers are fitted to their columns.
    bool groupRowsFitted = true;
};

// What makes one grouped month window.
struct GroupedMonthLayout
{
    QString objectName;
    QString title;
    QVector<models::GridColumn> columns;
    models::Grouping grouping;
    bool titlesBold = false;
    bool footersBold = false;
    QSize gridMinimum;
    // Day columns d1 ... d31 coloured for the month shown.
    bool marksDays = false;
    GroupedExport workbook;
};

// A month's lines from one dataset in a grid grouped by nomenclature group,
// with the month and year lists, "Обновить", "Excel" and "Выход".
class GroupedMonthWindow : public widgets::Form
{
    Q_OBJECT

protected:
    GroupedMonthWindow(db::TimesheetStore &store, const GroupedMonthLayout &layout,
                       QWidget *parent);

    // The dataset the grid shows and every action works on.
    void setLines(db::Dataset *lines);
    // The text beside the column titles of the export.
    void setExportHeading(const QString &heading) { m_exportHeading = heading; }
    // The month of `today` read and the window shown; the lines closed after.
    void showMonthOf(const QDate &today);

private slots:
    // The chosen month and year read afresh.
    void readMonth();
    // The same month again, staying on the user's line.
    void refreshMonth();
    void exportMonth();

private:
    GroupedMonthLayout m_layout;
    QString m_exportHeading;
    widgets::GroupedGrid *m_grid;
    QPushButton *m_exitButton;
    QPushButton *m_exportButton;
    QPushButton *m_refreshButton;
    MonthSelector *m_month;
    db::Dataset *m_lines = nullptr;
};

} // namespace timesheets
