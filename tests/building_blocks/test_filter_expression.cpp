/*
 * Checks the filter language that datasets apply to their rows: parsing text into a
 * FilterExpression, then matching it against one row at a time through a field lookup callback.
 * lookupIn turns a QVariantMap into that callback, with field names looked up case-insensitively
 * and missing fields returned as an invalid QVariant. nullInt and nullText build typed null
 * values, so rows can hold nulls of a known type. The tables cover wildcard LIKE, numeric and text
 * comparison, null handling, precedence, blank or empty text that matches every row, and broken
 * text that reports a 1-based fault position and matches nothing. Each check is repeated on a
 * copy, since parsed filters are kept by value.
 */
#include "core/filter_expression.h"

#include "support/test_main.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using core::FilterExpression;

namespace {

// Field names are looked up case-insensitively, as a dataset does; a missing
// field comes back invalid.
FilterExpression::FieldLookup lookupIn(const QVariantMap &row)
{
    // The map is captured by value, so the callback stays usable after the argument is gone; the
    // first key equal to the name in any case wins.
    return [row](const QString &name) -> QVariant {
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        }
        // A default QVariant is invalid, which is how an unknown field differs from a null one.
        return {};
    };
}

QVariant nullInt()
{
    // A valid QVariant of type int with no value set, so isNull() is true; the filter must treat
    // it as null rather than as 0.
    return QVariant(QMetaType::fromType<int>());
}

QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace

class FilterExpressionTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesRows_data();
    void matchesRows();
    void emptyTextMatchesEveryRow_data();
    void emptyTextMatchesEveryRow();
    void invalidTextMatchesNothing_data();
    void invalidTextMatchesNothing();
};

