#pragma once

#include "report/report_layout.h"

#include <QPageLayout>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace db {
class Dataset;
}

namespace report {

// Lays a banded report out over a dataset's rows and paints its pages.
// prepare() does everything that depends on the data: it binds the layout's
// expressions to the dataset's fields, finds the group breaks, adds up every
// sum in one pass over the rows and cuts the bands into pages. paintPage()
// only draws, so the preview, the printer and the PDF show the same pages.
// The dataset must stay open (and unchanged) until painting is over.
class ReportEngine
{
public:
    ReportEngine();
    ReportEngine(const ReportLayout &layout, const db::Dataset *dataset);
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    // Both undo a previous prepare().
    void setLayout(const ReportLayout &layout);
    void setDataset(const db::Dataset *dataset);
    const ReportLayout &layout() const { return m_layout; }
    const db::Dataset *dataset() const { return m_dataset; }

    // Changes a label's text (the title) without preparing again; false when
    // the layout has no item of that name.
    bool setText(const QString &itemName, const QString &text);

    // False, with errorText() in Russian, when the dataset is missing or
    // closed, or an expression does not parse or names an unknown field.
    bool prepare();
    QString errorText() const { return m_error; }

    // At least 1 once prepared (an empty dataset still prints its header and
    // footer); 0 before.
    int pageCount() const;
    QPageLayout pageLayout() const { return m_layout.pageLayout(); }

    // Draws page `page` (0-based) on a painter whose device has the report's
    // page layout: the origin is the top left corner inside the margins.
    void paintPage(int page, QPainter &painter) const;

    // Every page (or the printer's page range) on the printer, which gets
    // the report's page layout. False when the printer cannot be painted on.
    bool print(QPrinter *printer) const;
    // The whole report as a PDF file; false (with the reason) when the file
    // cannot be written.
    bool writePdf(const QString &path, QString *error = nullptr) const;

private:
    struct Prepared;

    ReportLayout m_layout;
    const db::Dataset *m_dataset = nullptr;
    std::unique_ptr<Prepared> m_prepared;
    QString m_error;
};

} // namespace report
