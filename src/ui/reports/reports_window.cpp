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
    explicit ClosedAfterwards(db::Dataset *dataset) : m_dataset(dataset) {}
    ~ClosedAfterwards() { m_dataset->close(); }
    ClosedAfterwards(const ClosedAfterwards &) = delete;
    ClosedAfterwards &operator=(const ClosedAfterwards &) = delete;

private:
    db::Dataset *m_dataset;
};

QString shortDate(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

ReportsWindow::ReportsWindow(db::ReportStore &store, QWidget *parent)
    : widgets::Form(parent)
    , m_workerSummary(std::make_unique<report::WorkerSummaryReport>(store))
    , m_productSummary(std::make_unique<report::ProductSummaryReport>(store))
    , m_workerDetail(std::make_unique<report::WorkerDetailReport>(store))
    , m_productDetail(std::make_unique<report::ProductDetailReport>(store))
{
    setObjectName(QStringLiteral("Form18"));
    setWindowTitle(QStringLiteral("Отчеты (8)"));

    RadioGroup1 = new widgets::RadioGroup(
        QStringLiteral("Вид продукции"),
        {QStringLiteral("Все"), QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")});
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setItemIndex(0);

    DTPicker1 = widgets::makeDatePicker(QStringLiteral("DTPicker1"));
    DTPicker2 = widgets::makeDatePicker(QStringLiteral("DTPicker2"));
    QGroupBox *period = widgets::makeGroupBox(QStringLiteral("Период отбора"));
    auto *dates = new QHBoxLayout(period);
    dates->addWidget(widgets::makeLabel(QStringLiteral("с")));
    dates->addWidget(DTPicker1, 1);
    dates->addWidget(widgets::makeLabel(QStringLiteral("по")));
    dates->addWidget(DTPicker2, 1);

    Button4 = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Отчет по рабочим"));
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Отчет по продукции"));
    Button1 = widgets::makeButton(QStringLiteral("Button1"),
                                  QStringLiteral("Детальный отчет по рабочим"));
    Button3 = widgets::makeButton(QStringLiteral("Button3"),
                                  QStringLiteral("Детальный отчет по продукции"));
    Button6 = widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Excel (0 из 0)"));
    Button5 = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Выход"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(period);
    layout->addWidget(Button4);
    layout->addWidget(Button2);
    layout->addWidget(Button1);
    layout->addWidget(Button3);
    layout->addWidget(Button6);
    layout->addSpacing(16);
    layout->addWidget(Button5);

    XLS_Rep = store.productExport(this);

    using widgets::guard;
    connect(Button4, &QPushButton::clicked, this, guard([this] { Button4Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard([this] { Button2Click(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button6, &QPushButton::clicked, this, guard([this] { Button6Click(); }));
    connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

ReportsWindow::~ReportsWindow() = default;

report::PeriodReport &ReportsWindow::workerSummaryReport() const
{
    return *m_workerSummary;
}

report::PeriodReport &ReportsWindow::productSummaryReport() const
{
    return *m_productSummary;
}

report::PeriodReport &ReportsWindow::workerDetailReport() const
{
    return *m_workerDetail;
}

report::PeriodReport &ReportsWindow::productDetailReport() const
{
    return *m_productDetail;
}

void ReportsWindow::showForPeriod(const QDate &from, const QDate &to)
{
    DTPicker1->setDate(from);
    DTPicker2->setDate(to);
    exec();
}

void ReportsWindow::applyProductKind(db::Dataset *dataset) const
{
    switch (RadioGroup1->itemIndex()) {
        case 1:
            dataset->setFilter(QStringLiteral("naimen=0"));
            dataset->setFiltered(true);
            break;
        case 2:
            dataset->setFilter(QStringLiteral("naimen=1"));
            dataset->setFiltered(true);
            break;
        default:
            dataset->setFiltered(false);
            break;
    }
}

void ReportsWindow::showReport(report::PeriodReport &report, const QString &name)
{
    db::Dataset *dataset = report.dataset();
    const QDate from = DTPicker1->date();
    const QDate to = DTPicker2->date();
    dataset->close();
    report.setPeriod(from, to);
    applyProductKind(dataset);
    const ClosedAfterwards closed(dataset);
    bool prepared = false;
    {
        const widgets::WaitCursor wait;
        dataset->open();
        report.setTitle(QStringLiteral("   ") + name + QStringLiteral(" за период с ") +
                        shortDate(from) + QStringLiteral(" по ") + shortDate(to));
        prepared = report.preparePages();
    }
    if (!prepared) {
        widgets::Messages::error(QStringLiteral("Ошибка"), report.errorText());
        return;
    }
    report::ReportPreview::showModal(report.pages(), this);
}

void ReportsWindow::Button4Click()
{
    showReport(*m_workerSummary, QStringLiteral("Отчет по рабочим"));
}

void ReportsWindow::Button2Click()
{
    showReport(*m_productSummary, QStringLiteral("Отчет по продукции"));
}

void ReportsWindow::Button1Click()
{
    showReport(*m_workerDetail, QStringLiteral("Детальный отчет по рабочим"));
}

void ReportsWindow::Button3Click()
{
    showReport(*m_productDetail, QStringLiteral("Детальный отчет по продукции"));
}

void ReportsWindow::Button6Click()
{
    const widgets::WaitCursor wait;
    XLS_Rep->close();
    db::ReportStore::setPeriod(*XLS_Rep, DTPicker1->date(), DTPicker2->date());
    applyProductKind(XLS_Rep);
    const ClosedAfterwards closed(XLS_Rep);
    XLS_Rep->open();

    // One workbook per export, as the price list's export does.
    SheetWriter writer;
    if (!writer.open(QString()))
        return;
    const int total = XLS_Rep->recordCount();
    Button6->setText(exportProgressCaption(0, total));
    const QStringList header{QStringLiteral("Наименование"), QStringLiteral("Операция"),
                             QStringLiteral("Вид продукции"), QStringLiteral("Коробки"),
                             QStringLiteral("Кол-во")};
    for (int column = 1; column <= header.size(); ++column)
        writer.writePlainCell(1, column, 1, header.at(column - 1));

    int written = 0;
    for (XLS_Rep->first(); !XLS_Rep->eof(); XLS_Rep->next()) {
        const int row = written + 2;
        const int color = XLS_Rep->integer(QStringLiteral("color"));
        QString operation = XLS_Rep->field(QStringLiteral("vid")).toString();
        if (color == 1)
            operation += QStringLiteral(" (грунт)");
        else if (color > 1)
            operation += QStringLiteral(" (цвет: ") + QString::number(color) + QLatin1Char(')');
        writer.writePlainCell(1, 1, row, XLS_Rep->field(QStringLiteral("nom")).toString());
        writer.writePlainCell(1, 2, row, operation);
        writer.writePlainCell(1, 3, row,
                              XLS_Rep->integer(QStringLiteral("naimen")) == 0
                                  ? QStringLiteral("Готовая продукция")
                                  : QStringLiteral("Заготовки"));
        writer.writePlainCell(1, 4, row,
                              core::plainNumber(XLS_Rep->number(QStringLiteral("mass"))));
        // Pieces are whole; a fractional quantity is rounded to the nearest.
        writer.writePlainCell(1, 5, row,
                              QString::number(XLS_Rep->integer(QStringLiteral("kolvo"))));
        ++written;
        showExportProgress(Button6, exportProgressCaption(written, total));
    }
    writer.setVisible(true);
}
