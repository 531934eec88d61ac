/*
 * Turns report expression text into a flat tree of nodes and evaluates it against a row.
 * tokenize() cuts the whole text into tokens first, Parser builds Node entries into a shared
 * vector by recursive descent, and each sum() node's index is also listed in m_aggregates so the
 * caller can add the argument up over rows with aggregateArgument() and hand the totals back
 * through the Context. resolve() must run before evaluate() so that field nodes carry column
 * numbers. ReportValue carries null, number, bool or text, and its field-text rules decide when
 * text takes part in arithmetic and comparison.
 */
#include "report/report_expression.h"

#include "core/number_format.h"

#include <QDate>
#include <QDateTime>

#include <utility>

namespace report {

namespace {

// char(n) columns come back blank-padded.
QString withoutTrailingBlanks(const QString &s)
{
    // Only spaces are stripped, not tabs. When nothing is stripped the same string is returned
    // rather than a copy of it: "ab  " gives "ab", "ab" gives "ab".
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return end == s.size() ? s : s.left(end);
}

// A plain decimal only ("12", "-3.50", ".5"): a text column's "inf", "nan"
// or exponent is not a number.
bool decimalText(const QString &text, core::Decimal *out)
{
    // Characters are checked first, so "1e5" or "nan" is refused before Decimal::parse sees it; a
    // mix such as "1-2" passes this check and is left to Decimal::parse to accept or refuse.
    const QString t = text.trimmed();
    for (const QChar ch : t) {
        if (!(ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('-') ||
              ch == QLatin1Char('+')))
            return false;
    }
    // *out is written only on success and is left untouched otherwise.
    const std::optional<core::Decimal> d = core::Decimal::parse(t);
    if (d)
        *out = *d;
    return d.has_value();
}

// Significant digits of a number's text, up to its exponent.
int significantDigits(const QString &text)
{
    // Leading zeros are skipped but later zeros count, and any non-digit is ignored: "-0.00120"
    // gives 3 (1, 2, 0), "1.5e300" gives 2.
    int count = 0;
    bool leading = true;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('e') || ch == QLatin1Char('E'))
            break;
        if (!ch.isDigit())
            continue;
        if (leading && ch == QLatin1Char('0'))
            continue;
        leading = false;
        ++count;
    }
    return count;
}

bool isIntegerType(int id)
{
    return core::isNumericType(id) && id != QMetaType::Double && id != QMetaType::Float;
}

} // namespace

ReportValue ReportValue::ofNumber(const core::Decimal &n)
{
    ReportValue v;
    v.type = Type::Number;
    v.number = n;
    return v;
}

ReportValue ReportValue::ofText(const QString &s)
{
    ReportValue v;
    v.type = Type::Text;
    v.text = s;
    return v;
}

ReportValue ReportValue::ofBool(bool b)
{
    ReportValue v;
    v.type = Type::Bool;
    // True and false are kept as 1 and 0 in number, so arithmetic and comparison treat a bool as
    // that number.
    v.number = core::Decimal::fromInt(b ? 1 : 0);
    return v;
}

ReportValue ReportValue::ofField(const QVariant &value, bool numberColumn)
{
    // An invalid or SQL-null variant becomes a Null value, which counts as 0 in arithmetic and
    // prints as empty text.
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.metaType().id();
    if (isIntegerType(id))
        return ofNumber(core::Decimal::fromInt(value.toLongLong()));
    if (core::isNumericType(id))
        return ofNumber(core::Decimal::fromDouble(value.toDouble()));
    if (id == QMetaType::Bool)
        return ofBool(value.toBool());
    if (numberColumn && id == QMetaType::QString) {
        const QString text = value.toString();
        if (significantDigits(text) > 15) {
            bool ok = false;
            const double d = text.toDouble(&ok);
            if (ok)
                return ofNumber(core::Decimal::fromDouble(d));
        }
        if (const std::optional<core::Decimal> d = core::Decimal::parse(text))
            return ofNumber(*d);
    }
    ReportValue v;
    v.type = Type::Text;
    // fromField marks text that may be blank-padded and that may count as a number (see numeric()
    // and toText()).
    v.fromField = true;
    if (id == QMetaType::QDate)
        v.text = value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    else if (id == QMetaType::QDateTime)
        v.text = value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    else
        v.text = value.toString();
    return v;
}

