#pragma once

#include "report/report_engine.h"

#include <QString>

#include <memory>

namespace db {
class Database;
class Dataset;
} // namespace db

namespace report {
struct ReportLayout;
} // namespace report

namespace report {

// A print layout with the dataset that feeds it. It owns the dataset and lays
// its rows out into pages; it is not a window. Whoever prints binds the
// parameters, opens the dataset, titles the report, asks it for its pages and
// closes the dataset afterwards.
class DatasetReport
{
public:
    DatasetReport(std::unique_ptr<db::Dataset> dataset, const report::ReportLayout &layout);
    // A new dataset named `datasetName` running `sql` on the connection.
    DatasetReport(const db::Database &dm, const QString &datasetName, const QString &sql,
                  const report::ReportLayout &layout);
    virtual ~DatasetReport();
    DatasetReport(const DatasetReport &) = delete;
    DatasetReport &operator=(const DatasetReport &) = delete;

    db::Dataset *dataset() const { return m_dataset.get(); }

    // A label's text (the title), kept for every later printing.
    void setText(const QString &itemName, const QString &text);
    QString text(const QString &itemName) const;

    // Lays the open dataset's rows out into pages; false, with errorText(),
    // when that cannot be done.
    bool preparePages();
    QString errorText() const { return m_pages.errorText(); }
    // What preparePages() laid out, for the preview, the printer and the PDF.
    const report::ReportEngine &pages() const { return m_pages; }

private:
    std::unique_ptr<db::Dataset> m_dataset;
    report::ReportEngine m_pages;
};

} // namespace report
