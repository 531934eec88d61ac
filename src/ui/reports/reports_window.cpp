/*
 * Runs the period reports window: a product-kind choice, a date range, four report buttons and an
 * export of the product summary to a spreadsheet. Each report button goes through showReport().
 * showReport() closes the report's dataset, applies the period and product kind, reopens it under
 * a wait cursor, prepares the pages and shows a modal preview. The export does the same set-up on
 * its own dataset, then writes one sheet row per record while the export button's caption counts
 * progress. ClosedAfterwards closes each dataset when the action returns or throws. restrictTo()
 * disables buttons and fixes the product kind by role.
 */
#include "ui/reports/reports_window.h"

#include "core/number_format.h"
#include "db/dataset.h"
#include "db/report_store.h"
#include "db/sql_error.h"
#include "export/export_progress.h"
#include "export/sheet_writer.h"
#include "report/period_reports.h"
#include "report/report_preview.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"
#include "ui/widgets/radio_group.h"
#include "ui/widgets/wait_cursor.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A report dataset is open only while its button's action runs, however the
// action ends: a dataset left open would keep the old period's rows.
class ClosedAfterwards
{
public:
    // The dataset is held but not owned; copying is deleted so the close happens once.
    explicit ClosedAfterwards(db::Dataset *dataset) : m_dataset(dataset) {}
    ~ClosedAfterwards() { m_dataset->close(); }
    ClosedAfterwards(const ClosedAfterwards &) = delete;
    ClosedAfterwards &operator=(const ClosedAfterwards &) = delete;

private:
    db::Dataset *m_dataset;
};