// Null counts as 0. Number and Bool give their stored number. Text from a literal is never
// numeric; text from a field is numeric when blank or a plain decimal, so a field holding "12"
// adds as 12 but the literal '12' does not.
bool ReportValue::numeric(core::Decimal *out) const
{
    switch (type) {
        case Type::Null:
            *out = core::Decimal();
            return true;
        case Type::Number:
        case Type::Bool:
            *out = number;
            return true;
        case Type::Text:
            if (!fromField)
                return false;
            // An empty field counts as 0, as a null one does.
            if (text.trimmed().isEmpty()) {
                *out = core::Decimal();
                return true;
            }
            return decimalText(text, out);
    }
    return false;
}

core::Decimal ReportValue::toNumber() const
{
    core::Decimal n;
    // Anything that is not numeric becomes 0 here, so 'abc' - 1 gives -1.
    return numeric(&n) ? n : core::Decimal();
}

bool ReportValue::truth() const
{
    // Only literal text is judged by emptiness. Field text is judged by its number, so a field
    // holding "abc" or "0.00" is false, as is Null.
    if (type == Type::Text && !fromField)
        return !text.isEmpty();
    return !toNumber().isZero();
}

QString ReportValue::toText() const
{
    switch (type) {
        case Type::Null:
            return {};
        case Type::Number:
            return number.toString();
        case Type::Bool:
            // A bool prints as "0" or "1", never as words.
            return number.isZero() ? QStringLiteral("0") : QStringLiteral("1");
        case Type::Text:
            // Only a field's text is padded; a literal ' ' is meant.
            return fromField ? withoutTrailingBlanks(text) : text;
    }
    return {};
}

QString ReportValue::format(const QString &mask) const
{
    // Null prints empty even when a mask is given, but a blank text field is numeric and so is
    // formatted as zero under a mask.
    if (isNull())
        return {};
    core::Decimal n;
    if (mask.isEmpty() || !numeric(&n))
        return toText();
    return core::formatNumber(n, mask);
}

// One node of the parsed tree. Nodes live in one vector and refer to their operands by index, and
// operands are always added before the node that uses them.
struct ReportExpression::Node
{
    enum class Kind {
        Number,
        Text,
        Field,
        Sum,
        If,
        Str,
        Neg,
        Not,
        Add,
        Sub,
        Mul,
        Div,
        And,
        Or,
        Eq,
        Ne,
        Lt,
        Le,
        Gt,
        Ge
    };
    Kind kind = Kind::Number;
    core::Decimal number;
    QString text;    // text literal, or the field name without its prefix
    int column = -1; // Field, after resolve()
    int a = -1;      // operands (node indexes)
    int b = -1;
    int c = -1;
    // Sums are numbered in the order their closing parentheses are reached; since sums cannot
    // nest, that is left to right through the text.
    int aggregate = -1; // Sum: its number
    // from is the start of the argument's first token and to is the end of its last one, so "sum(
    // a + b )" spans "a + b" without the outer blanks.
    qsizetype from = 0; // Sum: the argument's span in the source
    qsizetype to = 0;
};

