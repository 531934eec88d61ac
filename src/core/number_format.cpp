/*
 * Turns numbers into display text: plain shortest text for doubles, and mask-driven fixed text for
 * doubles, exact decimals and numeric strings. Each mask form reads its decimal bounds with
 * maskDecimals, prints fixed text with the most decimals the mask allows, then trims trailing
 * zeros back to the least with trimDecimals. The string form keeps the given digits when they
 * already fit.
 */
#include "core/number_format.h"

#include <QLocale>
#include <QMetaType>
#include <QRegularExpression>

namespace core {

QString plainNumber(double value, const QString &localeName)
{
    const QLocale locale = localeName.isEmpty() ? QLocale() : QLocale(localeName);
    QString text = QString::number(value, 'g', 15);
    // The 'g' form switches to an exponent for very large or tiny magnitudes; the redo in fixed
    // notation keeps plain digits, and its 15 padded decimals are stripped back.
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(value, 'f', 15);
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    // A tiny negative such as -1e-20 prints as -0.000000000000000 and trims to -0, which is shown
    // as 0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

namespace {

// Decimals a display mask asks for: at least `least` (its zeros after the
// point), at most `most` (zeros and hashes).
void maskDecimals(const QString &mask, int *least, int *most)
{
    *least = *most = 0;
    const int point = mask.indexOf(QLatin1Char('.'));
    if (point < 0)
        return;
    for (int i = point + 1; i < mask.size(); ++i) {
        // Each zero lifts least to the position reached so far, so "#0.00#" gives least 2 and most
        // 3, and "0.#0" gives 2 and 2.
        if (mask.at(i) == QLatin1Char('0'))
            *least = ++*most;
        else if (mask.at(i) == QLatin1Char('#'))
            ++*most;
    }
}

// Drops trailing zeros of a fixed text down to `least` decimals (and the
// point with them when none are left).
QString trimDecimals(QString text, int decimals, int least)
{
    while (decimals > least && text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
        --decimals;
    }
    if (decimals == 0 && text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString formatNumber(double value, const QString &mask)
{
    int least = 0;
    int most = 0;
    maskDecimals(mask, &least, &most);
    return trimDecimals(QString::number(value, 'f', most), most, least);
}

QString formatNumber(const Decimal &value, const QString &mask)
{
    int least = 0;
    int most = 0;
    maskDecimals(mask, &least, &most);
    return trimDecimals(value.toFixed(most), most, least);
}

QString formatNumber(const QString &number, const QString &mask)
{
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString text = number.trimmed();
    int least = 0;
    int most = 0;
    maskDecimals(mask, &least, &most);
    const int point = text.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(text.size()) - point - 1;
    // Text with more decimals than the mask allows, or not plain digits (an exponent, a plus
    // sign), goes through a double so it rounds: "83.333" under "#0.00" gives "83.33". Text that
    // does not parse comes back as the untrimmed original.
    if (!plain.match(text).hasMatch() || decimals > most) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? formatNumber(value, mask) : number;
    }
    if (decimals >= least)
        return trimDecimals(text, decimals, least);
    // Too few decimals are padded: "83" under "#0.00" becomes "83.00" and "83.3" becomes "83.30".
    return text + (point < 0 ? QStringLiteral(".") : QString()) +
           QString(least - decimals, QLatin1Char('0'));
}

bool isNumericType(int metaTypeId)
{
    switch (metaTypeId) {
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

} // namespace core
