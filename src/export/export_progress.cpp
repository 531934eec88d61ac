/*
 * Formats the progress captions of an export button and repaints them while the export runs.
 */
#include "export/export_progress.h"

#include <QCoreApplication>
#include <QPushButton>

QString exportProgressCaption(int done, int total)
{
    return QStringLiteral("Excel (") + QString::number(done) + QStringLiteral(" из ") +
           QString::number(total) + QStringLiteral(")");
}

QString exportProgressCaption(int done)
{
    return QStringLiteral("Excel (") + QString::number(done) + QStringLiteral(" из ...)");
}

void showExportProgress(QPushButton *button, const QString &caption)
{
    button->setText(caption);
    // User input events stay queued, so clicks and keys wait until the export finishes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
