#pragma once

#include "core/decimal.h"
#include "core/rounding.h"

#include <QString>

namespace core {

// Whether a QVariant of this type holds a number (an integer or floating point).
bool isNumericType(int metaTypeId);

using core::roundHalfEven;

// The shortest text of the value with up to 15 significant digits, with the
// decimal separator of the given locale name ("" = the workstation's).
QString plainNumber(double value, const QString &localeName = {});

// The value under a display mask: "12.5" with "#0.00#" gives "12.50",
// 12.3456 gives "12.346". Zeros after the point always show, hashes only when
// they are not trailing zeros.
QString formatNumber(double value, const QString &mask);
// The same for a number's decimal text ("83.33", as the driver gives numeric
// values), exact however many digits it has as long as no decimal is cut;
// text that is not a number comes back as it is.
QString formatNumber(const QString &number, const QString &mask);
// The same for an exact value, rounded on its decimal digits with an exact
// half going away from zero: "#0.00" gives 29574.425 as "29574.43".
QString formatNumber(const Decimal &value, const QString &mask);

} // namespace core