QString shortDate(const QDate &date)
{
    // The date uses the default locale's short format.
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

// The window owns the four reports, which are all built over the same store.
ReportsWindow::ReportsWindow(db::ReportStore &store, QWidget *parent)
    : widgets::Form(parent)
    , m_workerSummary(std::make_unique<report::WorkerSummaryReport>(store))
    , m_productSummary(std::make_unique<report::ProductSummaryReport>(store))
    , m_workerDetail(std::make_unique<report::WorkerDetailReport>(store))
    , m_productDetail(std::make_unique<report::ProductDetailReport>(store))
{
    setObjectName(QStringLiteral("TForm18"));
    setWindowTitle(QStringLiteral("Отчеты (8)"));

    m_productKindGroup = new widgets::RadioGroup(
        QStringLiteral("Вид продукции"),
        {QStringLiteral("Все"), QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")});
    m_productKindGroup->setObjectName(QStringLiteral("RadioGroup1"));
    // The group starts on its first choice, "Все".
    m_productKindGroup->setItemIndex(0);

    m_fromPicker = widgets::makeDatePicker(QStringLiteral("DTPicker1"));
    m_toPicker = widgets::makeDatePicker(QStringLiteral("DTPicker2"));
    QGroupBox *period = widgets::makeGroupBox(QStringLiteral("Период отбора"));
    auto *dates = new QHBoxLayout(period);
    dates->addWidget(widgets::makeLabel(QStringLiteral("с")));
    dates->addWidget(m_fromPicker, 1);
    dates->addWidget(widgets::makeLabel(QStringLiteral("по")));
    dates->addWidget(m_toPicker, 1);

    m_workerSummaryButton =
        widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Отчет по рабочим"));
    m_productSummaryButton =
        widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Отчет по продукции"));
    m_workerDetailButton = widgets::makeButton(QStringLiteral("Button1"),
                                               QStringLiteral("Детальный отчет по рабочим"));
    m_productDetailButton = widgets::makeButton(QStringLiteral("Button3"),
                                                QStringLiteral("Детальный отчет по продукции"));
    // The caption starts at 0 of 0 until an export updates it.
    m_exportButton =
        widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Excel (0 из 0)"));
    m_exitButton = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Выход"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_productKindGroup);
    layout->addWidget(period);
    layout->addWidget(m_workerSummaryButton);
    layout->addWidget(m_productSummaryButton);
    layout->addWidget(m_workerDetailButton);
    layout->addWidget(m_productDetailButton);
    layout->addWidget(m_exportButton);
    layout->addSpacing(16);
    layout->addWidget(m_exitButton);

    m_productExport = store.productExport(this);

    using widgets::guard;
    connect(m_workerSummaryButton, &QPushButton::clicked, this,
            guard([this] { printWorkerSummary(); }));
    connect(m_productSummaryButton, &QPushButton::clicked, this,
            guard([this] { printProductSummary(); }));
    connect(m_workerDetailButton, &QPushButton::clicked, this,
            guard([this] { printWorkerDetail(); }));
    connect(m_productDetailButton, &QPushButton::clicked, this,
            guard([this] { printProductDetail(); }));
    connect(m_exportButton, &QPushButton::clicked, this, guard([this] { exportProductSummary(); }));
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    // The window gets a width of at least 320 and its height from the layout, fixed so it cannot
    // be resized.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

// The destructor is defined here, where the report classes are complete types, because destroying
// the std::unique_ptr members requires that.
ReportsWindow::~ReportsWindow() = default;

const report::PeriodReport &ReportsWindow::workerSummaryReport() const
{
    return *m_workerSummary;
}

const report::PeriodReport &ReportsWindow::productSummaryReport() const
{
    return *m_productSummary;
}

const report::PeriodReport &ReportsWindow::workerDetailReport() const
{
    return *m_workerDetail;
}

const report::PeriodReport &ReportsWindow::productDetailReport() const
{
    return *m_productDetail;
}

void ReportsWindow::showForPeriod(const QDate &from, const QDate &to)
{
    // The dates are set before exec(), so each report in this showing uses that period unless the
    // pickers are changed.
    m_fromPicker->setDate(from);
    m_toPicker->setDate(to);
    exec();
}

void ReportsWindow::restrictTo(core::Role role)
{
    using core::Role;
    // Any other role keeps every button and choice.
    if (role != Role::Entry && role != Role::Acceptance)
        return;
    // Only the detailed product report stays enabled.
    for (QPushButton *off :
         {m_workerDetailButton, m_productSummaryButton, m_workerSummaryButton, m_exportButton})
        off->setEnabled(false);
    if (role == Role::Acceptance) {
        // Acceptance is held to finished products, and the group is disabled so the choice cannot
        // be changed back.
        m_productKindGroup->setItemIndex(int(ProductKind::Finished));
        m_productKindGroup->setEnabled(false);
    }
}

void ReportsWindow::applyProductKind(db::Dataset *dataset) const
{
    // The radio index is read directly as ProductKind. Finished passes 0 and Blanks passes 1; All
    // and any unexpected index pass std::nullopt.
    switch (ProductKind(m_productKindGroup->itemIndex())) {
        case ProductKind::Finished:
            db::ReportStore::keepProductKind(*dataset, 0);
            break;
        case ProductKind::Blanks:
            db::ReportStore::keepProductKind(*dataset, 1);
            break;
        case ProductKind::All:
        default:
            db::ReportStore::keepProductKind(*dataset, std::nullopt);
            break;
    }
}

void ReportsWindow::showReport(report::PeriodReport &report, const QString &name)
{
    db::Dataset *dataset = report.dataset();
    const QDate from = m_fromPicker->date();
    const QDate to = m_toPicker->date();
    // The dataset is closed before the period and kind are applied, so the next open() reads with
    // them.
    dataset->close();
    report.setPeriod(from, to);
    applyProductKind(dataset);
    // The guard is created after the set-up, so every return below closes the dataset, including
    // the error return and an exception caught by guard.
    const ClosedAfterwards closed(dataset);
    bool prepared = false;
    {
        // The wait cursor covers only opening and page preparation; its scope ends before the
        // error box or the preview appears.
        const widgets::WaitCursor wait;
        dataset->open();
        // The title is three spaces, the report's name, then the two dates in short format.
        report.setTitle(QStringLiteral("   ") + name + QStringLiteral(" за период с ") +
                        shortDate(from) + QStringLiteral(" по ") + shortDate(to));
        prepared = report.preparePages();
    }
    // When preparation fails, the preview is skipped and the report's own error text is shown.
    if (!prepared) {
        widgets::Messages::error(QStringLiteral("Ошибка"), report.errorText());
        return;
    }
    // The preview is modal, so the dataset stays open until the preview closes, and then
    // ClosedAfterwards closes it.
    report::ReportPreview::showModal(report.pages(), this);
}

void ReportsWindow::printWorkerSummary()
{
    showReport(*m_workerSummary, QStringLiteral("Отчет по рабочим"));
}

void ReportsWindow::printProductSummary()
{
    showReport(*m_productSummary, QStringLiteral("Отчет по продукции"));
}

void ReportsWindow::printWorkerDetail()
{
    showReport(*m_workerDetail, QStringLiteral("Детальный отчет по рабочим"));
}

void ReportsWindow::printProductDetail()
{
    showReport(*m_productDetail, QStringLiteral("Детальный отчет по продукции"));
}

void ReportsWindow::exportProductSummary()
{
    // The wait cursor stays for the whole export, including the writing loop.
    const widgets::WaitCursor wait;
    m_productExport->close();
    db::ReportStore::setPeriod(*m_productExport, m_fromPicker->date(), m_toPicker->date());
    applyProductKind(m_productExport);
    const ClosedAfterwards closed(m_productExport);
    m_productExport->open();

    // One workbook per export, as the price list's export does.
    SheetWriter writer;
    // If the workbook cannot be opened, the export ends here and ClosedAfterwards still closes the
    // dataset.
    if (!writer.open(QString()))
        return;
    const int total = m_productExport->recordCount();
    m_exportButton->setText(exportProgressCaption(0, total));
    const QStringList header{QStringLiteral("Наименование"), QStringLiteral("Операция"),
                             QStringLiteral("Вид продукции"), QStringLiteral("Коробки"),
                             QStringLiteral("Кол-во")};
    // The header goes in row 1, columns 1 to 5. The first argument stays 1 throughout and is
    // followed by the column, then the row.
    for (int column = 1; column <= header.size(); ++column)
        writer.writePlainCell(1, column, 1, header.at(column - 1));

    int written = 0;
    for (m_productExport->first(); !m_productExport->eof(); m_productExport->next()) {
        // Data starts under the header: the first record goes to row 2 and the tenth to row 11.
        const int row = written + 2;
        const int color = m_productExport->integer(QStringLiteral("color"));
        QString operation = m_productExport->field(QStringLiteral("vid")).toString();
        // Color 1 appends " (грунт)" and color 3 appends " (цвет: 3)". A color of 0 or below
        // leaves the operation text unchanged.
        if (color == 1)
            operation += QStringLiteral(" (грунт)");
        else if (color > 1)
            operation += QStringLiteral(" (цвет: ") + QString::number(color) + QLatin1Char(')');
        writer.writePlainCell(1, 1, row, m_productExport->field(QStringLiteral("nom")).toString());
        writer.writePlainCell(1, 2, row, operation);
        // naimen 0 is written as "Готовая продукция" and any other value as "Заготовки".
        writer.writePlainCell(1, 3, row,
                              m_productExport->integer(QStringLiteral("naimen")) == 0
                                  ? QStringLiteral("Готовая продукция")
                                  : QStringLiteral("Заготовки"));
        writer.writePlainCell(1, 4, row,
                              core::plainNumber(m_productExport->number(QStringLiteral("mass"))));
        // Pieces are whole; a fractional quantity is rounded to the nearest.
        writer.writePlainCell(1, 5, row,
                              QString::number(m_productExport->integer(QStringLiteral("kolvo"))));
        ++written;
        // The caption is refreshed after every row, so it ends showing how many rows were written
        // out of the total.
        showExportProgress(m_exportButton, exportProgressCaption(written, total));
    }
    // The workbook is made visible only after all rows are written.
    writer.setVisible(true);
}
