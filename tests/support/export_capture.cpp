#include "support/export_capture.h"

#include "export/excel_session.h"
#include "export/xlsx_backend.h"

ExportCapture::ExportCapture()
{
    const QString folder = m_dir.filePath(QStringLiteral("Documents/tabel"));
    ExcelSession::setBackendFactory([this, folder] {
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
    ExcelSession::setBackendFactory({});
}
