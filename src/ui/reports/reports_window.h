#pragma once

#include "core/access_codes.h"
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

    // Switches off what the role may not use: the entry and acceptance roles
    // keep only the detailed product report, and the acceptance role sees
    // finished products only.
    void restrictTo(core::Role role);

    // What the four report buttons print, each report on its own dataset.
    const report::PeriodReport &workerSummaryReport() const;
    const report::PeriodReport &productSummaryReport() const;
    const report::PeriodReport &workerDetailReport() const;
    const report::PeriodReport &productDetailReport() const;

private slots:
    void printWorkerSummary();
    void printProductSummary();
    void printWorkerDetail();
    void printProductDetail();
    // The product summary into a new workbook.
    void exportProductSummary();

private:
    // "Вид продукции", in the order of its items.
    enum class ProductKind { All, Finished, Blanks };

    // Fills the report's dataset for the period and product kind, titles the
    // report and shows its pages in the preview; the dataset is closed again
    // afterwards.
    void showReport(report::PeriodReport &report, const QString &name);
    // "Вид продукции" as the dataset's client-side filter.
    void applyProductKind(db::Dataset *dataset) const;

    widgets::RadioGroup *m_productKindGroup;
    QDateEdit *m_fromPicker; // "с": first day of the period
    QDateEdit *m_toPicker;   // "по": the day after the period
    QPushButton *m_workerSummaryButton;
    QPushButton *m_productSummaryButton;
    QPushButton *m_workerDetailButton;
    QPushButton *m_productDetailButton;
    QPushButton *m_exportButton; // its caption counts the rows written
    QPushButton *m_exitButton;

    // The product summary that the export writes.
    db::Dataset *m_productExport;
    std::unique_ptr<report::PeriodReport> m_workerSummary;
    std::unique_ptr<report::PeriodReport> m_productSummary;
    std::unique_ptr<report::PeriodReport> m_workerDetail;
    std::unique_ptr<report::PeriodReport> m_productDetail;
};
