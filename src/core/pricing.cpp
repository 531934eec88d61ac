/*
 * Pay arithmetic for production records: unit prices scaled by day-off and shift factors, hourly
 * shares rounded half to even, and exact hour-work prices.
 */
#include "core/pricing.h"

#include "core/reserved_ids.h"
#include "core/rounding.h"

#include <QtGlobal>

namespace core {

double finalPrice(double lowestPrice, bool dayOff, int shift)
{
    double price = lowestPrice;
    if (dayOff)
        price *= 2;
    // The shift factor applies after the day-off doubling: 10 on a day off in shift 4 gives 10 × 2
    // × 1.5 = 30.
    if (shift == 3)
        price *= 1.2;
    else if (shift == 4)
        price *= 1.5;
    return price;
}

double helperRate(double finalPrice, double quantity, double rejects, double hours)
{
    if (hours <= 0)
        return 0;
    return roundHalfEven(kHelperShareRate * finalPrice * (quantity - rejects) / hours, 2);
}

double shareRate(double recordPay, double shareRate, double hours)
{
    return roundHalfEven(recordPay * shareRate / hours, 2);
}

std::optional<Decimal> hourWorkPrice(const Decimal &kindPrice, bool dayOff, bool night)
{
    Decimal price = kindPrice;
    if (dayOff)
        price = price * Decimal::fromInt(2);
    if (night)
        price = price * *Decimal::parse(u"1.2");
    if (!price.isExact())
        return std::nullopt;
    return price;
}

int shareOperation(double shareRate)
{
    // The rate is compared fuzzily with the crew rate; any other rate picks the painting
    // operation.
    return qFuzzyCompare(shareRate, kCrewShareRate) ? kCrewShareOperation : kPaintingShareOperation;
}

} // namespace core
