#pragma once

#include "report/dataset_report.h"
#include "report/report_layout.h"

class QDate;

namespace db {
class ReportStore;
}

namespace report {

// What the four period reports share: a dataset of the report store whose
// date parameters bound the period, and the title label QRLabel1 in the
// report header.
class PeriodReport : public DatasetReport
{
public:
    // The period from `from` up to, not including, `to`, bound as dates.
    void setPeriod(const QDate &from, const QDate &to);
    // The text of the title label QRLabel1.
    void setTitle(const QString &title);
    QString title() const;

protected:
    PeriodReport(std::unique_ptr<db::Dataset> dataset, const report::ReportLayout &layout);
};

// TForm16, "Отчет по рабочим", on the dataset t_Report.
class WorkerSummaryReport : public PeriodReport
{
public:
    explicit WorkerSummaryReport(const db::ReportStore &store);

    static report::ReportLayout layout();
};

// TForm17, "Отчет по продукции", on the dataset t_Report.
class ProductSummaryReport : public PeriodReport
{
public:
    explicit ProductSummaryReport(const db::ReportStore &store);

    static report::ReportLayout layout();
};

// TForm20, "Детальный отчет по рабочим", on the dataset w_Report.
class WorkerDetailReport : public PeriodReport
{
public:
    explicit WorkerDetailReport(const db::ReportStore &store);

    static report::ReportLayout layout();
};

// TForm21, "Детальный отчет по продукции", on the dataset i_Report.
class ProductDetailReport : public PeriodReport
{
public:
    explicit ProductDetailReport(const db::ReportStore &store);

    static report::ReportLayout layout();
};

} // namespace report
