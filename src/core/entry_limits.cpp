/*
 * Checks one record's quantity, hours and amount against the fixed bounds, reporting only the
 * first one exceeded, in that order, and words the matching message. The amount is count times
 * price, computed with Decimal. A product that has become approximate counts as over the bound.
 */
#include "core/entry_limits.h"

#include "core/decimal.h"

#include <optional>

namespace core {

namespace {

QString maxAmountText()
{
    // Builds the bound as rouble text, so 9999999 kopecks gives "99999.99". The same text feeds
    // both the check and the message.
    return QStringLiteral("%1.%2")
        .arg(kMaxAmountKopecks / 100)
        .arg(kMaxAmountKopecks % 100, 2, 10, QLatin1Char('0'));
}

bool amountExceeds(qint64 count, const core::Decimal &price)
{
    // Parsed once, on the first call, from text built from the constant.
    static const core::Decimal bound = *core::Decimal::parse(maxAmountText());
    const core::Decimal amount = core::Decimal::fromInt(count) * price;
    return !amount.isExact() || amount.abs().compare(bound) > 0;
}

} // namespace

Excess productionExcess(qint64 quantity, qint64 hours, const core::Decimal &price)
{
    if (quantity > kMaxQuantity)
        return Excess::Quantity;
    if (hours > kMaxHours)
        return Excess::Hours;
    if (amountExceeds(quantity, price))
        return Excess::Amount;
    return Excess::None;
}

Excess hourWorkExcess(qint64 hours, const core::Decimal &price)
{
    if (hours > kMaxHours)
        return Excess::Hours;
    if (amountExceeds(hours, price))
        return Excess::Amount;
    return Excess::None;
}

QString excessMessage(Excess excess)
{
    switch (excess) {
        case Excess::Quantity:
            return QStringLiteral("Количество не может быть больше %1!").arg(kMaxQuantity);
        case Excess::Hours:
            return QStringLiteral("Время не может быть больше %1!").arg(kMaxHours);
        case Excess::Amount:
            return QStringLiteral("Сумма не может быть больше %1!").arg(maxAmountText());
        case Excess::None:
            break;
    }
    return {};
}

} // namespace core
