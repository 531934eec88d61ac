// The report expression language on a table of cases: the report layouts'
// own expressions verbatim, empty fields, division by zero, text.
#include "platform/report_expression.h"

#include "support/test_main.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using platform::ReportExpression;
using platform::ReportValue;

namespace {

// A null QVariant that still carries the int type, the way the driver hands over an empty integer
// column.
QVariant nullInt()
{
    return QVariant(QMetaType::fromType<int>());
}

// A typed null for text columns, matching an empty character field.
QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

// One row of fields (as the driver hands them over) and the totals of the
// expression's sums, in order.
class MapContext : public ReportExpression::Context
{
public:
    // QVariantMap iterates its keys in sorted order, so the column numbers follow that order
    // rather than the order the row was written in. Names are lowercased here and again in
    // column(), so lookups ignore case.
    MapContext(const QVariantMap &row, const QList<double> &sums) : m_sums(sums)
    {
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            m_names << it.key().toLower();
            m_values << it.value();
        }
    }

    // Gives -1 for a name that is not in the row; resolve() turns that into the "field not found"
    // error.
    int column(const QString &name) const { return int(m_names.indexOf(name.toLower())); }
    // An out-of-range column yields an invalid QVariant rather than failing.
    QVariant field(int column) const override { return m_values.value(column); }
    // The totals are given directly: a sum's value in evaluate() comes from this list by its order
    // in the expression, not from the row. A missing index gives 0.
    double aggregate(int index) const override { return m_sums.value(index); }

private:
    QStringList m_names;
    QVariantList m_values;
    QList<double> m_sums;
};

