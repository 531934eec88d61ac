/*
 * Pairs one dataset with a report page set. The report owns the dataset through a unique_ptr and
 * gives the page set only a raw pointer, so the dataset lives exactly as long as the report. Text
 * items are written through the page set and read back from its layout. preparePages simply
 * returns the page set's prepare result.
 */
#include "report/dataset_report.h"

#include "db/database.h"
#include "db/dataset.h"
#include "report/report_layout.h"

namespace report {

namespace {

// Asks the database for a named dataset with no parent, takes ownership of it and sets its SQL.
// The dataset is not opened here.
std::unique_ptr<db::Dataset> datasetOf(const db::Database &dm, const QString &name,
                                       const QString &sql)
{
    std::unique_ptr<db::Dataset> dataset(dm.dataset(name, nullptr));
    dataset->setSql(sql);
    return dataset;
}

} // namespace

DatasetReport::DatasetReport(std::unique_ptr<db::Dataset> dataset,
                             const report::ReportLayout &layout)
    : m_dataset(std::move(dataset))
{
    m_pages.setLayout(layout);
    // m_pages gets a non-owning pointer, and ownership stays in m_dataset.
    m_pages.setDataset(m_dataset.get());
}

// This constructor delegates, so both constructors attach the layout and dataset the same way.
DatasetReport::DatasetReport(const db::Database &dm, const QString &datasetName, const QString &sql,
                             const report::ReportLayout &layout)
    : DatasetReport(datasetOf(dm, datasetName, sql), layout)
{
}

// The destructor is defined here, where db::Dataset is fully included, because the unique_ptr
// deleter needs the complete type.
DatasetReport::~DatasetReport() = default;

void DatasetReport::setText(const QString &itemName, const QString &text)
{
    m_pages.setText(itemName, text);
}

QString DatasetReport::text(const QString &itemName) const
{
    const report::ReportItem *item = m_pages.layout().findItem(itemName);
    // An unknown item name gives an empty QString rather than an error.
    return item ? item->text : QString();
}

bool DatasetReport::preparePages()
{
    return m_pages.prepare();
}

} // namespace report
