// The report expression language on a table of cases: the report layouts'
// own expressions verbatim, empty fields, division by zero, text.
#include "report/report_expression.h"

#include "support/test_main.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using report::ReportExpression;
using report::ReportValue;

namespace {

QVariant nullInt()
{
    return QVariant(QMetaType::fromType<int>());
}

QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

// One row of fields (as the driver hands them over: numbers of decimal and
// floating columns as their text) and the totals of the expression's sums,
// in order. The columns named as the report statements' number columns hold
// numbers; the others are text columns.
class MapContext : public ReportExpression::Context
{
public:
    // Column indexes follow the QVariantMap's sorted key order, not the order the row was written
    // in. For example, {summa, f_sum7, f_sum8} becomes f_sum7=0, f_sum8=1, summa=2.
    MapContext(const QVariantMap &row, const QList<double> &sums)
    {
        // Names are compared after lowercasing, so "Summa" in a row is still a number column.
        static const QStringList numbers{u"summa"_s, u"kolvo"_s, u"mass"_s, u"sum_time"_s, u"v"_s};
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            const QString name = it.key().toLower();
            m_names << name;
            m_values << it.value();
            // A column counts as a number column if it is in the list above or starts with f_sum.
            // So "F_SUM7" and "f_sum7_all" are number columns, while "marka" and "fio" are text
            // columns whatever they hold.
            m_numbers << (numbers.contains(name) || name.startsWith(u"f_sum"_s));
        }
        // Each double becomes a Decimal, and aggregate(i) hands back the i-th one. So a test gives
        // one total per sum() call, in the order the calls appear in the expression.
        for (double sum : sums)
            m_sums << core::Decimal::fromDouble(sum);
    }

    // The lookup ignores letter case and gives -1 for a name the row lacks. The rejects table
    // expects resolving such a name to fail.
    int column(const QString &name) const { return int(m_names.indexOf(name.toLower())); }
    // QList::value gives a default value when the index is out of range: an invalid QVariant here,
    // false for isNumberColumn and a default Decimal for aggregate.
    QVariant field(int column) const override { return m_values.value(column); }
    bool isNumberColumn(int column) const override { return m_numbers.value(column); }
    core::Decimal aggregate(int index) const override { return m_sums.value(index); }

private:
    QStringList m_names;
    QVariantList m_values;
    QList<bool> m_numbers;
    QList<core::Decimal> m_sums;
};

// Builds "sd1+sd2+...+sd31", a chain of 31 additions over day columns.
QString sd31()
{
    QStringList terms;
    for (int d = 1; d <= 31; ++d)
        terms << u"sd%1"_s.arg(d);
    return terms.join(u'+');
}

} // namespace

class ReportExpressionTest : public QObject
{
    Q_OBJECT

private slots:
    void evaluates_data();
    void evaluates();
    void masks_data();
    void masks();
    void sumArguments();
    void rejects_data();
    void rejects();
};

