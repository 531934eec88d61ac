/*
 * Shows a prepared report in Qt's print preview, taking the page layout and the title from the
 * engine, and adds a save-as-PDF action to the toolbar. Pages are drawn by the engine on each
 * paintRequested, so the engine, held by reference, must outlive the dialog.
 */
#include "report/report_preview.h"

#include "report/report_engine.h"
#include "ui/widgets/messages.h"
#include "ui/widgets/wait_cursor.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace report {

// The default chooser is a save-file dialog filtered to PDF; setPdfPathChooser replaces it.
ReportPreview::ReportPreview(const ReportEngine &engine, QWidget *parent)
    : QPrintPreviewDialog(parent), m_engine(engine), m_choosePath([](QWidget *owner) {
        return QFileDialog::getSaveFileName(owner, QStringLiteral("Сохранить в PDF"), QString(),
                                            QStringLiteral("PDF (*.pdf)"));
    })
{
    printer()->setPageLayout(engine.pageLayout());
    if (!engine.layout().title.isEmpty())
        printer()->setDocName(engine.layout().title);
    setWindowTitle(engine.layout().title.isEmpty()
                       ? QStringLiteral("Предварительный просмотр")
                       : QStringLiteral("Предварительный просмотр: ") + engine.layout().title);

    // The preview widget and the toolbar are looked up among the dialog's children; without the
    // widget the zoom is left as it is, and without the toolbar the action goes on the dialog
    // itself.
    m_preview = findChild<QPrintPreviewWidget *>();
    if (m_preview)
        m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { m_engine.print(target); });

    m_savePdf = new QAction(QStringLiteral("Сохранить в PDF"), this);
    m_savePdf->setObjectName(QStringLiteral("savePdfAction"));
    m_savePdf->setToolTip(QStringLiteral("Сохранить отчёт в файл PDF"));
    connect(m_savePdf, &QAction::triggered, this, [this] { savePdf(); });
    if (auto *toolbar = findChild<QToolBar *>()) {
        toolbar->addSeparator();
        toolbar->addAction(m_savePdf);
    } else {
        addAction(m_savePdf);
    }
}

void ReportPreview::showModal(const ReportEngine &engine, QWidget *parent)
{
    // The dialog lives on the stack for the modal exec, within the caller's lifetime of the
    // engine.
    ReportPreview preview(engine, parent);
    preview.exec();
}

void ReportPreview::savePdf()
{
    QString path = m_choosePath ? m_choosePath(this) : QString();
    if (path.isEmpty())
        return;
    // A name typed without an extension gets ".pdf", while "report.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QString error;
    bool written = false;
    {
        // The wait cursor is scoped so it is restored before any error box appears.
        widgets::WaitCursor wait;
        written = m_engine.writePdf(path, &error);
    }
    if (!written)
        widgets::Messages::error(QStringLiteral("Сохранение в PDF"), error);
}

} // namespace report
