/*
 * Implements exact rational arithmetic on 128-bit numerators and denominators, and falls back to a
 * long double when a product or sum overflows. parse reads decimal text into a reduced fraction
 * through fraction(). The operators combine fractions with the overflow-checked mul and add
 * helpers and switch to approximately() on any overflow. toFixed and toString turn values back
 * into text, rounding a half away from zero. Once an operand is approximate, every arithmetic
 * result built from it is approximate as well.
 */
#include "core/decimal.h"

#include <cmath>

namespace core {

namespace {

using Int = Decimal::Int;

Int absolute(Int v)
{
    return v < 0 ? -v : v;
}

// Euclid's algorithm on absolute values. gcd(0, b) is |b|, so fraction() reduces a zero numerator
// to 0/1.
Int gcd(Int a, Int b)
{
    a = absolute(a);
    b = absolute(b);
    while (b != 0) {
        const Int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Returns false on 128-bit overflow, and callers test that before they use *out.
bool mul(Int a, Int b, Int *out)
{
    return !__builtin_mul_overflow(a, b, out);
}

bool add(Int a, Int b, Int *out)
{
    return !__builtin_add_overflow(a, b, out);
}

// 10^n, when it fits.
bool power10(int n, Int *out)
{
    // 10^38 is the largest power that fits the signed 128-bit Int. Past that the function returns
    // false and leaves *out untouched.
    Int p = 1;
    for (int i = 0; i < n; ++i) {
        if (!mul(p, 10, &p))
            return false;
    }
    *out = p;
    return true;
}

// Only for values of zero or more: the loop stops at v <= 0, and toFixed passes a q built from
// |m_num|.
QString digitsOf(Int v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    }
    return s;
}

} // namespace

QString withoutTrailingZeros(QString text)
{
    // The point check comes first, so an integer such as "100" keeps its zeros.
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

Decimal Decimal::fromInt(long long value)
{
    Decimal d;
    d.m_num = value;
    return d;
}

Decimal Decimal::approximately(long double value)
{
    Decimal d;
    // m_num stays 0 here, which is why dividedBy checks m_approx itself for a zero divisor.
    d.m_exact = false;
    d.m_approx = value;
    return d;
}

std::optional<Decimal> Decimal::fraction(Int num, Int den)
{
    // Moves the sign to the numerator and divides out the gcd. For example, (6, -4) becomes (-6,
    // 4), gcd 2, giving -3/2.
    if (den == 0)
        return std::nullopt;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Int g = gcd(num, den);
    Decimal d;
    if (g > 1) {
        num /= g;
        den /= g;
    }
    d.m_num = num;
    d.m_den = den == 0 ? 1 : den;
    if (num == 0)
        d.m_den = 1;
    return d;
}

Decimal Decimal::fromDouble(double value)
{
    // Goes through text with 15 significant digits, so 0.1 becomes exactly 1/10. NaN and the
    // infinities stay approximate.
    if (!std::isfinite(value))
        return approximately(value);
    const std::optional<Decimal> d = parse(QString::number(value, 'g', 15));
    return d ? *d : approximately(value);
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    const auto digit = [&t](qsizetype at) {
        return at < t.size() && t.at(at) >= u'0' && t.at(at) <= u'9';
    };
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        negative = t.at(i++) == u'-';
    Int mantissa = 0;
    int digits = 0;
    int scale = 0; // digits after the point
    bool fits = true;
    const auto take = [&](qsizetype at) {
        if (fits &&
            !(mul(mantissa, 10, &mantissa) && add(mantissa, t.at(at).unicode() - u'0', &mantissa)))
            fits = false;
        ++digits;
    };
    while (digit(i))
        take(i++);
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        while (digit(i)) {
            take(i++);
            ++scale;
        }
    }
    // A lone sign or point, such as "-" or ".", has no digits and is refused.
    if (digits == 0)
        return std::nullopt;
    int exponent = 0;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ++i;
        bool minus = false;
        if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
            minus = t.at(i++) == u'-';
        if (!digit(i))
            return std::nullopt;
        while (digit(i)) {
            // The exponent is capped at 100000 so that the sum cannot overflow int. A shift that
            // large fails power10, and the value becomes approximate.
            exponent = std::min(exponent * 10 + (t.at(i).unicode() - u'0'), 100000);
            ++i;
        }
        if (minus)
            exponent = -exponent;
    }
    if (i != t.size())
        return std::nullopt;
    if (negative)
        mantissa = -mantissa;