namespace {

using Node = ReportExpression::Node;
using Kind = ReportExpression::Node::Kind;

struct Token
{
    enum class Type { End, Name, Number, Text, Op, Open, Close, Comma };
    Type type = Type::End;
    QString text;
    core::Decimal number;
    qsizetype pos = 0; // 0-based offset in the source
    // One past the token's last character; tokenText() uses pos and end to quote the token as
    // written, quotes included for a text literal.
    qsizetype end = 0;
};

// Thrown anywhere in tokenize() or Parser and caught only in ReportExpression::parse(), which
// turns it into m_error.
class ParseError
{
public:
    explicit ParseError(QString text) : m_text(std::move(text)) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

QString at(qsizetype pos)
{
    // Positions are shown 1-based: offset 0 reads as "позиция 1".
    return QStringLiteral(" (позиция %1)").arg(pos + 1);
}

// The whole text is tokenized when the Parser is constructed, so a bad character anywhere fails
// before any parsing starts. The list always ends with an End token at s.size().
std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar ch = s.at(i);
        if (ch.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (ch.isLetter() || ch == QLatin1Char('_')) {
            qsizetype j = i;
            // Dots are part of a name, so "t_Report.fio" is a single token; field() later keeps
            // the part after the last dot.
            while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_') ||
                                    s.at(j) == QLatin1Char('.')))
                ++j;
            t.type = Token::Type::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (ch.isDigit() ||
                   (ch == QLatin1Char('.') && i + 1 < s.size() && s.at(i + 1).isDigit())) {
            // Digits with an optional fraction only: ".5" and "5." are numbers, but there is no
            // sign or exponent, so "1e5" becomes the number 1 followed by the name "e5". A minus
            // sign is unary minus in the parser.
            qsizetype j = i;
            while (j < s.size() && s.at(j).isDigit())
                ++j;
            if (j < s.size() && s.at(j) == QLatin1Char('.')) {
                ++j;
                while (j < s.size() && s.at(j).isDigit())
                    ++j;
            }
            t.type = Token::Type::Number;
            t.text = s.mid(i, j - i);
            // The scanned text holds only digits and one dot, so the zero fallback is used only if
            // Decimal::parse refuses such text.
            t.number = core::Decimal::parse(t.text).value_or(core::Decimal());
            i = j;
        } else if (ch == QLatin1Char('\'')) {
            // '' inside a literal stands for one quote.
            QString text;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < s.size()) {
                if (s.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < s.size() && s.at(j + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += s.at(j++);
            }
            if (!closed)
                throw ParseError(QStringLiteral("Строка не закрыта кавычкой") + at(i));
            t.type = Token::Type::Text;
            t.text = text;
            i = j;
        } else if (ch == QLatin1Char('(')) {
            t.type = Token::Type::Open;
            ++i;
        } else if (ch == QLatin1Char(')')) {
            t.type = Token::Type::Close;
            ++i;
        } else if (ch == QLatin1Char(',')) {
            t.type = Token::Type::Comma;
            ++i;
        } else {
            // Two-character operators come first so that "<=" is not read as "<" followed by "=".
            static const QStringList ops{
                QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                QStringLiteral(">="), QStringLiteral("+"),  QStringLiteral("-"),
                QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("="),
                QStringLiteral("<"),  QStringLiteral(">")};
            bool found = false;
            for (const QString &op : ops) {
                if (QStringView(s).mid(i).startsWith(op)) {
                    t.type = Token::Type::Op;
                    t.text = op;
                    i += op.size();
                    found = true;
                    break;
                }
            }
            // Any other character, such as ';' or '"', is an error that names that character.
            if (!found)
                throw ParseError(QStringLiteral("Непонятный знак «%1»").arg(ch) + at(i));
        }
        t.end = i;
        tokens.push_back(t);
    }
    // The End sentinel keeps peek() inside the vector: nothing ever takes End, because expect()
    // never expects it and parsePrimary() throws on it.
    Token end;
    end.pos = s.size();
    end.end = s.size();
    tokens.push_back(end);
    return tokens;
}

// Recursive descent, lowest precedence first: or, and, not, comparison,
// + -, * /, unary minus, operands.
class Parser
{
public:
    // m_source refers to the ReportExpression's own m_text, which outlives the parser.
    Parser(const QString &source, std::vector<Node> &nodes, std::vector<int> &aggregates)
        : m_source(source), m_tokens(tokenize(source)), m_nodes(nodes), m_aggregates(aggregates)
    {
    }

    int parse()
    {
        // Text made only of blanks is also empty here. Tokens left over after a whole expression,
        // as in "a b", are reported as Лишнее «b».
        if (peek().type == Token::Type::End)
            throw ParseError(QStringLiteral("Пустое выражение"));
        const int root = parseOr();
        if (peek().type != Token::Type::End)
            throw ParseError(QStringLiteral("Лишнее «%1»").arg(tokenText(peek())) + at(peek().pos));
        return root;
    }

private:
    const Token &peek() const { return m_tokens.at(m_pos); }
    const Token &take() { return m_tokens.at(m_pos++); }

    QString tokenText(const Token &t) const { return m_source.mid(t.pos, t.end - t.pos); }

    bool isKeyword(const char *word) const
    {
        // Keywords are matched case-insensitively, so "AND" and "Or" work; they are ordinary Name
        // tokens checked at the point where an operator may stand.
        return peek().type == Token::Type::Name &&
               peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char *op) const
    {
        return peek().type == Token::Type::Op && peek().text == QLatin1String(op);
    }

    // Returns the new node's index. The parser keeps only indexes because push_back can reallocate
    // the vector and invalidate references into it.
    int add(Node n)
    {
        m_nodes.push_back(std::move(n));
        return int(m_nodes.size()) - 1;
    }
    int binary(Kind kind, int a, int b)
    {
        Node n;
        n.kind = kind;
        n.a = a;
        n.b = b;
        return add(n);
    }