// Builds "sd1+sd2+...+sd31", the long day-total expression.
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
    void sumArguments();
    void rejects_data();
    void rejects();
};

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

    // The result 100.500 is the supplied total of 100.5 formatted with three decimals. The row's
    // summa plays no part, because sum() reads only the aggregate.
    QTest::newRow("sum over 1.2") << u"sum(summa/1.2)"_s << QVariantMap{{"summa", u"0"_s}}
                                  << QList<double>{100.5} << u"#0.000"_s << u"100.500"_s;
    // The group total plus the worker's amounts of the group's rows.
    const QString total = u"(sum(summa) + t_Report.f_sum7+ t_Report.f_sum8)/1.2"_s;
    // Worked through: (100.5 + 10.25 + 0) / 1.2 = 110.75 / 1.2 = 92.2917, which prints as 92.292.
    // The text fields are read as numbers.
    QTest::newRow("group total over 1.2")
        << total << QVariantMap{{"summa", 1}, {"f_sum7", u"10.25"_s}, {"f_sum8", u"0.00"_s}}
        << QList<double>{100.5} << u"#0.000"_s << u"92.292"_s;
    // The null f_sum8 counts as 0, so the result is (0 + 12 + 0) / 1.2 = 10.000.
    QTest::newRow("group total with null amount")
        << total << QVariantMap{{"summa", 1}, {"f_sum7", u"12.00"_s}, {"f_sum8", nullText()}}
        << QList<double>{0} << u"#0.000"_s << u"10.000"_s;

    const QString rate = u"sum(summa)/sum(sum_time)"_s;
    const QVariantMap piecework{{"summa", 1}, {"sum_time", 1}};
    // The two sums take the totals in order: 100 / 8 = 12.50.
    QTest::newRow("rate per hour")
        << rate << piecework << QList<double>{100, 8} << u"#0.00"_s << u"12.50"_s;
    // Division by a zero total gives 0 instead of infinity or an error.
    QTest::newRow("rate without hours")
        << rate << piecework << QList<double>{100, 0} << u"#0.00"_s << u"0.00"_s;
    QTest::newRow("rate over 1.2 without hours")
        << u"sum(summa)/sum(sum_time)/1.2"_s << piecework << QList<double>{55.5, 0} << u"#0.00"_s
        << u"0.00"_s;

    QVariantMap days;
    for (int d = 1; d <= 31; ++d)
        days.insert(u"sd%1"_s.arg(d), d % 7 == 0 ? QVariant(qlonglong(8)) : nullInt());
    // Only days 7, 14, 21 and 28 hold 8, so 4 × 8 = 32. Every other day is a null that adds 0.
    QTest::newRow("31 days, empty ones count 0")
        << sd31() << days << QList<double>{} << QString() << u"32"_s;
    // Every day is reset to null, so the same expression must add up to 0.
    for (auto it = days.begin(); it != days.end(); ++it)
        it.value() = nullInt();
    QTest::newRow("31 empty days") << sd31() << days << QList<double>{} << QString() << u"0"_s;

    // A field alone prints as it comes; empty stays empty under any mask.
    QTest::newRow("null field alone") << u"f_sum7"_s << QVariantMap{{"f_sum7", nullText()}}
                                      << QList<double>{} << u"#0.00"_s << QString();
    // The same null inside arithmetic counts as 0, so the mask prints 0.00.
    QTest::newRow("null field in arithmetic")
        << u"f_sum7_all/1.2"_s << QVariantMap{{"f_sum7_all", nullText()}} << QList<double>{}
        << u"#0.00"_s << u"0.00"_s;
    QTest::newRow("numeric text under mask") << u"summa"_s << QVariantMap{{"summa", u"1234.5"_s}}
                                             << QList<double>{} << u"#0.00"_s << u"1234.50"_s;
    QTest::newRow("numeric text without mask") << u"kolvo"_s << QVariantMap{{"kolvo", u"12.50"_s}}
                                               << QList<double>{} << QString() << u"12.50"_s;
    // The "#0" mask rounds 1234.56 to 1235.
    QTest::newRow("whole mask") << u"mass"_s << QVariantMap{{"mass", u"1234.56"_s}}
                                << QList<double>{} << u"#0"_s << u"1235"_s;
    // Trailing blanks of fixed-width text are trimmed on output.
    QTest::newRow("padded text") << u"fio"_s << QVariantMap{{"fio", u"Иванов   "_s}}
                                 << QList<double>{} << QString() << u"Иванов"_s;
    QTest::newRow("text under a mask stays text") << u"fio"_s << QVariantMap{{"fio", u"Иванов"_s}}
                                                  << QList<double>{} << u"#0.00"_s << u"Иванов"_s;

    // Names: any letter case, with or without a dataset prefix.
    QTest::newRow("prefix and case")
        << u"T_REPORT.Summa + w_Report.SUMMA"_s << QVariantMap{{"summa", u"1.25"_s}}
        << QList<double>{} << QString() << u"2.5"_s;
    // The two sums are counted in order, so aggregateCount is 2 and the result is 1.5 + 2 = 3.5.
    QTest::newRow("sum in any case") << u"SUM(summa) + Sum(SUM_TIME)"_s << piecework
                                     << QList<double>{1.5, 2} << QString() << u"3.5"_s;

    // fio loses its padding, and STR prints the numeric text "7.00" as 7.
    QTest::newRow("text joined") << u"fio + ' (' + STR(kolvo) + ')'"_s
                                 << QVariantMap{{"fio", u"Иванов  "_s}, {"kolvo", u"7.00"_s}}
                                 << QList<double>{} << QString() << u"Иванов (7)"_s;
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
    // Each IF that holds adds its own power of two: 1 + 2 + 16 = 19. Here <> and != both mean "not
    // equal".
    QTest::newRow("comparisons")
        << u"IF(1<>2,1,0)+IF(2<=2,2,0)+IF(3>=4,4,0)+IF(1<0,8,0)+IF(1>0,16,0)+IF(1!=1,32,0)"_s
        << QVariantMap{} << QList<double>{} << QString() << u"19"_s;
    // Tracing the row: naimen=0 is true and not color=1 is true, so the whole condition is true
    // whatever "or 0" adds.
    QTest::newRow("and or not") << u"IF(naimen=0 and not color=1 or 0,'y','n')"_s
                                << QVariantMap{{"naimen", 0}, {"color", 2}} << QList<double>{}
                                << QString() << u"y"_s;
    // The expected value needs left-to-right division and a unary minus after an operator: 1 + 6 −
    // (12/4)/3 + 3 × −2 = 1 + 6 − 1 − 6 = 0.
    QTest::newRow("precedence") << u"1+2*3-12/4/3+(1+2)*-2"_s << QVariantMap{} << QList<double>{}
                                << QString() << u"0"_s;
    QTest::newRow("division by zero") << u"5/(kolvo-kolvo)"_s << QVariantMap{{"kolvo", u"3"_s}}
                                      << QList<double>{} << u"#0.00"_s << u"0.00"_s;
    // −0.001 rounds to zero and must print as 0.00, not −0.00.
    QTest::newRow("no negative zero")
        << u"0.001-0.002"_s << QVariantMap{} << QList<double>{} << u"#0.00"_s << u"0.00"_s;
    QTest::newRow("negative amount") << u"-summa"_s << QVariantMap{{"summa", u"2.5"_s}}
                                     << QList<double>{} << u"#0.00"_s << u"-2.50"_s;
}

