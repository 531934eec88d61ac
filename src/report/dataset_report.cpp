#include "report/dataset_report.h"

#include "db/database.h"
#include "db/dataset.h"
#include "report/report_layout.h"

namespace report {

DatasetReport::DatasetReport(const db::Database &dm, const QString &datasetName, const QString &sql,
                             const report::ReportLayout &layout)
    : m_dataset(dm.dataset(datasetName, nullptr))
{
    m_dataset->setSql(sql);
    m_pages.setLayout(layout);
    m_pages.setDataset(m_dataset.get());
}

DatasetReport::~DatasetReport() = default;

void DatasetReport::setText(const QString &itemName, const QString &text)
{
    m_pages.setText(itemName, text);
}

QString DatasetReport::text(const QString &itemName) const
{
    const report::ReportItem *item = m_pages.layout().findItem(itemName);
    return item ? item->text : QString();
}

bool DatasetReport::preparePages()
{
    return m_pages.prepare();
}

} // namespace report