    void expect(Token::Type type, const char *what)
    {
        if (peek().type != type) {
            const QString found = peek().type == Token::Type::End
                                      ? QStringLiteral("конец выражения")
                                      : QStringLiteral("«%1»").arg(tokenText(peek()));
            throw ParseError(
                QStringLiteral("Ожидалось «%1», а стоит %2").arg(QString::fromUtf8(what), found) +
                at(peek().pos));
        }
        take();
    }

    // Left-associative: "a or b or c" becomes Or(Or(a, b), c). parseAnd() below works the same
    // way.
    int parseOr()
    {
        int left = parseAnd();
        while (isKeyword("or")) {
            take();
            left = binary(Kind::Or, left, parseAnd());
        }
        return left;
    }

    int parseAnd()
    {
        int left = parseNot();
        while (isKeyword("and")) {
            take();
            left = binary(Kind::And, left, parseNot());
        }
        return left;
    }

    int parseNot()
    {
        // "not" calls itself, so "not not x" works, and it binds looser than comparison: "not a =
        // b" means not (a = b).
        if (isKeyword("not")) {
            take();
            Node n;
            n.kind = Kind::Not;
            n.a = parseNot();
            return add(n);
        }
        return parseComparison();
    }

    int parseComparison()
    {
        // At most one comparison per level: "a < b < c" leaves "< c" unread, and parse() then
        // reports it as Лишнее. The order of the table does not matter, because isOp() compares
        // whole operator tokens.
        const int left = parseAdditive();
        static const std::pair<const char *, Kind> ops[] = {
            {"=", Kind::Eq},  {"<>", Kind::Ne}, {"!=", Kind::Ne}, {"<", Kind::Lt},
            {"<=", Kind::Le}, {">", Kind::Gt},  {">=", Kind::Ge}};
        for (const auto &[op, kind] : ops) {
            if (isOp(op)) {
                take();
                return binary(kind, left, parseAdditive());
            }
        }
        return left;
    }

    int parseAdditive()
    {
        int left = parseTerm();
        while (isOp("+") || isOp("-")) {
            // take() both moves past the operator and tells + from -.
            const Kind kind = take().text == QLatin1String("+") ? Kind::Add : Kind::Sub;
            left = binary(kind, left, parseTerm());
        }
        return left;
    }

    int parseTerm()
    {
        int left = parseUnary();
        while (isOp("*") || isOp("/")) {
            const Kind kind = take().text == QLatin1String("*") ? Kind::Mul : Kind::Div;
            left = binary(kind, left, parseUnary());
        }
        return left;
    }

    int parseUnary()
    {
        // Unary minus binds tighter than * and /, so "-a*b" is (-a)*b. Unary plus makes no node at
        // all.
        if (isOp("-")) {
            take();
            Node n;
            n.kind = Kind::Neg;
            n.a = parseUnary();
            return add(n);
        }
        if (isOp("+")) {
            take();
            return parseUnary();
        }
        return parsePrimary();
    }

    int parsePrimary()
    {
        // A copy of the token, because take() moves on and parseCall() still needs the name and
        // its position.
        const Token t = peek();
        switch (t.type) {
            case Token::Type::Number: {
                take();
                Node n;
                n.kind = Kind::Number;
                n.number = t.number;
                return add(n);
            }
            case Token::Type::Text: {
                take();
                Node n;
                n.kind = Kind::Text;
                n.text = t.text;
                return add(n);
            }
            case Token::Type::Open: {
                take();
                // Parentheses make no node of their own; the inner expression's index is returned
                // as it is.
                const int inner = parseOr();
                expect(Token::Type::Close, ")");
                return inner;
            }
            case Token::Type::Name:
                take();
                // A name followed by "(" is a function call; otherwise it is a field.
                if (peek().type == Token::Type::Open)
                    return parseCall(t);
                return field(t);
            case Token::Type::End:
                throw ParseError(QStringLiteral("Выражение оборвано") + at(t.pos));
            default:
                throw ParseError(QStringLiteral("Лишнее «%1»").arg(tokenText(t)) + at(t.pos));
        }
    }

