// The exact number of report arithmetic on tables of cases: reading the
// server's text, exact sums, products and quotients, rounding of halves.
#include "core/decimal.h"

#include "support/test_main.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using core::Decimal;

namespace {

// Aborts the whole run through qFatal when a table holds text that does not parse, so a mistyped
// operand cannot turn into a default Decimal and let a wrong row pass.
Decimal number(const QString &text)
{
    const std::optional<Decimal> d = Decimal::parse(text);
    if (!d)
        qFatal("not a number: %s", qPrintable(text));
    return *d;
}

} // namespace

class DecimalTest : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void computes_data();
    void computes();
    void zeroDivisorAndOrder();
    void beyondItsDigits();
};

// Rows marked invalid carry a null plain text, because parses() reads that column only when
// parsing succeeded.
void DecimalTest::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("plain"); // toString()

    QTest::newRow("integer") << u"12"_s << true << u"12"_s;
    // toString drops trailing zeros of the fraction, so -3.50 prints as -3.5 and 7.000 as 7.
    QTest::newRow("trailing zeros") << u"-3.50"_s << true << u"-3.5"_s;
    QTest::newRow("no integer part") << u".5"_s << true << u"0.5"_s;
    QTest::newRow("plus sign, blanks") << u" +7.000 "_s << true << u"7"_s;
    // A zero keeps no sign: -0.00 prints as 0.
    QTest::newRow("negative zero") << u"-0.00"_s << true << u"0"_s;
    // An exponent is spread into plain digits, so 1e-05 prints as 0.00001 and 2.5E3 as 2500.
    QTest::newRow("exponent") << u"1e-05"_s << true << u"0.00001"_s;
    QTest::newRow("large exponent") << u"2.5E3"_s << true << u"2500"_s;
    // 24 integer and 4 fractional digits, 28 in all, still come out exact and unchanged.
    QTest::newRow("many digits") << u"123456789012345678901234.5678"_s << true
                                 << u"123456789012345678901234.5678"_s;
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("sign only") << u"-"_s << false << QString();
    QTest::newRow("point only") << u"."_s << false << QString();
    QTest::newRow("two points") << u"1.2.3"_s << false << QString();
    // A comma is not taken as the decimal point, so the whole text is rejected.
    QTest::newRow("comma") << u"1,5"_s << false << QString();
    QTest::newRow("exponent without digits") << u"1e"_s << false << QString();
    QTest::newRow("infinity") << u"inf"_s << false << QString();
    // Text after the number rejects the whole string; no leading number is kept.
    QTest::newRow("text") << u"12 шт"_s << false << QString();
}

void DecimalTest::parses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, plain);

    const std::optional<Decimal> d = Decimal::parse(text);
    QCOMPARE(d.has_value(), valid);
    if (d) {
        // Every text that parses must give an exact value, not a double fallback.
        QVERIFY(d->isExact());
        QCOMPARE(d->toString(), plain);
    }
}

