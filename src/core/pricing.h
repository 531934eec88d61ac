#pragma once

#include "core/decimal.h"

#include <optional>

namespace core {

// Shares of a record's pay: a helper worker's, a painting operator's and a
// crew helper's.
constexpr double kHelperShareRate = 0.7;
constexpr double kPaintingShareRate = 1.2;
constexpr double kCrewShareRate = 0.7;

// The unit price a record gets from an operation's lowest price: doubled on a
// day off, then times 1.2 in shift 3 and times 1.5 in shift 4 (overtime).
double finalPrice(double lowestPrice, bool dayOff, int shift);

// A helper worker's hourly pay from the record: the helper share of final
// price x (quantity - rejects) / hours, to 2 places with a half to even; 0
// when no hours are given.
double helperRate(double finalPrice, double quantity, double rejects, double hours);

// A painting operator's or crew helper's hourly pay from a record's pay and
// time (above 0): pay x share rate / hours, to 2 places with a half to even.
double shareRate(double recordPay, double shareRate, double hours);

// An hour-work row's price per hour from its kind's: doubled on a day off and
// a fifth more at night, exactly (33.3333 at night is 39.99996); nothing when
// the product is past exact arithmetic, which is refused, never rounded.
std::optional<Decimal> hourWorkPrice(const Decimal &kindPrice, bool dayOff, bool night);

// The share operation of a painting-window record: crew helper at the crew
// rate, painting operator otherwise.
int shareOperation(double shareRate);

} // namespace core