// Each row gives the expression, one row of fields, the totals that the sum() calls stand for, a
// mask (empty means plain form) and the exact text expected.
void ReportExpressionTest::evaluates_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QList<double>>("sums");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");

    const QString kind = u"IF(naimen=0,'Готовая продукция','Заготовки')"_s;
    QTest::newRow("kind finished") << kind << QVariantMap{{"naimen", 0}} << QList<double>{}
                                   << QString() << u"Готовая продукция"_s;
    QTest::newRow("kind blanks") << kind << QVariantMap{{"naimen", 1}} << QList<double>{}
                                 << QString() << u"Заготовки"_s;

    const QString colour = u"if(color>0,if(color=1,' (грунт)',' (RAL: '+STR(color)+')'),' ')"_s;
    QTest::newRow("colour primer")
        << colour << QVariantMap{{"color", 1}} << QList<double>{} << QString() << u" (грунт)"_s;
    QTest::newRow("colour RAL") << colour << QVariantMap{{"color", 7}} << QList<double>{}
                                << QString() << u" (RAL: 7)"_s;
    QTest::newRow("colour none keeps the blank")
        << colour << QVariantMap{{"color", 0}} << QList<double>{} << QString() << u" "_s;
    QTest::newRow("colour null") << colour << QVariantMap{{"color", nullInt()}} << QList<double>{}
                                 << QString() << u" "_s;

    // The sum's value comes from the given total 100.5, not from the row's summa of "0". The
    // argument inside sum() is not applied here.
    QTest::newRow("sum over 1.2") << u"sum(summa/1.2)"_s << QVariantMap{{"summa", u"0"_s}}
                                  << QList<double>{100.5} << u"#0.000"_s << u"100.500"_s;
    // The group total plus the worker's amounts of the group's rows.
    const QString total = u"(sum(summa) + t_Report.f_sum7+ t_Report.f_sum8)/1.2"_s;
    // (100.5 + 10.25 + 0.00) / 1.2 = 110.75 / 1.2 = 92.2916…, which the mask prints as 92.292.
    QTest::newRow("group total over 1.2")
        << total << QVariantMap{{"summa", 1}, {"f_sum7", u"10.25"_s}, {"f_sum8", u"0.00"_s}}
        << QList<double>{100.5} << u"#0.000"_s << u"92.292"_s;
    // The null f_sum8 counts as 0 inside the addition: (0 + 12.00) / 1.2 = 10.000, not an empty
    // result.
    QTest::newRow("group total with null amount")
        << total << QVariantMap{{"summa", 1}, {"f_sum7", u"12.00"_s}, {"f_sum8", nullText()}}
        << QList<double>{0} << u"#0.000"_s << u"10.000"_s;

    const QString rate = u"sum(summa)/sum(sum_time)"_s;
    const QVariantMap piecework{{"summa", 1}, {"sum_time", 1}};
    // 100 / 8 = 12.50. The next row divides by a total of 0 hours and expects 0.00.
    QTest::newRow("rate per hour")
        << rate << piecework << QList<double>{100, 8} << u"#0.00"_s << u"12.50"_s;
    QTest::newRow("rate without hours")
        << rate << piecework << QList<double>{100, 0} << u"#0.00"_s << u"0.00"_s;
    QTest::newRow("rate over 1.2 without hours")
        << u"sum(summa)/sum(sum_time)/1.2"_s << piecework << QList<double>{55.5, 0} << u"#0.00"_s
        << u"0.00"_s;

    // Only days 7, 14, 21 and 28 hold 8 hours, so the sum is 4 × 8 = 32. The other 27 null days
    // add nothing.
    QVariantMap days;
    for (int d = 1; d <= 31; ++d)
        days.insert(u"sd%1"_s.arg(d), d % 7 == 0 ? QVariant(qlonglong(8)) : nullInt());
    QTest::newRow("31 days, empty ones count 0")
        << sd31() << days << QList<double>{} << QString() << u"32"_s;
    for (auto it = days.begin(); it != days.end(); ++it)
        it.value() = nullInt();
    // With every term null the chain still prints 0, unlike the single null field below, which
    // prints empty.
    QTest::newRow("31 empty days") << sd31() << days << QList<double>{} << QString() << u"0"_s;

    // A field alone prints as it comes; empty stays empty under any mask.
    QTest::newRow("null field alone") << u"f_sum7"_s << QVariantMap{{"f_sum7", nullText()}}
                                      << QList<double>{} << u"#0.00"_s << QString();
    // An absent amount's share without the rate is absent too, not 0.00.
    QTest::newRow("null field over 1.2")
        << u"f_sum7_all/1.2"_s << QVariantMap{{"f_sum7_all", nullText()}} << QList<double>{}
        << u"#0.00"_s << QString();
    // Negating and multiplying a null keeps it null, so the printed text is empty.
    QTest::newRow("null field negated")
        << u"-f_sum7_all*2"_s << QVariantMap{{"f_sum7_all", nullText()}} << QList<double>{}
        << u"#0.00"_s << QString();
    QTest::newRow("numeric text under mask") << u"summa"_s << QVariantMap{{"summa", u"1234.5"_s}}
                                             << QList<double>{} << u"#0.00"_s << u"1234.50"_s;
    // Without a mask the trailing zeros of "12.50" are dropped.
    QTest::newRow("numeric text without mask") << u"kolvo"_s << QVariantMap{{"kolvo", u"12.50"_s}}
                                               << QList<double>{} << QString() << u"12.5"_s;
    // A text column that reads as a number is printed as it was typed.
    QTest::newRow("numeric mark stays text") << u"marka"_s << QVariantMap{{"marka", u"0125.10"_s}}
                                             << QList<double>{} << QString() << u"0125.10"_s;
    // The whole-number mask rounds 1234.56 up to 1235.
    QTest::newRow("whole mask") << u"mass"_s << QVariantMap{{"mass", u"1234.56"_s}}
                                << QList<double>{} << u"#0"_s << u"1235"_s;
    // Trailing blanks of a text field are trimmed.
    QTest::newRow("padded text") << u"fio"_s << QVariantMap{{"fio", u"Иванов   "_s}}
                                 << QList<double>{} << QString() << u"Иванов"_s;
    QTest::newRow("text under a mask stays text") << u"fio"_s << QVariantMap{{"fio", u"Иванов"_s}}
                                                  << QList<double>{} << u"#0.00"_s << u"Иванов"_s;

    // Names: any letter case, with or without a dataset prefix.
    QTest::newRow("prefix and case")
        << u"T_REPORT.Summa + w_Report.SUMMA"_s << QVariantMap{{"summa", u"1.25"_s}}
        << QList<double>{} << QString() << u"2.5"_s;
    // Two sum() calls, so two totals are given: 1.5 + 2 = 3.5. The test also checks that
    // aggregateCount() is 2.
    QTest::newRow("sum in any case") << u"SUM(summa) + Sum(SUM_TIME)"_s << piecework
                                     << QList<double>{1.5, 2} << QString() << u"3.5"_s;

    // "Иванов  " loses its blanks and STR("7.00") gives "7".
    QTest::newRow("text joined") << u"fio + ' (' + STR(kolvo) + ')'"_s
                                 << QVariantMap{{"fio", u"Иванов  "_s}, {"kolvo", u"7.00"_s}}
                                 << QList<double>{} << QString() << u"Иванов (7)"_s;
    // Two quotes in a row inside a literal stand for one quote.
    QTest::newRow("quote in literal")
        << u"'О''Брайен'"_s << QVariantMap{} << QList<double>{} << QString() << u"О'Брайен"_s;
    QTest::newRow("STR of a fraction")
        << u"STR(12.5)"_s << QVariantMap{} << QList<double>{} << QString() << u"12.5"_s;
    QTest::newRow("numeric text compares as a number")
        << u"IF(kolvo=7,'yes','no')"_s << QVariantMap{{"kolvo", u"7.000"_s}} << QList<double>{}
        << QString() << u"yes"_s;
    QTest::newRow("padded text compares equal")
        << u"IF(fio='Иванов','yes','no')"_s << QVariantMap{{"fio", u"Иванов  "_s}}
        << QList<double>{} << QString() << u"yes"_s;
    QTest::newRow("text order") << u"IF(fio<'Б','А','Б')"_s << QVariantMap{{"fio", u"Абрамов"_s}}
                                << QList<double>{} << QString() << u"А"_s;
    // Only the true tests add their value: 1 (1<>2) + 2 (2<=2) + 16 (1>0) = 19. Both <> and != are
    // accepted.
    QTest::newRow("comparisons")
        << u"IF(1<>2,1,0)+IF(2<=2,2,0)+IF(3>=4,4,0)+IF(1<0,8,0)+IF(1>0,16,0)+IF(1!=1,32,0)"_s
        << QVariantMap{} << QList<double>{} << QString() << u"19"_s;
    // The expected 'y' needs not to cover color=1 as a whole. With color 2 that is true, so
    // naimen=0 and true or 0 gives true.
    QTest::newRow("and or not") << u"IF(naimen=0 and not color=1 or 0,'y','n')"_s
                                << QVariantMap{{"naimen", 0}, {"color", 2}} << QList<double>{}
                                << QString() << u"y"_s;
    // 1 + 6 - 12/4/3 + 3*-2 = 1 + 6 - 1 - 6 = 0. The 1 relies on left-to-right division, (12/4)/3;
    // 12/(4/3) would give 9.
    QTest::newRow("precedence") << u"1+2*3-12/4/3+(1+2)*-2"_s << QVariantMap{} << QList<double>{}
                                << QString() << u"0"_s;
    // kolvo-kolvo is 0, and the division yields 0, printed 0.00.
    QTest::newRow("division by zero") << u"5/(kolvo-kolvo)"_s << QVariantMap{{"kolvo", u"3"_s}}
                                      << QList<double>{} << u"#0.00"_s << u"0.00"_s;
    // -0.001 rounds to zero and is printed without a minus sign.
    QTest::newRow("no negative zero")
        << u"0.001-0.002"_s << QVariantMap{} << QList<double>{} << u"#0.00"_s << u"0.00"_s;
    QTest::newRow("negative amount") << u"-summa"_s << QVariantMap{{"summa", u"2.5"_s}}
                                     << QList<double>{} << u"#0.00"_s << u"-2.50"_s;
}