void FilterExpressionTest::matchesRows_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<bool>("expected");

    // The worker search: names beginning with the typed text, in any case.
    QTest::newRow("fio prefix") << u"fio like 'Ив%'"_s << QVariantMap{{"fio", u"Иванов И.И."_s}}
                                << true;
    QTest::newRow("fio prefix other name")
        << u"fio like 'Ив%'"_s << QVariantMap{{"fio", u"Сидоров"_s}} << false;
    // LIKE with a trailing % anchors at the start: the text inside the value does not count.
    QTest::newRow("fio prefix in middle only")
        << u"fio like 'Ив%'"_s << QVariantMap{{"fio", u"Петров Иван"_s}} << false;
    QTest::newRow("fio lower pattern")
        << u"fio like 'ив%'"_s << QVariantMap{{"fio", u"Иванов"_s}} << true;
    // LIKE ignores case in both the pattern and the value, here for Cyrillic letters.
    QTest::newRow("fio upper value")
        << u"fio like 'ив%'"_s << QVariantMap{{"fio", u"ИВАНОВ"_s}} << true;
    // ё and Ё fold like any other letter pair.
    QTest::newRow("fio yo") << u"fio like 'ё%'"_s << QVariantMap{{"fio", u"Ёлкин"_s}} << true;
    // Trailing blanks of a fixed-width value are dropped before matching, so a pattern ending in
    // ов still matches.
    QTest::newRow("fio padded char(n)")
        << u"fio like '%ов'"_s << QVariantMap{{"fio", u"Иванов      "_s}} << true;

    // The operation search: the mark anywhere.
    QTest::newRow("marka contains")
        << u"marka like '%12%'"_s << QVariantMap{{"marka", u"АБ-123"_s}} << true;
    QTest::newRow("marka is the text")
        << u"marka like '%12%'"_s << QVariantMap{{"marka", u"12"_s}} << true;
    // The literal 12 in the pattern must appear unbroken; 1-2 does not match.
    QTest::newRow("marka split") << u"marka like '%12%'"_s << QVariantMap{{"marka", u"1-2"_s}}
                                 << false;
    QTest::newRow("underscore one char")
        << u"marka like 'А_1'"_s << QVariantMap{{"marka", u"АБ1"_s}} << true;
    QTest::newRow("underscore not two chars")
        << u"marka like 'А_1'"_s << QVariantMap{{"marka", u"АБВ1"_s}} << false;
    // After the first % takes x and ab matches, the value left is yababc; the final abc must sit
    // at the very end, so the match has to give up earlier places for ab before it succeeds.
    QTest::newRow("percent then literal backtracks")
        << u"marka like '%ab%abc'"_s << QVariantMap{{"marka", u"xabyababc"_s}} << true;
    // Without wildcards, LIKE is equality of the whole value, ignoring case.
    QTest::newRow("like without wildcards is equality")
        << u"vid like 'покраска'"_s << QVariantMap{{"vid", u"Покраска"_s}} << true;
    QTest::newRow("like without wildcards is not prefix")
        << u"vid like 'покраска'"_s << QVariantMap{{"vid", u"Покраска 2"_s}} << false;
    // LIKE compares text: the value 1.5000 matches '1.5%' as characters, not as a number.
    QTest::newRow("like on numeric text")
        << u"kol_vo like '1.5%'"_s << QVariantMap{{"kol_vo", u"1.5000"_s}} << true;
    QTest::newRow("percent matches empty")
        << u"fio like '%'"_s << QVariantMap{{"fio", QString(u""_s)}} << true;

    // Product kind and nomenclature groups.
    QTest::newRow("naimen int") << u"naimen=0"_s << QVariantMap{{"naimen", 0}} << true;
    QTest::newRow("naimen other") << u"naimen=0"_s << QVariantMap{{"naimen", 1}} << false;
    // A short, an int and a bool false all compare equal to the number literal, as does the text
    // 0.
    QTest::newRow("naimen short") << u"naimen=1"_s
                                  << QVariantMap{{"naimen", QVariant::fromValue<short>(1)}} << true;
    QTest::newRow("bool as char") << u"b_excluded=0"_s << QVariantMap{{"b_excluded", u"0"_s}}
                                  << true;
    QTest::newRow("bool as char set")
        << u"b_excluded=0"_s << QVariantMap{{"b_excluded", u"1"_s}} << false;
    QTest::newRow("bool value") << u"b_excluded=0"_s << QVariantMap{{"b_excluded", false}} << true;
    QTest::newRow("level and in use")
        << u"id_level=2 and b_excluded=0"_s << QVariantMap{{"id_level", 2}, {"b_excluded", u"0"_s}}
        << true;
    QTest::newRow("level and excluded")
        << u"id_level=2 and b_excluded=0"_s << QVariantMap{{"id_level", 2}, {"b_excluded", u"1"_s}}
        << false;
    QTest::newRow("other level and in use")
        << u"id_level=2 and b_excluded=0"_s << QVariantMap{{"id_level", 1}, {"b_excluded", u"0"_s}}
        << false;

    // Prices of one operation; operation kinds of painting.
    QTest::newRow("o_id longlong") << u"o_id=15"_s << QVariantMap{{"o_id", qlonglong(15)}} << true;
    QTest::newRow("o_id double") << u"o_id=15"_s << QVariantMap{{"o_id", 15.0}} << true;
    QTest::newRow("o_id text") << u"o_id=15"_s << QVariantMap{{"o_id", u"15"_s}} << true;
    QTest::newRow("o_id other") << u"o_id=15"_s << QVariantMap{{"o_id", 151}} << false;
    QTest::newRow("quoted literal vs number")
        << u"o_id='15'"_s << QVariantMap{{"o_id", 15}} << true;
    QTest::newRow("v_id 2") << u"v_id=2 or v_id=3"_s << QVariantMap{{"v_id", 2}} << true;
    QTest::newRow("v_id 3") << u"v_id=2 or v_id=3"_s << QVariantMap{{"v_id", 3}} << true;
    QTest::newRow("v_id 4") << u"v_id=2 or v_id=3"_s << QVariantMap{{"v_id", 4}} << false;

    // The shift datasets' stored filter.
    QTest::newRow("i_id text equal")
        << u"i_id<>7777"_s << QVariantMap{{"i_id", u"7777"_s}} << false;
    QTest::newRow("i_id int equal") << u"i_id<>7777"_s << QVariantMap{{"i_id", 7777}} << false;
    QTest::newRow("i_id differs") << u"i_id<>7777"_s << QVariantMap{{"i_id", 7778}} << true;
    QTest::newRow("bang equals") << u"i_id != 7777"_s << QVariantMap{{"i_id", 1}} << true;

    // Numbers compare as numbers, whatever form the field has.
    QTest::newRow("numeric text 2.000")
        << u"kol_vo=2"_s << QVariantMap{{"kol_vo", u"2.000"_s}} << true;
    QTest::newRow("numeric text 1.5000")
        << u"kol_vo=1.5"_s << QVariantMap{{"kol_vo", u"1.5000"_s}} << true;
    QTest::newRow("numeric text greater")
        << u"kol_vo>1.25"_s << QVariantMap{{"kol_vo", u"1.5000"_s}} << true;
    // As text 9 sorts after 10; compared as numbers, 9 < 10 holds.
    QTest::newRow("9 < 10 not as text") << u"id<10"_s << QVariantMap{{"id", u"9"_s}} << true;
    QTest::newRow("10 > 9 not as text") << u"id>9"_s << QVariantMap{{"id", u"10"_s}} << true;
    QTest::newRow("le boundary") << u"price<=2.5"_s << QVariantMap{{"price", 2.5}} << true;
    QTest::newRow("ge just below") << u"price>=2.5"_s << QVariantMap{{"price", 2.4999}} << false;
    QTest::newRow("negative literal") << u"delta=-1"_s << QVariantMap{{"delta", -1}} << true;
    // A literal may stand on the left; 10 > id is read as id < 10, so id 9 passes.
    QTest::newRow("literal on left") << u"0=naimen"_s << QVariantMap{{"naimen", 0}} << true;
    QTest::newRow("literal on left mirrored") << u"10 > id"_s << QVariantMap{{"id", 9}} << true;
    QTest::newRow("literal on left mirrored false")
        << u"10 < id"_s << QVariantMap{{"id", 9}} << false;
    // 12А is not a number, so it is unequal to 12: = is false and <> is true, rather than both
    // false as with null.
    QTest::newRow("number vs plain text")
        << u"marka=12"_s << QVariantMap{{"marka", u"12А"_s}} << false;
    QTest::newRow("number vs plain text differs")
        << u"marka<>12"_s << QVariantMap{{"marka", u"12А"_s}} << true;

    // Text: = is exact, blank padding of char(n) aside.
    QTest::newRow("text equal") << u"s_caption='Краска'"_s
                                << QVariantMap{{"s_caption", u"Краска"_s}} << true;
    // = on text is case-sensitive, unlike LIKE.
    QTest::newRow("text equal is case-sensitive")
        << u"s_caption='Краска'"_s << QVariantMap{{"s_caption", u"краска"_s}} << false;
    // Trailing blanks are ignored; a leading blank is not.
    QTest::newRow("text padded char(n)")
        << u"s_code='А1'"_s << QVariantMap{{"s_code", u"А1   "_s}} << true;
    QTest::newRow("text leading blank counts")
        << u"s_code='А1'"_s << QVariantMap{{"s_code", u" А1"_s}} << false;
    QTest::newRow("quoted digits stay text")
        << u"s_code='007'"_s << QVariantMap{{"s_code", u"7"_s}} << false;
    QTest::newRow("text order") << u"s_code<'Б'"_s << QVariantMap{{"s_code", u"А"_s}} << true;
    // Inside a quoted literal, two quotes stand for one.
    QTest::newRow("escaped quote equal")
        << u"fio='О''Брайен'"_s << QVariantMap{{"fio", u"О'Брайен"_s}} << true;
    QTest::newRow("escaped quote like")
        << u"fio like 'о''б%'"_s << QVariantMap{{"fio", u"О'Брайен"_s}} << true;
    QTest::newRow("empty text literal")
        << u"fio=''"_s << QVariantMap{{"fio", QString(u""_s)}} << true;
    // Words inside quotes are literal text, not keywords.
    QTest::newRow("keywords inside quotes")
        << u"vid='a or b'"_s << QVariantMap{{"vid", u"a or b"_s}} << true;

    // Null and unknown fields never satisfy a comparison, negated or not.
    QTest::newRow("null equal") << u"naimen=0"_s << QVariantMap{{"naimen", nullInt()}} << false;
    QTest::newRow("null differs") << u"i_id<>7777"_s << QVariantMap{{"i_id", nullInt()}} << false;
    QTest::newRow("null not") << u"not naimen=0"_s << QVariantMap{{"naimen", nullInt()}} << false;
    QTest::newRow("null like") << u"fio like '%'"_s << QVariantMap{{"fio", nullText()}} << false;
    QTest::newRow("null not like")
        << u"fio not like 'Ив%'"_s << QVariantMap{{"fio", nullText()}} << false;
    QTest::newRow("unknown field") << u"nosuch=1"_s << QVariantMap{{"o_id", 1}} << false;
    QTest::newRow("unknown field negated")
        << u"not (nosuch=1)"_s << QVariantMap{{"o_id", 1}} << false;
    // The unknown part still lets or succeed through its other side.
    QTest::newRow("unknown field or true")
        << u"nosuch=1 or o_id=15"_s << QVariantMap{{"o_id", 15}} << true;
    // With o_id 1, o_id=15 is false, so the and is false whatever nosuch gives, and not turns that
    // into true.
    QTest::newRow("unknown field and false")
        << u"not (nosuch=1 and o_id=15)"_s << QVariantMap{{"o_id", 1}} << true;

    // and binds tighter than or; parentheses and not.
    const QString abc = u"a=1 or b=2 and c=3"_s;
    QTest::newRow("prec a only") << abc << QVariantMap{{"a", 1}, {"b", 0}, {"c", 0}} << true;
    // Read as a=1 or (b=2 and c=3): c is 0, so the row fails.
    QTest::newRow("prec b only") << abc << QVariantMap{{"a", 0}, {"b", 2}, {"c", 0}} << false;
    QTest::newRow("prec b and c") << abc << QVariantMap{{"a", 0}, {"b", 2}, {"c", 3}} << true;
    QTest::newRow("prec and first")
        << u"a=1 and b=2 or c=3"_s << QVariantMap{{"a", 0}, {"b", 0}, {"c", 3}} << true;
    // Parentheses move the grouping: (true or false) and false is false.
    QTest::newRow("parentheses") << u"(a=1 or b=2) and c=3"_s
                                 << QVariantMap{{"a", 1}, {"b", 0}, {"c", 0}} << false;
    QTest::newRow("nested parentheses")
        << u"((a=1) or (b=2 and (c=3)))"_s << QVariantMap{{"a", 0}, {"b", 2}, {"c", 3}} << true;
    QTest::newRow("not") << u"not a=1"_s << QVariantMap{{"a", 2}} << true;
    QTest::newRow("not group") << u"not (a=1 or b=2)"_s << QVariantMap{{"a", 0}, {"b", 0}} << true;
    QTest::newRow("not group false")
        << u"not (a=1 or b=2)"_s << QVariantMap{{"a", 1}, {"b", 0}} << false;
    // not applies to the comparison next to it only: (not a=1) and b=2, with a 0 and b 2, is true.
    QTest::newRow("not binds tighter than and")
        << u"not a=1 and b=2"_s << QVariantMap{{"a", 0}, {"b", 2}} << true;
    QTest::newRow("not not") << u"not not a=1"_s << QVariantMap{{"a", 1}} << true;
    QTest::newRow("not like") << u"fio not like 'Ив%'"_s << QVariantMap{{"fio", u"Петров"_s}}
                              << true;
    QTest::newRow("not like hit") << u"fio not like 'Ив%'"_s << QVariantMap{{"fio", u"Иванов"_s}}
                                  << false;

    // Keywords and names in any case, blanks anywhere.
    QTest::newRow("upper keywords") << u"V_ID=2 OR v_id=3"_s << QVariantMap{{"v_id", 3}} << true;
    QTest::newRow("mixed keywords")
        << u"Not a=1 AnD Fio LiKe 'ив%'"_s << QVariantMap{{"a", 2}, {"fio", u"Иванов"_s}} << true;
    // Blanks and tabs may stand around any token.
    QTest::newRow("blanks") << u"  ( v_id =  2 )\t"_s << QVariantMap{{"v_id", 2}} << true;
}

