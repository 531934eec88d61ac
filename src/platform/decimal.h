#pragma once

#include <QString>

#include <optional>

namespace platform {

// An exact decimal number (units / 10^scale), for prices and amounts that must
// not pass through a double: 33.3333 x 1.2 is 39.99996, not 40. Values that
// would not fit 38 digits are refused instead of rounded.
class Decimal
{
public:
    Decimal() = default;
    static Decimal fromInt(qint64 value);
    // "12.5", "-3", "1,5", "1e-05", "3.3e+2" (the forms the server and the
    // driver give); nullopt for anything else or a number too long to hold.
    static std::optional<Decimal> fromText(const QString &text);

    // The exact product; nullopt when it would not fit.
    std::optional<Decimal> times(const Decimal &other) const;
    // The absolute value is greater than `other`'s.
    bool absGreaterThan(const Decimal &other) const;
    // Shortest text with a point: no trailing zeros, no exponent ("240", "39.99996").
    QString toString() const;

private:
    Decimal(__int128 units, int scale) : m_units(units), m_scale(scale) {}
    void normalize();

    __int128 m_units = 0;
    int m_scale = 0; // decimals, 0..18
};

} // namespace platform