// The order is parse, then resolve, then evaluate. Resolve maps each name to a column index
// through the context's lookup, and evaluate reads fields by those indexes. The aggregate count
// must equal the number of totals given, or aggregate(i) would fall back to a default Decimal.
void ReportExpressionTest::evaluates()
{
    QFETCH(QString, expression);
    QFETCH(QVariantMap, row);
    QFETCH(QList<double>, sums);
    QFETCH(QString, mask);
    QFETCH(QString, expected);

    const MapContext context(row, sums);
    ReportExpression e = ReportExpression::parse(expression);
    QVERIFY2(e.isValid(), qPrintable(e.errorText()));
    QVERIFY2(e.resolve([&context](const QString &name) { return context.column(name); }),
             qPrintable(e.errorText()));
    QCOMPARE(e.aggregateCount(), sums.size());
    QCOMPARE(e.evaluate(context).format(mask), expected);
}

// A field as the driver hands it over, printed under a mask or (without one)
// in its plain form. Halves are rounded away from zero on the decimal digits,
// though the nearest double of 29574.425 or 1.005 lies below the half.
void ReportExpressionTest::masks_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");

    const QString m0 = u"#0"_s;
    const QString m2 = u"#0.00"_s;
    const QString m3 = u"#0.000"_s;
    const QString v = u"v"_s;
    QTest::newRow("tie up") << v << QVariant(u"29574.425"_s) << m2 << u"29574.43"_s;
    QTest::newRow("tie up 2") << v << QVariant(u"65089.475"_s) << m2 << u"65089.48"_s;
    QTest::newRow("tie of a kopeck") << v << QVariant(u"1.005"_s) << m2 << u"1.01"_s;
    QTest::newRow("tie, three places") << v << QVariant(u"1.0005"_s) << m3 << u"1.001"_s;
    QTest::newRow("tie, whole") << v << QVariant(u"2.5"_s) << m0 << u"3"_s;
    QTest::newRow("tie, negative") << v << QVariant(u"-29574.425"_s) << m2 << u"-29574.43"_s;
    QTest::newRow("tie, negative whole") << v << QVariant(u"-0.5"_s) << m0 << u"-1"_s;
    // Just below the half, so the value rounds down to .42.
    QTest::newRow("below the tie") << v << QVariant(u"29574.4249999"_s) << m2 << u"29574.42"_s;
    QTest::newRow("above the tie") << v << QVariant(u"65089.4650001"_s) << m2 << u"65089.47"_s;
    QTest::newRow("negative below") << v << QVariant(u"-2.674"_s) << m2 << u"-2.67"_s;
    // -0.004 rounds to zero and prints as 0.00, not -0.00.
    QTest::newRow("negative to zero") << v << QVariant(u"-0.004"_s) << m2 << u"0.00"_s;
    QTest::newRow("padded by the mask") << v << QVariant(u"1774.8"_s) << m3 << u"1774.800"_s;
    // An integer value is padded to the mask's two places.
    QTest::newRow("integer column") << v << QVariant(qlonglong(82)) << m2 << u"82.00"_s;
    QTest::newRow("null under a mask") << v << nullText() << m2 << QString();
    QTest::newRow("null plain") << v << nullText() << QString() << QString();
    // The plain form drops trailing zeros and a bare point: 82.00 becomes 82, 8.000000 becomes 8.
    QTest::newRow("plain 82") << v << QVariant(u"82.00"_s) << QString() << u"82"_s;
    QTest::newRow("plain 800") << v << QVariant(u"800.00"_s) << QString() << u"800"_s;
    QTest::newRow("plain 8") << v << QVariant(u"8.000000"_s) << QString() << u"8"_s;
    QTest::newRow("plain 1774.8") << v << QVariant(u"1774.80"_s) << QString() << u"1774.8"_s;
    QTest::newRow("plain negative") << v << QVariant(u"-0.50"_s) << QString() << u"-0.5"_s;
    QTest::newRow("plain zero") << v << QVariant(u"0.00"_s) << QString() << u"0"_s;
    QTest::newRow("plain integer") << v << QVariant(qlonglong(8)) << QString() << u"8"_s;
    // A floating column's text carries every digit of its double.
    QTest::newRow("plain float") << v << QVariant(u"0.30000000000000004"_s) << QString()
                                 << u"0.3"_s;
    // Exponent notation is read, and the plain form writes the number out in full.
    QTest::newRow("plain small float") << v << QVariant(u"1e-05"_s) << QString() << u"0.00001"_s;
    // Computed: exact quotients, rounded only by the mask.
    QTest::newRow("quotient under a mask")
        << u"v/1.2"_s << QVariant(u"1301.90"_s) << m2 << u"1084.92"_s;
    // 0.03 / 1.2 is exactly 0.025, a tie that rounds up to 0.03.
    QTest::newRow("quotient tie") << u"v/1.2"_s << QVariant(u"0.03"_s) << m2 << u"0.03"_s;
    QTest::newRow("quotient that ends, plain")
        << u"v/1.2"_s << QVariant(u"1301.70"_s) << QString() << u"1084.75"_s;
    // 800 / 1.2 = 666.666… never ends, and the plain form prints ten decimal places with the last
    // rounded.
    QTest::newRow("quotient without end, plain")
        << u"v/1.2"_s << QVariant(u"800.00"_s) << QString() << u"666.6666666667"_s;
    // 0.1 × 3 gives exactly 0.3 rather than the double result 0.30000000000000004.
    QTest::newRow("product plain") << u"v*3"_s << QVariant(u"0.1"_s) << QString() << u"0.3"_s;
}

