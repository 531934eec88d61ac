/*
 * Builds the operation box text by joining mark, kind and a product-kind label with semicolons.
 */
#include "core/operation_description.h"

namespace core {

QString operationDescription(const QString &marka, const QString &vid, int naimen)
{
    return marka + QStringLiteral("; ") + vid + QStringLiteral("; ") +
           (naimen == 0 ? QStringLiteral("Готовая продукция") : QStringLiteral("Заготовки"));
}

} // namespace core
