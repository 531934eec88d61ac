#pragma once

#include <QString>

namespace core {

// "mark; kind; product kind": how an operation is described in the record
// editor's operation box. Product kind 0 is a finished product, any other blanks.
QString operationDescription(const QString &marka, const QString &vid, int naimen);

} // namespace core