// The value sits in the single column "v", which the context treats as a number column. No sums
// are given.
void ReportExpressionTest::masks()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(QString, expected);

    const MapContext context(QVariantMap{{"v", value}}, {});
    ReportExpression e = ReportExpression::parse(expression);
    QVERIFY(e.resolve([&context](const QString &name) { return context.column(name); }));
    QCOMPARE(e.evaluate(context).format(mask), expected);
}

// The engine adds each sum's argument row by row; these are the numbers it adds.
void ReportExpressionTest::sumArguments()
{
    // The expression holds three sum() calls, numbered 0 to 2 in the order they appear.
    ReportExpression e = ReportExpression::parse(u"sum(summa/1.2) + sum( kolvo ) - sum(f_sum7)"_s);
    const MapContext context(
        QVariantMap{{"summa", u"12.30"_s}, {"kolvo", qlonglong(4)}, {"f_sum7", nullText()}}, {});
    QVERIFY(e.resolve([&context](const QString &name) { return context.column(name); }));
    QCOMPARE(e.aggregateCount(), 3);
    // The argument text drops the surrounding blanks, so "sum( kolvo )" gives "kolvo".
    QCOMPARE(e.aggregateArgumentText(0), u"summa/1.2"_s);
    QCOMPARE(e.aggregateArgumentText(1), u"kolvo"_s);
    // 12.30 / 1.2 = 10.25 exactly. The null f_sum7 below comes back as 0.
    QCOMPARE(e.aggregateArgument(0, context).toString(), u"10.25"_s);
    QCOMPARE(e.aggregateArgument(1, context).toString(), u"4"_s);
    QCOMPARE(e.aggregateArgument(2, context).toString(), u"0"_s);

    // Each 0.01 / 1.2 is kept exact, so three of them make the half 0.025,
    // which the mask rounds up; quotients cut to any number of places would
    // add up to just below it.
    const MapContext kopeck(
        QVariantMap{{"summa", u"0.01"_s}, {"kolvo", qlonglong(0)}, {"f_sum7", nullText()}}, {});
    // The running total starts from a default-constructed Decimal. The expected 0.03 needs that
    // starting value to be zero.
    core::Decimal total;
    for (int row = 0; row < 3; ++row)
        total = total + e.aggregateArgument(0, kopeck);
    QCOMPARE(report::ReportValue::ofNumber(total).format(u"#0.00"_s), u"0.03"_s);
}