void FilterExpressionTest::matchesRows()
{
    QFETCH(QString, expression);
    QFETCH(QVariantMap, row);
    QFETCH(bool, expected);

    const FilterExpression filter = FilterExpression::parse(expression);
    // On failure the parse error text is printed with the test message.
    QVERIFY2(filter.isValid(), qPrintable(filter.errorText()));
    QCOMPARE(filter.matches(lookupIn(row)), expected);

    // The datasets keep the parsed filter by value.
    const FilterExpression copy = filter;
    QCOMPARE(copy.matches(lookupIn(row)), expected);
}

void FilterExpressionTest::emptyTextMatchesEveryRow_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << u"   "_s;
    QTest::newRow("tab and newline") << u"\t\n"_s;
}

void FilterExpressionTest::emptyTextMatchesEveryRow()
{
    QFETCH(QString, expression);
    const FilterExpression filter = FilterExpression::parse(expression);
    QVERIFY(filter.isValid());
    QVERIFY(filter.errorText().isEmpty());
    // An empty filter needs no fields: every lookup returns invalid here and it still matches, as
    // does a default-constructed filter.
    QVERIFY(filter.matches([](const QString &) { return QVariant(); }));
    QVERIFY(FilterExpression().matches([](const QString &) { return QVariant(); }));
}