    int field(const Token &t)
    {
        // "t_Report.fio" and "fio" name the same field: the report has one dataset.
        QString name = t.text;
        // "t_Report.fio" and "FIO" both give "fio", so the resolver always receives a lower-case
        // name with no prefix; "t_Report." has nothing after its dot and is an error.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name = name.mid(dot + 1);
        if (name.isEmpty())
            throw ParseError(QStringLiteral("Нет имени поля после «%1»").arg(t.text) + at(t.pos));
        Node n;
        n.kind = Kind::Field;
        n.text = name.toLower();
        return add(n);
    }

    int parseCall(const Token &name)
    {
        // Function names are case-insensitive: "SUM", "If" and "str" all match.
        const QString fn = name.text.toLower();
        take(); // (
        Node n;
        if (fn == QLatin1String("sum")) {
            // m_inSum is not reset when the argument throws, but the Parser is then discarded.
            if (m_inSum)
                throw ParseError(QStringLiteral("sum внутри sum не вычисляется") + at(name.pos));
            n.kind = Kind::Sum;
            n.from = peek().pos;
            m_inSum = true;
            n.a = parseOr();
            m_inSum = false;
            // The argument's last token is the one just before the ")" that expect() checks next.
            n.to = m_tokens.at(m_pos - 1).end;
            expect(Token::Type::Close, ")");
            n.aggregate = int(m_aggregates.size());
            const int id = add(n);
            m_aggregates.push_back(id);
            return id;
        }
        // if() takes exactly three arguments: condition, then value, else value.
        if (fn == QLatin1String("if")) {
            n.kind = Kind::If;
            n.a = parseOr();
            expect(Token::Type::Comma, ",");
            n.b = parseOr();
            expect(Token::Type::Comma, ",");
            n.c = parseOr();
            expect(Token::Type::Close, ")");
            return add(n);
        }
        if (fn == QLatin1String("str")) {
            n.kind = Kind::Str;
            n.a = parseOr();
            expect(Token::Type::Close, ")");
            return add(n);
        }
        throw ParseError(QStringLiteral("Неизвестная функция «%1»").arg(name.text) + at(name.pos));
    }

    const QString &m_source;
    std::vector<Token> m_tokens;
    std::vector<Node> &m_nodes;
    std::vector<int> &m_aggregates;
    size_t m_pos = 0;
    bool m_inSum = false;
};

bool compare(Kind kind, const ReportValue &a, const ReportValue &b)
{
    // Both sides are compared as numbers only when both are numeric; otherwise their texts are
    // compared case-sensitively. A Null equals 0, but the number 10 compared with the literal '9'
    // is compared as "10" against "9", so 10 < '9' is true.
    core::Decimal x;
    core::Decimal y;
    int order = 0;
    if (a.numeric(&x) && b.numeric(&y))
        order = x.compare(y);
    else
        order = QString::compare(a.toText(), b.toText(), Qt::CaseSensitive);
    switch (kind) {
        case Kind::Eq:
            return order == 0;
        case Kind::Ne:
            return order != 0;
        case Kind::Lt:
            return order < 0;
        case Kind::Le:
            return order <= 0;
        case Kind::Gt:
            return order > 0;
        case Kind::Ge:
            return order >= 0;
        default:
            return false;
    }
}

} // namespace

ReportExpression::ReportExpression() = default;
ReportExpression::~ReportExpression() = default;
ReportExpression::ReportExpression(const ReportExpression &other) = default;
ReportExpression &ReportExpression::operator=(const ReportExpression &other) = default;
ReportExpression::ReportExpression(ReportExpression &&other) noexcept = default;
ReportExpression &ReportExpression::operator=(ReportExpression &&other) noexcept = default;

// Never throws: on a parse error the message goes to m_error, nodes and aggregates are cleared and
// the root becomes -1.
ReportExpression ReportExpression::parse(const QString &text)
{
    ReportExpression e;
    e.m_text = text;
    try {
        Parser parser(e.m_text, e.m_nodes, e.m_aggregates);
        e.m_root = parser.parse();
    } catch (const ParseError &error) {
        e.m_error = error.text();
        e.m_nodes.clear();
        e.m_aggregates.clear();
        e.m_root = -1;
    }
    return e;
}

// Gives each Field node the column returned by the resolver and stops at the first name it cannot
// find, leaving m_error set; while m_error is set, evaluate() returns Null. Fields resolved before
// that keep their columns.
bool ReportExpression::resolve(const FieldResolver &resolver)
{
    if (!isValid())
        return false;
    for (Node &n : m_nodes) {
        if (n.kind != Kind::Field)
            continue;
        n.column = resolver(n.text);
        if (n.column < 0) {
            m_error = QStringLiteral("Поле «%1» не найдено в наборе данных").arg(n.text);
            return false;
        }
    }
    return true;
}