// The error column is a part of the message that the full error text must contain. Positions count
// from 1: the quote in "'abc" is position 1, and "kolvo" in "summa kolvo" starts at position 7.
void ReportExpressionTest::rejects_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << u"  "_s << u"Пустое выражение"_s;
    QTest::newRow("unclosed call") << u"sum(summa"_s << u"Ожидалось «)», а стоит конец"_s;
    QTest::newRow("unclosed text") << u"'abc"_s << u"Строка не закрыта кавычкой (позиция 1)"_s;
    QTest::newRow("unknown function") << u"round(summa)"_s << u"Неизвестная функция «round»"_s;
    QTest::newRow("IF with two arguments")
        << u"IF(naimen=0,'a')"_s << u"Ожидалось «,», а стоит «)» (позиция 16)"_s;
    // A sum() inside another sum() is refused.
    QTest::newRow("sum in sum") << u"sum(sum(summa))"_s << u"sum внутри sum"_s;
    QTest::newRow("two operands") << u"summa kolvo"_s << u"Лишнее «kolvo» (позиция 7)"_s;
    QTest::newRow("stray sign") << u"summa # 2"_s << u"Непонятный знак «#» (позиция 7)"_s;
    QTest::newRow("cut short") << u"summa+"_s << u"Выражение оборвано"_s;
    // f_sum9 parses fine and fails only at resolve, because the context has no such column.
    QTest::newRow("unknown field")
        << u"summa + f_sum9"_s << u"Поле «f_sum9» не найдено в наборе данных"_s;
    QTest::newRow("prefix only") << u"t_Report."_s << u"Нет имени поля"_s;
}

// Resolve runs only after a successful parse, so each case fails at exactly one of the two stages.
// The row has summa, kolvo and naimen, so f_sum9 is the only unknown name.
void ReportExpressionTest::rejects()
{
    QFETCH(QString, expression);
    QFETCH(QString, error);

    const MapContext context(QVariantMap{{"summa", 1}, {"kolvo", 2}, {"naimen", 0}}, {});
    ReportExpression e = ReportExpression::parse(expression);
    if (e.isValid())
        e.resolve([&context](const QString &name) { return context.column(name); });
    QVERIFY(!e.isValid());
    QVERIFY2(e.errorText().contains(error), qPrintable(e.errorText()));
    // A broken expression prints nothing rather than a guess.
    QVERIFY(e.evaluate(context).isNull());
}

TABEL_TEST(ReportExpressionTest)

#include "test_report_expression.moc"
