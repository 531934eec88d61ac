/*
 * A base window for month timesheets grouped by nomenclature group. The constructor builds the
 * grid and buttons from a GroupedMonthLayout and wires them to the month selector; a subclass must
 * call setLines before showMonthOf, because every action works through the m_lines pointer.
 * readMonth closes the dataset, binds the chosen month's first day into it and reopens it.
 * refreshMonth re-reads the same month. exportMonth walks the grouped model's rows in display
 * order and writes them by the layout's GroupedExport plan.
 */
#include "ui/timesheets/grouped_month_window.h"

#include "core/decimal.h"
#include "db/dataset.h"
#include "db/timesheet_store.h"
#include "export/export_progress.h"
#include "export/sheet_writer.h"
#include "ui/timesheets/month_selector.h"
#include "ui/timesheets/timesheet_controls.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/grouped_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/wait_cursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace timesheets {

GroupedMonthWindow::GroupedMonthWindow(db::TimesheetStore &store, const GroupedMonthLayout &layout,
                                       QWidget *parent)
    : widgets::Form(parent), m_layout(layout)
{
    setObjectName(layout.objectName);
    setWindowTitle(layout.title);
    // The selector built from the store fills its year list from the timesheet table, and its year
    // box is named cb_year.
    m_month = new MonthSelector(store, QStringLiteral("cb_year"), this);

    m_grid = new widgets::GroupedGrid;
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setColumns(layout.columns);
    if (layout.titlesBold)
        m_grid->setTitlesBold(true);
    m_grid->setGrouping(layout.grouping);
    if (layout.footersBold)
        m_grid->setFootersBold(true);
    m_grid->setMinimumSize(layout.gridMinimum);

    m_exitButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Выход"));
    m_exportButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Excel"));
    m_refreshButton = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Обновить"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_exitButton);
    buttons->addWidget(m_exportButton);
    buttons->addWidget(m_refreshButton);
    buttons->addWidget(m_month->monthBox());
    buttons->addWidget(m_month->yearBox());
    buttons->addStretch();

    auto *box = new QVBoxLayout(this);
    box->addWidget(m_grid);
    box->addLayout(buttons);

    connect(m_month, &MonthSelector::changed, this, widgets::guard([this] { readMonth(); }));
    // Leaving rejects the dialog, which ends the exec() inside showMonthOf.
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_exportButton, &QPushButton::clicked, this, widgets::guard([this] { exportMonth(); }));
    connect(m_refreshButton, &QPushButton::clicked, this,
            widgets::guard([this] { refreshMonth(); }));
}

// The grid and every action share this one pointer, so swapping datasets between showings changes
// both what the grid shows and what is read and exported.
void GroupedMonthWindow::setLines(db::Dataset *lines)
{
    m_lines = lines;
    m_grid->setDataset(lines);
}

// choose reloads the year list before it selects the month of `today`. exec() blocks until the
// window closes, and closing the lines afterwards makes the next showing read afresh.
void GroupedMonthWindow::showMonthOf(const QDate &today)
{
    m_month->choose(today);
    readMonth();
    exec();
    m_lines->close();
}

void GroupedMonthWindow::readMonth()
{
    const widgets::WaitCursor wait;
    // The month is bound only while the dataset is closed, and opening runs the read with the new
    // first day.
    m_lines->close();
    const QDate first = m_month->firstDay();
    db::TimesheetStore::bindMonth(*m_lines, first);
    m_lines->open();
    // Weekends red (values and titles); the days after the month's end keep
    // their place with values in the background colour and silver titles.
    if (m_layout.marksDays)
        markDayColumns(m_grid, MonthDays(first), PastMonthEnd::Faded);
}

void GroupedMonthWindow::refreshMonth()
{
    // A month whose reading failed is read afresh; otherwise the same month
    // again, staying on the line the user was on.
    if (!m_lines->isOpen()) {
        readMonth();
        return;
    }
    const widgets::WaitCursor wait;
    m_lines->refresh();
}

