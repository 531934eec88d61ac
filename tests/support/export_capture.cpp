/*
 * For the capture's lifetime, routes sheet writing to an XlsxBackend that saves into its temporary
 * folder and records each path it would open in `opened` instead of launching anything.
 */
#include "support/export_capture.h"

#include "export/sheet_writer.h"
#include "export/xlsx_backend.h"

ExportCapture::ExportCapture()
{
    const QString folder = m_dir.filePath(QStringLiteral("Documents/tabel"));
    SheetWriter::setBackendFactory([this, folder] {
        auto backend = std::make_unique<XlsxBackend>();
        backend->setOutputDirectory(folder);
        backend->setOpener([this](const QString &path) {
            opened << path;
            return true;
        });
        return backend;
    });
}

ExportCapture::~ExportCapture()
{
    SheetWriter::setBackendFactory({});
}
