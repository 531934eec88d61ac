#include "export/export_progress.h"

QString exportProgressCaption(int done, int total)
{
    return QStringLiteral("Excel (") + QString::number(done) + QStringLiteral(" из ") +
           QString::number(total) + QStringLiteral(")");
}

QString exportProgressCaption(int done)
{
    return QStringLiteral("Excel (") + QString::number(done) + QStringLiteral(" из ...)");
}
