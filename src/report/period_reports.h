#pragma once

#include "report/dataset_report.h"
#include "report/report_layout.h"

class QDate;

namespace report {

// What the four period reports share: a statement whose date parameters
// data1 ... dataN bound the period, and the title label QRLabel1 in the
// report header.
class PeriodReport : public DatasetReport
{
public:
    // The number of date parameters of the statement: data1 ... dataN.
    int periodParameterCount() const { return m_periodParameters; }

    // Odd-numbered parameters are lower bounds and get `from`, even-numbered
    // ones upper bounds and get `to`; both bound as dates.
    void setPeriod(const QDate &from, const QDate &to);
    // The text of the title label QRLabel1.
    void setTitle(const QString &title);
    QString title() const;

protected:
    PeriodReport(const db::Database &dm, const QString &datasetName, const QString &sql,
                 int periodParameters, const report::ReportLayout &layout);

private:
    int m_periodParameters;
};

// TForm16, "Отчет по рабочим", on the dataset t_Report.
class WorkerSummaryReport : public PeriodReport
{
public:
    explicit WorkerSummaryReport(const db::Database &dm);

    static report::ReportLayout layout();
};

// TForm17, "Отчет по продукции", on the dataset t_Report.
class ProductSummaryReport : public PeriodReport
{
public:
    explicit ProductSummaryReport(const db::Database &dm);

    static report::ReportLayout layout();
};

// TForm20, "Детальный отчет по рабочим", on the dataset w_Report.
class WorkerDetailReport : public PeriodReport
{
public:
    explicit WorkerDetailReport(const db::Database &dm);

    static report::ReportLayout layout();
};

// TForm21, "Детальный отчет по продукции", on the dataset i_Report.
class ProductDetailReport : public PeriodReport
{
public:
    explicit ProductDetailReport(const db::Database &dm);

    static report::ReportLayout layout();
};

} // namespace report