// a <op> b, printed plain and with two decimals.
void DecimalTest::computes_data()
{
    QTest::addColumn<QString>("a");
    // In computes any op other than +, - or * falls through to division.
    QTest::addColumn<char>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("fixed2");

    QTest::newRow("sum without binary rest")
        << u"0.1"_s << '+' << u"0.2"_s << u"0.3"_s << u"0.30"_s;
    QTest::newRow("difference to zero")
        << u"29574.425"_s << '-' << u"29574.425"_s << u"0"_s << u"0.00"_s;
    // 29574.4 + 0.025 is exactly 29574.425, a half at the third place, and toFixed(2) rounds it up
    // to .43.
    QTest::newRow("sum making a half")
        << u"29574.4"_s << '+' << u"0.025"_s << u"29574.425"_s << u"29574.43"_s;
    // -1.2 - 1.475 = -2.675, and the half rounds away from zero to -2.68.
    QTest::newRow("negative half") << u"-1.2"_s << '-' << u"1.475"_s << u"-2.675"_s << u"-2.68"_s;
    QTest::newRow("product") << u"2.5"_s << '*' << u"-0.2"_s << u"-0.5"_s << u"-0.50"_s;
    QTest::newRow("product of many places")
        << u"1.0312"_s << '*' << u"1.0312"_s << u"1.06337344"_s << u"1.06"_s;
    QTest::newRow("quotient that ends")
        << u"1301.70"_s << '/' << u"1.2"_s << u"1084.75"_s << u"1084.75"_s;
    // 1301.90 / 1.2 = 1084.91666…; the plain form stops at ten places and rounds the last 6 up,
    // giving 1084.9166666667.
    QTest::newRow("quotient without end")
        << u"1301.90"_s << '/' << u"1.2"_s << u"1084.9166666667"_s << u"1084.92"_s;
    // 0.03 / 1.2 is exactly 0.025, so two places give 0.03.
    QTest::newRow("quotient, half exactly")
        << u"0.03"_s << '/' << u"1.2"_s << u"0.025"_s << u"0.03"_s;
    QTest::newRow("negative quotient")
        << u"-800"_s << '/' << u"1.2"_s << u"-666.6666666667"_s << u"-666.67"_s;
    // 136.20 / 16 = 8.5125; the third place is 2, so two places give 8.51.
    QTest::newRow("rate per hour") << u"136.20"_s << '/' << u"16"_s << u"8.5125"_s << u"8.51"_s;
}

void DecimalTest::computes()
{
    QFETCH(QString, a);
    QFETCH(char, op);
    QFETCH(QString, b);
    QFETCH(QString, plain);
    QFETCH(QString, fixed2);

    const Decimal x = number(a);
    const Decimal y = number(b);
    Decimal r;
    switch (op) {
        case '+':
            r = x + y;
            break;
        case '-':
            r = x - y;
            break;
        case '*':
            r = x * y;
            break;
        default:
            // value() throws if the quotient is empty; no divisor in the table is zero.
            r = x.dividedBy(y).value();
    }
    QVERIFY(r.isExact());
    QCOMPARE(r.toString(), plain);
    QCOMPARE(r.toFixed(2), fixed2);
    // A quotient multiplied back is the number it came from.
    if (op == '/')
        QCOMPARE((r * y).toString(), x.toString());
}

void DecimalTest::zeroDivisorAndOrder()
{
    // A zero divisor gives an empty optional however it is written, here as 0.00.
    QVERIFY(!number(u"5"_s).dividedBy(number(u"0.00"_s)).has_value());
    QVERIFY(number(u"0"_s).dividedBy(number(u"3"_s)).value().isZero());
    // compare ignores trailing zeros: 1.10 and 1.1 are equal.
    QCOMPARE(number(u"1.10"_s).compare(number(u"1.1"_s)), 0);
    const Decimal third = number(u"1"_s).dividedBy(number(u"3"_s)).value();
    // The stored third has more than sixteen places, so it is greater than sixteen threes, yet
    // three of them print as 1.
    QCOMPARE(third.compare(number(u"0.3333333333333333"_s)), 1);
    QCOMPARE((third + third + third).toString(), u"1"_s);
}

// Past 38 digits the value is carried on as a double, not wrapped around.
void DecimalTest::beyondItsDigits()
{
    const Decimal big = number(u"1e30"_s);
    QVERIFY(big.isExact());
    // 1e30 squared has 61 digits, past the 38 exact ones, so the product falls back to a double
    // that still orders above 1e30.
    const Decimal product = big * big;
    QVERIFY(!product.isExact());
    QCOMPARE(product.toDouble(), 1e60);
    QVERIFY(product.compare(big) > 0);
    // 40 integer digits plus one fractional digit do not fit, so parsing gives an inexact value
    // equal to the same double literal.
    const Decimal tooLong = number(u"1234567890123456789012345678901234567890.5"_s);
    QVERIFY(!tooLong.isExact());
    QCOMPARE(tooLong.toDouble(), 1234567890123456789012345678901234567890.5);
}

TABEL_TEST(DecimalTest)

#include "test_decimal.moc"
