#pragma once

#include <QString>

namespace core {
class Decimal;
}

namespace core {

// Bounds of one production record or hour-work row. The timesheets cast a
// worker's month sums (pay, hours, and in reports the pieces) to
// numeric(10,2), which holds less than 100 000 000. With a worker's month of at
// most 1000 records (31 days x 4 shifts x 8 records), records inside these
// bounds keep every such sum inside the cast: 1000 x 99 999.99 = 99 999 990.
constexpr int kMaxQuantity = 99999; // pieces of one record
constexpr int kMaxHours = 24;       // hours of one record or row
// Roubles of one record or row (quantity x price, or hours x price per hour),
// in kopecks.
constexpr qint64 kMaxAmountKopecks = 9999999;

enum class Excess { None, Quantity, Hours, Amount };

// The first figure of a production record over its bound.
Excess productionExcess(qint64 quantity, qint64 hours, const core::Decimal &price);
// The same for an hour-work row (hours x price per hour).
Excess hourWorkExcess(qint64 hours, const core::Decimal &price);

// "Количество не может быть больше 99999!" and the like, naming the bound.
QString excessMessage(Excess excess);

} // namespace core
