/*
 * Owns a dataset taken from the data module, sets its SQL and hands it, together with the layout,
 * to the page builder. Item texts are read and changed by name through that layout.
 */
#include "reports/dataset_report.h"

#include "app/data_module.h"
#include "platform/dataset.h"
#include "platform/report_layout.h"

namespace reports {

DatasetReport::DatasetReport(const TDataModule6 &dm, const QString &datasetName, const QString &sql,
                             const platform::ReportLayout &layout)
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
    const platform::ReportItem *item = m_pages.layout().findItem(itemName);
    // An unknown name gives an empty string, the same as an item whose text is empty.
    return item ? item->text : QString();
}

bool DatasetReport::preparePages()
{
    return m_pages.prepare();
}

} // namespace reports
