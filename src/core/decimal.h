#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace core {

// An exact number for report arithmetic. It reads the server's decimal text
// ("29574.425") without going through a binary double, and adds, subtracts,
// multiplies and divides without loss: a quotient such as x / 1.2 is kept as
// a fraction, so a sum of quotients is still exact and a half stays a half
// until a mask rounds it. Numerator and denominator are 128-bit integers,
// about 38 digits; a result beyond that is carried on as the nearest double
// (isExact() is then false), which no amount of the plant comes near.
// A decimal text with a point without its trailing zeros: "12.500000" -> "12.5",
// "3.000" -> "3"; a text without a point stays as it is.
QString withoutTrailingZeros(QString text);

class Decimal
{
public:
    Decimal() = default;

    static Decimal fromInt(long long value);
    // The value's shortest text with up to 15 significant digits, as a
    // floating-point column's figure is meant (0.1 is 0.1, not the double
    // just above it).
    static Decimal fromDouble(double value);
    // A decimal number's text: optional sign, digits with an optional point
    // ("12", "-3.50", ".5"), an optional exponent ("1e-05"). Blanks around it
    // are allowed; anything else gives nothing.
    static std::optional<Decimal> parse(QStringView text);

    bool isZero() const { return m_num == 0; }
    int sign() const { return m_num < 0 ? -1 : (m_num > 0 ? 1 : 0); }
    bool isExact() const { return m_exact; }
    double toDouble() const;

    Decimal operator-() const;
    Decimal abs() const { return sign() < 0 ? -*this : *this; }
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    // Nothing for a zero divisor.
    std::optional<Decimal> dividedBy(const Decimal &divisor) const;

    // -1, 0 or 1.
    int compare(const Decimal &other) const;
    friend bool operator==(const Decimal &a, const Decimal &b) { return a.compare(b) == 0; }

    // Rounded to `places` decimals, an exact half away from zero, with a
    // point: 29574.425 -> "29574.43", -2.345 -> "-2.35". A result of zero has
    // no sign.
    QString toFixed(int places) const;
    // The plain form: the shortest text that is the exact value ("82",
    // "1774.8", "-0.025"); a quotient without an end (800 / 1.2) is cut to
    // kPlainPlaces decimals, rounded, and its trailing zeros dropped.
    QString toString() const;

    static constexpr int kPlainPlaces = 10;

    __extension__ typedef __int128 Int;

private:
    static Decimal approximately(long double value);
    // Reduced, with a positive denominator; nothing when it does not fit.
    static std::optional<Decimal> fraction(Int num, Int den);
    long double approximate() const;

    Int m_num = 0;
    Int m_den = 1;            // > 0, no factor in common with m_num
    bool m_exact = true;      // false: the value is m_approx
    long double m_approx = 0; // only when not exact
};

} // namespace core