void GroupedMonthWindow::exportMonth()
{
    const widgets::WaitCursor wait;
    SheetWriter writer;
    // If the writer cannot open, the method returns before any cell is written, and the button
    // caption stays as it was.
    if (!writer.open(QString()))
        return;
    // The workbook stays hidden while the cells are written and is shown only after the grand
    // total, at the end.
    writer.setVisible(false);
    m_exportButton->setText(exportProgressCaption(0));

    const GroupedExport &book = m_layout.workbook;
    const bool fitted = book.groupRowsFitted;
    // Every cell goes through this one helper, so all of them share the writer's first argument,
    // 1.
    const auto cell = [&writer](int column, int row, const QString &text, bool asText, bool autofit,
                                bool bold) {
        writer.writeCell(1, column, row, text, asText, autofit, bold);
    };
    cell(1, 1, m_month->caption(), true, true, true);
    cell(1, 2, m_exportHeading, true, true, true);
    for (const GroupedExport::Title &title : book.titles)
        cell(title.column, 2, title.text, title.asText, true, true);

    // The lines are read where the dataset holds them: the grid keeps its
    // current line, and nothing is left to put back if a write fails.
    const models::GroupedDatasetModel *model = m_grid->groupedModel();
    const db::Dataset *ds = m_lines;
    // A null writes nothing (its text would be "0").
    const auto field = [ds](int record, const QString &name) {
        return valueText(ds->value(record, name));
    };
    // Each entry adds up one sum over every footer written, including the footer of an empty
    // month, and is written in the last row.
    QVector<core::Decimal> totals(book.sums.size()); // roubles, all groups'
    // A group of -1 leaves the text empty. Otherwise a GroupSum takes the model's footer sum, and
    // a ServerTotal takes the field from `lastRecord`, the dataset record of the last Record row
    // before this footer.
    const auto footer = [&](int row, int group, int lastRecord) {
        cell(2, row, QStringLiteral("ИТОГО:"), true, fitted, true);
        for (int i = 0; i < book.sums.size(); ++i) {
            const GroupedExport::Sum &sum = book.sums.at(i);
            QString text;
            if (group >= 0)
                text = sum.source == GroupedExport::SumSource::GroupSum
                           ? model->groupSum(group, sum.field)
                           : field(lastRecord, sum.field);
            // Empty or unparsable text falls back to a default-constructed Decimal. That same
            // value is both written and added to the total.
            const core::Decimal value = core::Decimal::parse(text).value_or(core::Decimal());
            totals[i] = totals.at(i) + value;
            cell(sum.column, row, value.toString(), false, fitted, true);
        }
    };

    // Row 1 holds the month caption and row 2 the titles, so the groups start at row 3.
    int row = 3;
    // With no groups, row 3 gets an empty group name and row 4 a footer with group -1. The grand
    // total then lands in row 5.
    if (model->groupCount() == 0) {
        // A month without lines still has its (empty) group and footer.
        cell(1, row++, QString(), true, fitted, true);
        footer(row++, -1, -1);
    }
    // The footer reads this value with ServerTotal, so it relies on each group's footer row
    // following that group's record rows.
    int lastRecord = -1;
    // Each model row takes exactly one sheet row, because the increment at the end runs for every
    // kind. For example, the first group's header goes to row 3 and its first record to row 4.
    for (int r = 0; r < model->rowCount(); ++r) {
        switch (model->rowKind(r)) {
            case models::GroupedDatasetModel::RowKind::GroupHeader:
                cell(1, row, model->groupName(model->groupOfRow(r)), true, fitted, true);
                break;
            case models::GroupedDatasetModel::RowKind::GroupFooter:
                footer(row, model->groupOfRow(r), lastRecord);
                break;
            case models::GroupedDatasetModel::RowKind::Record:
                lastRecord = model->recordRow(r);
                for (const GroupedExport::Field &f : book.details)
                    cell(f.column, row, field(lastRecord, f.field), f.asText, true, false);
                // Counts the rows below the titles written so far.
                showExportProgress(m_exportButton, exportProgressCaption(row + 1 - 3));
                break;
        }
        ++row;
    }
    // The grand total goes in the row after the last model row, with each sum's accumulated total
    // in that sum's own column.
    cell(1, row, QStringLiteral("ИТОГО:"), true, fitted, true);
    for (int i = 0; i < book.sums.size(); ++i)
        cell(book.sums.at(i).column, row, totals.at(i).toString(), false, fitted, true);
    writer.setVisible(true);
}

} // namespace timesheets