void FilterExpressionTest::invalidTextMatchesNothing_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("position"); // 1-based, of the first fault
    // The search builds "fio like '" + text + "%'": a typed quote breaks it.
    QTest::newRow("typed quote") << u"fio like 'О'Брайен%'"_s << 13;
    // An unclosed quote is reported at its opening quote, position 10.
    QTest::newRow("unclosed quote") << u"fio like 'Ив%"_s << 10;
    // A fault at the end of the text is reported one past the last character: 5 characters give
    // position 6.
    QTest::newRow("no literal") << u"v_id="_s << 6;
    QTest::newRow("no field") << u"=2"_s << 1;
    QTest::newRow("no operator") << u"v_id 2"_s << 6;
    QTest::newRow("bare field") << u"v_id"_s << 5;
    // The second = (position 6) is the fault; == is not an operator.
    QTest::newRow("double equals") << u"v_id==2"_s << 6;
    QTest::newRow("unclosed parenthesis") << u"(v_id=2"_s << 8;
    QTest::newRow("extra parenthesis") << u"v_id=2)"_s << 7;
    QTest::newRow("empty parentheses") << u"()"_s << 2;
    QTest::newRow("dangling or") << u"v_id=2 or"_s << 10;
    QTest::newRow("leading and") << u"and v_id=2"_s << 1;
    QTest::newRow("and or") << u"v_id=2 and or v_id=3"_s << 12;
    QTest::newRow("missing joiner") << u"v_id=2 v_id=3"_s << 8;
    // Comparisons that need exactly one field are reported at the start of the comparison,
    // position 1.
    QTest::newRow("field vs field") << u"v_id=o_id"_s << 1;
    QTest::newRow("literal vs literal") << u"1=1"_s << 1;
    QTest::newRow("like on literal") << u"'Ив%' like fio"_s << 1;
    QTest::newRow("like without pattern") << u"fio like"_s << 9;
    // not after a field is allowed only before like, so the fault is the = at position 10.
    QTest::newRow("not before comparison sign") << u"v_id not = 2"_s << 10;
    QTest::newRow("lone not") << u"not"_s << 4;
    QTest::newRow("unknown sign") << u"v_id=2 # 3"_s << 8;
    // A lone ! is not an operator; only != is.
    QTest::newRow("lone bang") << u"v_id ! 2"_s << 6;
    // The whole literal 1.2.3 is reported at its first digit, position 8.
    QTest::newRow("two points") << u"kol_vo=1.2.3"_s << 8;
    // A minus must be followed by digits.
    QTest::newRow("minus without number") << u"v_id=-"_s << 6;
    // A keyword cannot be used as a field name.
    QTest::newRow("keyword as field") << u"or=2"_s << 1;
}

void FilterExpressionTest::invalidTextMatchesNothing()
{
    QFETCH(QString, expression);
    QFETCH(int, position);
    const FilterExpression filter = FilterExpression::parse(expression);
    QVERIFY(!filter.isValid());
    const QString text = filter.errorText();
    // Every error text starts with the same fixed prefix and ends with the position in
    // parentheses.
    QVERIFY2(text.startsWith(u"Ошибка в выражении фильтра: "_s), qPrintable(text));
    QVERIFY2(text.endsWith(u"(позиция %1)"_s.arg(position)), qPrintable(text));

    // Whatever a row holds, a broken filter shows no rows.
    const auto anything = [](const QString &name) -> QVariant {
        return name.compare(u"fio"_s, Qt::CaseInsensitive) == 0 ? QVariant(u"О'Брайен"_s)
                                                                : QVariant(2);
    };
    QVERIFY(!filter.matches(anything));
    // A copy of a broken filter stays broken.
    QVERIFY(!FilterExpression(filter).matches(anything));
}

TABEL_TEST(FilterExpressionTest)

#include "test_filter_expression.moc"
