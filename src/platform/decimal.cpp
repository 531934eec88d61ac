/*
 * Implements Decimal as a signed 128-bit unit count with a decimal scale. Text is parsed exactly,
 * and any result needing more than 36 digits or 18 decimals is refused.
 */
#include "platform/decimal.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform {

namespace {

// 10^38 just fits a signed 128-bit integer; keep every value and every
// scale-aligned comparison below it.
constexpr int kMaxDigits = 36;
constexpr int kMaxScale = 18;

__int128 power10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

__int128 magnitude(__int128 v)
{
    return v < 0 ? -v : v;
}

} // namespace

Decimal Decimal::fromInt(qint64 value)
{
    return Decimal(value, 0);
}

std::optional<Decimal> Decimal::fromText(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)([0-9]*)(?:[.,]([0-9]*))?(?:[eE]([+-]?[0-9]{1,3}))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Fraction and exponent fold into one scale. "3.3e+2" gives digits "33" and scale 1-2 = -1, so
    // one zero is appended, giving 330 at scale 0. "1e-05" gives 1 at scale 5.
    QString digits = m.captured(2) + m.captured(3);
    // A sign or point alone, such as "-" or ".", has no digits and is refused.
    if (digits.isEmpty())
        return std::nullopt;
    int scale = int(m.captured(3).size()) - m.captured(4).toInt();
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    // Trailing zeros of the fraction say nothing; a negative scale becomes zeros.
    while (scale > 0 && digits.size() > 1 && digits.back() == QLatin1Char('0')) {
        digits.chop(1);
        --scale;
    }
    if (scale < 0) {
        digits += QString(-scale, QLatin1Char('0'));
        scale = 0;
    }
    // "1e-19" is refused for its scale, and "1e40" for its digit count.
    if (digits.size() > kMaxDigits || scale > kMaxScale)
        return std::nullopt;
    __int128 units = 0;
    for (const QChar c : digits)
        units = units * 10 + c.digitValue();
    if (m.captured(1) == QLatin1String("-"))
        units = -units;
    return Decimal(units, scale);
}

std::optional<Decimal> Decimal::times(const Decimal &other) const
{
    __int128 units = 0;
    // Both raw overflow and the 36-digit bound are checked before the scales add. For 33.3333 ×
    // 1.2, 333333 × 12 = 3999996 at scale 5, which is 39.99996.
    if (__builtin_mul_overflow(m_units, other.m_units, &units) ||
        magnitude(units) >= power10(kMaxDigits))
        return std::nullopt;
    Decimal product(units, m_scale + other.m_scale);
    product.normalize();
    if (product.m_scale > kMaxScale)
        return std::nullopt;
    return product;
}

bool Decimal::absGreaterThan(const Decimal &other) const
{
    // Both below 10^36 with scales up to 18: the aligned values stay below 10^38.
    const int scale = std::max(m_scale, other.m_scale);
    const __int128 a = magnitude(m_units);
    const __int128 b = magnitude(other.m_units);
    // When one side must be shifted up, the other side needs no shift. If that shift would carry
    // the first value to 10^38 or more, it already exceeds any unshifted value below 10^36, so the
    // answer is known without multiplying.
    if (scale - m_scale > 0 && a >= power10(kMaxDigits + 2 - (scale - m_scale)))
        return true;
    if (scale - other.m_scale > 0 && b >= power10(kMaxDigits + 2 - (scale - other.m_scale)))
        return false;
    return a * power10(scale - m_scale) > b * power10(scale - other.m_scale);
}

QString Decimal::toString() const
{
    QString digits;
    __int128 v = magnitude(m_units);
    do {
        digits.prepend(QChar(QLatin1Char(char('0' + int(v % 10)))));
        v /= 10;
    } while (v > 0);
    if (m_scale > 0) {
        // Pads so that a digit comes before the point: 5 at scale 3 becomes "0005", then "0.005".
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    return m_units < 0 ? QLatin1Char('-') + digits : digits;
}

void Decimal::normalize()
{
    // Zero collapses to scale 0, so 0.000 prints as "0".
    while (m_scale > 0 && m_units % 10 == 0) {
        m_units /= 10;
        --m_scale;
    }
}

} // namespace platform
