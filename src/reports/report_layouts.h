#pragma once

#include "platform/form.h"
#include "platform/report_engine.h"

class QDate;
class Program;
class TDataModule6;

namespace platform {
class Dataset;
}

namespace reports {

// What the four period-report layouts share: the query each owns, the banded
// report `QuickRep1` bound to it, and the title label `QRLabel1`. A layout is
// never shown itself; the reports window fills its dataset and previews it.
class PeriodReportLayout : public platform::Form
{
    Q_OBJECT

public:
    platform::Dataset *dataset() const { return m_dataset; }
    // The number of date parameters of the statement: data1 ... dataN.
    int periodParameterCount() const { return m_periodParameters; }

    // Odd-numbered parameters are lower bounds and get `from`, even-numbered
    // ones upper bounds and get `to`; both bound as dates.
    void setPeriod(const QDate &from, const QDate &to);
    // The text of the title label QRLabel1.
    void setTitle(const QString &title);
    QString title() const;

    platform::ReportEngine QuickRep1;

protected:
    PeriodReportLayout(Program &program, const QString &datasetName, const QString &sql,
                       int periodParameters, const platform::ReportLayout &layout, QWidget *parent);

    Program *m_program;
    TDataModule6 *m_dm;

private:
    platform::Dataset *m_dataset;
    int m_periodParameters;
};

} // namespace reports

// Print layout of "Отчет по рабочим" (never shown; serves the preview).
class TForm16 : public reports::PeriodReportLayout
{
    Q_OBJECT

public:
    explicit TForm16(Program &program, QWidget *parent = nullptr);

    static platform::ReportLayout layout();

    platform::Dataset *t_Report;
};

// Print layout of "Отчет по продукции" (never shown; serves the preview).
class TForm17 : public reports::PeriodReportLayout
{
    Q_OBJECT

public:
    explicit TForm17(Program &program, QWidget *parent = nullptr);

    static platform::ReportLayout layout();

    platform::Dataset *t_Report;
};

// Print layout of "Детальный отчет по рабочим" (never shown; serves the preview).
class TForm20 : public reports::PeriodReportLayout
{
    Q_OBJECT

public:
    explicit TForm20(Program &program, QWidget *parent = nullptr);

    static platform::ReportLayout layout();

    platform::Dataset *w_Report;
};

// Print layout of "Детальный отчет по продукции" (never shown; serves the preview).
class TForm21 : public reports::PeriodReportLayout
{
    Q_OBJECT

public:
    explicit TForm21(Program &program, QWidget *parent = nullptr);

    static platform::ReportLayout layout();

    platform::Dataset *i_Report;
};