// One run per data row: parse, bind the field names to MapContext columns, check that there is one
// supplied total per sum, then format the result with the row's mask.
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
    // resolve() takes a callback from name to column; a name the callback cannot find (it returns
    // -1) fails here with errorText set.
    QVERIFY2(e.resolve([&context](const QString &name) { return context.column(name); }),
             qPrintable(e.errorText()));
    QCOMPARE(e.aggregateCount(), sums.size());
    QCOMPARE(e.evaluate(context).format(mask), expected);
}

// The engine adds each sum's argument row by row; these are the numbers it adds.
void ReportExpressionTest::sumArguments()
{
    ReportExpression e = ReportExpression::parse(u"sum(summa/1.2) + sum( kolvo ) - sum(f_sum7)"_s);
    const MapContext context(
        QVariantMap{{"summa", u"12.30"_s}, {"kolvo", qlonglong(4)}, {"f_sum7", nullText()}}, {});
    QVERIFY(e.resolve([&context](const QString &name) { return context.column(name); }));
    QCOMPARE(e.aggregateCount(), 3);
    QCOMPARE(e.aggregateArgumentText(0), u"summa/1.2"_s);
    QCOMPARE(e.aggregateArgumentText(1), u"kolvo"_s);
    // aggregateArgument evaluates the inner expression on one row: "12.30" / 1.2. The null f_sum7
    // gives 0.0.
    QCOMPARE(e.aggregateArgument(0, context), 12.3 / 1.2);
    QCOMPARE(e.aggregateArgument(1, context), 4.0);
    QCOMPARE(e.aggregateArgument(2, context), 0.0);
}

void ReportExpressionTest::rejects_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << u"  "_s << u"Пустое выражение"_s;
    // The positions in these messages count from 1. For example, the ")" in the IF case is the
    // 16th character, and "kolvo" starts at the 7th.
    QTest::newRow("unclosed call") << u"sum(summa"_s << u"Ожидалось «)», а стоит конец"_s;
    QTest::newRow("unclosed text") << u"'abc"_s << u"Строка не закрыта кавычкой (позиция 1)"_s;
    QTest::newRow("unknown function") << u"round(summa)"_s << u"Неизвестная функция «round»"_s;
    QTest::newRow("IF with two arguments")
        << u"IF(naimen=0,'a')"_s << u"Ожидалось «,», а стоит «)» (позиция 16)"_s;
    // A sum nested inside another sum is refused.
    QTest::newRow("sum in sum") << u"sum(sum(summa))"_s << u"sum внутри sum"_s;
    QTest::newRow("two operands") << u"summa kolvo"_s << u"Лишнее «kolvo» (позиция 7)"_s;
    QTest::newRow("stray sign") << u"summa # 2"_s << u"Непонятный знак «#» (позиция 7)"_s;
    QTest::newRow("cut short") << u"summa+"_s << u"Выражение оборвано"_s;
    // This error comes only from resolve(), because parse() does not know the fields.
    QTest::newRow("unknown field")
        << u"summa + f_sum9"_s << u"Поле «f_sum9» не найдено в наборе данных"_s;
    QTest::newRow("prefix only") << u"t_Report."_s << u"Нет имени поля"_s;
}

void ReportExpressionTest::rejects()
{
    QFETCH(QString, expression);
    QFETCH(QString, error);

    const MapContext context(QVariantMap{{"summa", 1}, {"kolvo", 2}, {"naimen", 0}}, {});
    ReportExpression e = ReportExpression::parse(expression);
    // resolve() runs only when parsing succeeded, so each case fails at exactly one of the two
    // stages.
    if (e.isValid())
        e.resolve([&context](const QString &name) { return context.column(name); });
    QVERIFY(!e.isValid());
    // The check uses contains(), so the full message may carry more text than the expected part.
    QVERIFY2(e.errorText().contains(error), qPrintable(e.errorText()));
    // A broken expression prints nothing rather than a guess.
    QVERIFY(e.evaluate(context).isNull());
}

TABEL_TEST(ReportExpressionTest)

#include "test_report_expression.moc"