    // For example, "1.25e1" gives mantissa 125, scale 2 and exponent 1, so shift is -1 and 125/10
    // reduces to 25/2.
    const int shift = exponent - scale;
    Int power = 1;
    std::optional<Decimal> exact;
    if (fits && power10(std::abs(shift), &power)) {
        if (shift >= 0) {
            Int num = 0;
            if (mul(mantissa, power, &num))
                exact = fraction(num, 1);
        } else {
            exact = fraction(mantissa, power);
        }
    }
    if (exact)
        return exact;
    // Text whose exact form does not fit is read as a double. If even that fails, the result is
    // approximately zero.
    bool ok = false;
    const double value = t.toString().toDouble(&ok);
    return approximately(ok ? value : 0);
}

long double Decimal::approximate() const
{
    return m_exact ? static_cast<long double>(m_num) / static_cast<long double>(m_den) : m_approx;
}

double Decimal::toDouble() const
{
    return double(approximate());
}

Decimal Decimal::operator-() const
{
    if (!m_exact)
        return approximately(-m_approx);
    Decimal d = *this;
    d.m_num = -m_num;
    return d;
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    // Adds over the least common denominator. For example, 1/6 + 1/4: g = 2, ad = 3, bd = 2, so
    // (1·2 + 1·3)/(3·4) = 5/12.
    if (a.m_exact && b.m_exact) {
        const Decimal::Int g = gcd(a.m_den, b.m_den);
        const Decimal::Int ad = a.m_den / g;
        const Decimal::Int bd = b.m_den / g;
        Decimal::Int x = 0;
        Decimal::Int y = 0;
        Decimal::Int num = 0;
        Decimal::Int den = 0;
        if (mul(a.m_num, bd, &x) && mul(b.m_num, ad, &y) && add(x, y, &num) &&
            mul(ad, b.m_den, &den)) {
            if (const std::optional<Decimal> d = Decimal::fraction(num, den))
                return *d;
        }
    }
    return Decimal::approximately(a.approximate() + b.approximate());
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    // Subtraction is addition of the negation, so it gets the same overflow fallback.
    return a + -b;
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    if (a.m_exact && b.m_exact) {
        // Cancelling crosswise first keeps the parts small.
        const Decimal::Int g1 = gcd(a.m_num, b.m_den);
        const Decimal::Int g2 = gcd(b.m_num, a.m_den);
        // For example, 4/9 × 3/8: g1 = gcd(4, 8) = 4 and g2 = gcd(3, 9) = 3, leaving 1/3 × 1/2 =
        // 1/6 before any product is taken.
        const Decimal::Int an = g1 > 1 ? a.m_num / g1 : a.m_num;
        const Decimal::Int bd = g1 > 1 ? b.m_den / g1 : b.m_den;
        const Decimal::Int bn = g2 > 1 ? b.m_num / g2 : b.m_num;
        const Decimal::Int ad = g2 > 1 ? a.m_den / g2 : a.m_den;
        Decimal::Int num = 0;
        Decimal::Int den = 0;
        if (mul(an, bn, &num) && mul(ad, bd, &den)) {
            if (const std::optional<Decimal> d = Decimal::fraction(num, den))
                return *d;
        }
    }
    return Decimal::approximately(a.approximate() * b.approximate());
}

std::optional<Decimal> Decimal::dividedBy(const Decimal &divisor) const
{
    if (divisor.isZero() || (!divisor.m_exact && divisor.m_approx == 0))
        return std::nullopt;
    // An exact divisor is inverted through fraction(), which also moves its sign to the numerator,
    // and then multiplied. So x / 1.2 stays exactly x·5/6.
    if (divisor.m_exact) {
        if (const std::optional<Decimal> inverse = fraction(divisor.m_den, divisor.m_num))
            return *this * *inverse;
    }
    return approximately(approximate() / divisor.approximate());
}

int Decimal::compare(const Decimal &other) const
{
    // Cross-multiplying is valid because both denominators are positive. On overflow the
    // comparison falls back to long doubles.
    if (m_exact && other.m_exact) {
        Int x = 0;
        Int y = 0;
        if (mul(m_num, other.m_den, &x) && mul(other.m_num, m_den, &y))
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    const long double x = approximate();
    const long double y = other.approximate();
    return x < y ? -1 : (x > y ? 1 : 0);
}

QString Decimal::toFixed(int places) const
{
    places = std::max(places, 0);
    Int scale = 1;
    Int scaled = 0;
    // The fallback formats the double, then drops the minus when every digit is zero, so -0.001 at
    // 2 places gives "0.00".
    if (!m_exact || !power10(places, &scale) || !mul(absolute(m_num), scale, &scaled)) {
        QString text = QString::number(double(approximate()), 'f', places);
        bool zero = true;
        for (qsizetype i = 1; i < text.size() && zero; ++i)
            zero = text.at(i) == QLatin1Char('0') || text.at(i) == QLatin1Char('.');
        if (zero && text.startsWith(QLatin1Char('-')))
            text.remove(0, 1);
        return text;
    }
    // For example, 29574.425 = 1182977/40 at 2 places: scaled is 118297700, q is 2957442 and r is
    // 20. Since 20 >= 40 - 20, q becomes 2957443, giving "29574.43".
    Int q = scaled / m_den;
    const Int r = scaled % m_den;
    if (r >= m_den - r) // a half or more goes away from zero
        ++q;
    QString digits = digitsOf(q);
    // Pads so there is a digit before the point. For example, q = 5 at 3 places becomes "0005" and
    // then "0.005".
    if (digits.size() <= places)
        digits.prepend(QString(places + 1 - digits.size(), QLatin1Char('0')));
    if (places > 0)
        digits.insert(digits.size() - places, QLatin1Char('.'));
    // The sign follows q, so a negative value that rounds to zero prints without a minus.
    if (m_num < 0 && q != 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString Decimal::toString() const
{
    // An approximate value uses 15 significant digits. An exponent form is replaced by fixed text
    // cut to kPlainPlaces.
    if (!m_exact) {
        QString text = QString::number(double(m_approx), 'g', 15);
        if (text.contains(QLatin1Char('e')))
            text = withoutTrailingZeros(QString::number(double(m_approx), 'f', kPlainPlaces));
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    }
    // A denominator of twos and fives only ends: 2^a 5^b divides 10^max(a, b).
    Int rest = m_den;
    int twos = 0;
    int fives = 0;
    while (rest % 2 == 0) {
        rest /= 2;
        ++twos;
    }
    while (rest % 5 == 0) {
        rest /= 5;
        ++fives;
    }
    const int places = rest == 1 ? std::max(twos, fives) : kPlainPlaces;
    return withoutTrailingZeros(toFixed(places));
}

} // namespace core
