/*
 * Rounds a double half to even by working on its decimal text rather than its binary value.
 */
#include "core/rounding.h"

#include <QString>

#include <cmath>

namespace core {

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // Fixed text with three guard digits beyond the 15 significant ones' reach.
    const QString g = QString::number(value, 'g', 15);
    const double sig = g.toDouble();
    // Only the magnitude is rounded and the sign is put back at the end, so -2.345 mirrors 2.345.
    QString fixed = QString::number(std::fabs(sig), 'f', decimals + 8);
    const int point = fixed.indexOf(QLatin1Char('.'));
    const QString kept = fixed.left(point + 1 + decimals);
    const QString rest = fixed.mid(point + 1 + decimals);
    double result = kept.toDouble();
    const double unit = std::pow(10.0, -decimals);
    const QChar first = rest.isEmpty() ? QLatin1Char('0') : rest.at(0);
    bool restZero = true;
    for (int i = 1; i < rest.size(); ++i) {
        if (rest.at(i) != QLatin1Char('0'))
            restZero = false;
    }
    // With decimals 2, 2.345 splits into kept "2.34" and rest "50000000". That exact half after an
    // even 4 stays 2.34, while 2.355 rises to 2.36.
    if (first > QLatin1Char('5') || (first == QLatin1Char('5') && !restZero)) {
        result += unit;
    } else if (first == QLatin1Char('5') && restZero) {
        const QString digits = QString(kept).remove(QLatin1Char('.'));
        const int lastDigit = digits.isEmpty() ? 0 : digits.back().digitValue();
        if (lastDigit % 2 == 1)
            result += unit;
    }
    // Reprinting at the wanted places drops the binary noise that adding the unit can leave.
    result = QString::number(result, 'f', decimals).toDouble();
    return sig < 0 ? -result : result;
}

} // namespace core
