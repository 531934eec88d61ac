#pragma once

#include <QPrintPreviewDialog>

#include <functional>

class QAction;
class QPrintPreviewWidget;

namespace report {

class ReportEngine;

// The print preview of a prepared report: the whole page in view, the usual
// printing, and one more toolbar button that saves the report as PDF.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    // Asks where to save the PDF; an empty answer cancels.
    using PdfPathChooser = std::function<QString(QWidget *parent)>;

    explicit ReportPreview(const ReportEngine &engine, QWidget *parent = nullptr);

    // Shows the preview of a prepared report modally.
    static void showModal(const ReportEngine &engine, QWidget *parent = nullptr);

    // Tests answer the file dialog themselves.
    void setPdfPathChooser(PdfPathChooser chooser) { m_choosePath = std::move(chooser); }
    QAction *savePdfAction() const { return m_savePdf; }
    QPrintPreviewWidget *previewWidget() const { return m_preview; }

private:
    void savePdf();

    const ReportEngine &m_engine;
    QPrintPreviewWidget *m_preview = nullptr;
    QAction *m_savePdf = nullptr;
    PdfPathChooser m_choosePath;
};

} // namespace report