// index counts the sums in the order described at Node::aggregate; at() throws for an index
// outside that range.
QString ReportExpression::aggregateArgumentText(int index) const
{
    const Node &n = m_nodes.at(m_aggregates.at(index));
    return m_text.mid(n.from, n.to - n.from);
}

// Evaluates the sum's argument for the row in context; the caller adds these up, and a non-numeric
// argument counts as 0.
core::Decimal ReportExpression::aggregateArgument(int index, const Context &context) const
{
    return eval(m_nodes.at(m_aggregates.at(index)).a, context).toNumber();
}

ReportValue ReportExpression::evaluate(const Context &context) const
{
    if (m_root < 0 || !m_error.isEmpty())
        return {};
    return eval(m_root, context);
}

ReportValue ReportExpression::eval(int index, const Context &context) const
{
    const Node &n = m_nodes[size_t(index)];
    switch (n.kind) {
        case Kind::Number:
            return ReportValue::ofNumber(n.number);
        case Kind::Text:
            return ReportValue::ofText(n.text);
        case Kind::Field:
            // A field left unresolved (column -1) reads as Null.
            return n.column < 0 ? ReportValue()
                                : ReportValue::ofField(context.field(n.column),
                                                       context.isNumberColumn(n.column));
        case Kind::Sum:
            // The sum's argument is not evaluated here: the total already gathered for this
            // aggregate is read from the context.
            return ReportValue::ofNumber(context.aggregate(n.aggregate));
        case Kind::If:
            // Only the chosen branch is evaluated.
            return eval(n.a, context).truth() ? eval(n.b, context) : eval(n.c, context);
        case Kind::Str: {
            const ReportValue v = eval(n.a, context);
            core::Decimal x;
            // Every numeric value goes through Decimal::toString(), so a Null or blank field
            // prints as the text of a default Decimal, not as empty text.
            if (v.numeric(&x))
                return ReportValue::ofText(x.toString());
            return ReportValue::ofText(v.toText());
        }
        case Kind::Neg: {
            const ReportValue a = eval(n.a, context);
            // Null stays Null; literal text counts as 0, so -'a' gives a zero number.
            return a.isNull() ? a : ReportValue::ofNumber(-a.toNumber());
        }
        case Kind::Not:
            return ReportValue::ofBool(!eval(n.a, context).truth());
        case Kind::Add: {
            // Numbers add; anything with text in it joins as text.
            const ReportValue a = eval(n.a, context);
            const ReportValue b = eval(n.b, context);
            core::Decimal x;
            core::Decimal y;
            // Null counts as 0 here, so null + 5 is 5, while 'a' + null joins to "a" because
            // Null's text is empty.
            if (a.numeric(&x) && b.numeric(&y))
                return ReportValue::ofNumber(x + y);
            return ReportValue::ofText(a.toText() + b.toText());
        }
        // Always a number: null - null is 0, whereas * and / keep a Null operand as Null.
        case Kind::Sub:
            return ReportValue::ofNumber(eval(n.a, context).toNumber() -
                                         eval(n.b, context).toNumber());
        case Kind::Mul: {
            const ReportValue a = eval(n.a, context);
            const ReportValue b = eval(n.b, context);
            if (a.isNull() || b.isNull())
                return {};
            return ReportValue::ofNumber(a.toNumber() * b.toNumber());
        }
        case Kind::Div: {
            const ReportValue a = eval(n.a, context);
            const ReportValue b = eval(n.b, context);
            if (a.isNull() || b.isNull())
                return {};
            // A rate over no hours is printed as 0.
            return ReportValue::ofNumber(
                a.toNumber().dividedBy(b.toNumber()).value_or(core::Decimal()));
        }
        case Kind::And:
            // && and || skip the right-hand side once the left one decides the result.
            return ReportValue::ofBool(eval(n.a, context).truth() && eval(n.b, context).truth());
        case Kind::Or:
            return ReportValue::ofBool(eval(n.a, context).truth() || eval(n.b, context).truth());
        case Kind::Eq:
        case Kind::Ne:
        case Kind::Lt:
        case Kind::Le:
        case Kind::Gt:
        case Kind::Ge:
            return ReportValue::ofBool(compare(n.kind, eval(n.a, context), eval(n.b, context)));
    }
    return {};
}

} // namespace report
