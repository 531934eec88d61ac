#pragma once

#include "ui/widgets/form.h"

#include <memory>

class QDate;
class QDateEdit;
class QPushButton;

namespace db {
class Dataset;
class ReportStore;
} // namespace db
namespace widgets {
class RadioGroup;
}

namespace report {
class PeriodReport;
}

// Reports window: period reports in print preview and the product export.
class ReportsWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit ReportsWindow(db::ReportStore &store, QWidget *parent = nullptr);
    ~ReportsWindow() override;

    // The menu's showing for the period from `from` up to, not including, `to`.
    void showForPeriod(const QDate &from, const QDate &to);

    // "Вид продукции": 0 all, 1 finished products, 2 blanks.
    widgets::RadioGroup *RadioGroup1;
    QDateEdit *DTPicker1; // "с": first day of the period
    QDateEdit *DTPicker2; // "по": the day after the period
    QPushButton *Button4; // "Отчет по рабочим"
    QPushButton *Button2; // "Отчет по продукции"
    QPushButton *Button1; // "Детальный отчет по рабочим"
    QPushButton *Button3; // "Детальный отчет по продукции"
    QPushButton *Button6; // spreadsheet export; its caption counts the rows written
    QPushButton *Button5; // "Выход"

    // The product summary that "Excel" writes.
    db::Dataset *XLS_Rep;

    // What the four report buttons print, each report on its own dataset.
    report::PeriodReport &workerSummaryReport() const;
    report::PeriodReport &productSummaryReport() const;
    report::PeriodReport &workerDetailReport() const;
    report::PeriodReport &productDetailReport() const;

    void Button4Click(); // "Отчет по рабочим"
    void Button2Click(); // "Отчет по продукции"
    void Button1Click(); // "Детальный отчет по рабочим"
    void Button3Click(); // "Детальный отчет по продукции"
    void Button6Click(); // the product summary into a new workbook

private:
    // Fills the report's dataset for the period and product kind, titles the
    // report and shows its pages in the preview; the dataset is closed again
    // afterwards.
    void showReport(report::PeriodReport &report, const QString &name);
    // "Вид продукции" as the dataset's client-side filter.
    void applyProductKind(db::Dataset *dataset) const;

    // What Button4, Button2, Button1 and Button3 print.
    std::unique_ptr<report::PeriodReport> m_workerSummary;
    std::unique_ptr<report::PeriodReport> m_productSummary;
    std::unique_ptr<report::PeriodReport> m_workerDetail;
    std::unique_ptr<report::PeriodReport> m_productDetail;
};
