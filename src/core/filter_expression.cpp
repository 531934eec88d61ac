/*
 * Parses a small SQL-like row filter into a tree of Node objects and evaluates it against a row
 * through a field lookup. A filter has comparisons, like and not like, joined by and, or, not and
 * parentheses. Parser first tokenizes the whole text, then descends by precedence: or binds
 * loosest, then and, then not, then one comparison or like. Evaluation is three-valued, so a null
 * field makes a comparison Unknown, and matches() accepts a row only when the root gives True.
 * Blank text gives an expression with no tree and no error. A text that fails to parse keeps the
 * parser's message with no tree.
 */
#include "core/filter_expression.h"

#include "core/number_format.h"

#include <QRegularExpression>
#include <QStringList>

#include <utility>
#include <vector>

namespace core {

QString likeFilter(const QString &field, const QString &pattern)
{
    QString literal = pattern;
    // Doubles each single quote so the pattern stays one quoted literal: it's becomes 'it''s'.
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    return field + QStringLiteral(" like '") + literal + QLatin1Char('\'');
}

namespace {

// Three-valued, as in SQL: a comparison with a null field is unknown, so that
// neither `x=1` nor `not x=1` picks a row whose x is null.
enum class Truth { False, True, Unknown };

Truth truthOf(bool b)
{
    return b ? Truth::True : Truth::False;
}

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

// Used when the literal was written first: 5 < x becomes x > 5. Eq and Ne stay the same.
CompareOp mirrored(CompareOp op)
{
    switch (op) {
        case CompareOp::Lt:
            return CompareOp::Gt;
        case CompareOp::Le:
            return CompareOp::Ge;
        case CompareOp::Gt:
            return CompareOp::Lt;
        case CompareOp::Ge:
            return CompareOp::Le;
        default:
            return op;
    }
}

// Applied to doubles, and for text to the int result of QString::compare against 0.
template <typename T>
bool applyOp(CompareOp op, const T &a, const T &b)
{
    switch (op) {
        case CompareOp::Eq:
            return a == b;
        case CompareOp::Ne:
            return a != b;
        case CompareOp::Lt:
            return a < b;
        case CompareOp::Le:
            return a <= b;
        case CompareOp::Gt:
            return a > b;
        case CompareOp::Ge:
            return a >= b;
    }
    return false;
}

// char(n) columns come back blank-padded.
QString withoutTrailingBlanks(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.left(end);
}

// A plain decimal number only: toDouble() alone would also take "inf", "nan"
// and exponents, which are names and marks here, not numbers.
bool decimalText(const QString &text, double *value)
{
    // Accepts "12", "12." and "-.5". Rejects "1e3", "inf" and empty text.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok;
}

bool numericType(const QVariant &v)
{
    // A flag compares as the number 0 or 1.
    return v.metaType().id() == QMetaType::Bool || isNumericType(v.metaType().id());
}

// Numbers arrive as ints, doubles or text (numeric columns read as decimal
// text, booleans as "1"/"0").
bool fieldNumber(const QVariant &v, double *value)
{
    if (numericType(v)) {
        bool ok = false;
        *value = v.toDouble(&ok);
        return ok;
    }
    // A string counts only as plain decimal text, so a name column holding "nan" never reads as a
    // number.
    if (v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray)
        return decimalText(v.toString(), value);
    return false;
}

// SQL-style like: % any run, _ one character; both sides already uppercased.
bool likeMatch(const QString &text, const QString &pattern)
{
    // Matches greedily and backtracks to the last %: on a mismatch, that % takes one more
    // character of text and the pattern resumes after it. For example, "ABC" against "%C": 'A' and
    // 'B' fail against 'C' and are absorbed, then 'C' matches and the pattern ends.
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype star = -1;
    qsizetype mark = 0;
    while (i < text.size()) {
        if (j < pattern.size() && pattern.at(j) == QLatin1Char('%')) {
            star = j++;
            mark = i;
        } else if (j < pattern.size() &&
                   (pattern.at(j) == QLatin1Char('_') || pattern.at(j) == text.at(i))) {
            ++i;
            ++j;
        } else if (star >= 0) {
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    // A trailing % may match nothing, so "AB" matches "AB%".
    while (j < pattern.size() && pattern.at(j) == QLatin1Char('%'))
        ++j;
    return j == pattern.size();
}

} // namespace

// One tree node. And and Or use left and right, Not uses left only, and Compare and Like use
// field, op and the literal fields. The parser builds each node and no one changes it afterwards.
struct FilterExpression::Node
{
    enum class Kind { And, Or, Not, Compare, Like };

    Kind kind = Kind::Compare;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right; // unused by Not, Compare and Like
    QString field;
    CompareOp op = CompareOp::Eq; // Like: Eq for `like`, Ne for `not like`
    QString literal;              // as written, quotes removed
    bool literalIsNumber = false; // written unquoted
    bool literalNumeric = false;  // reads as a number, quoted or not
    double number = 0;            // its value then

    Truth eval(const FieldLookup &lookup) const;

private:
    Truth compare(const QVariant &value) const;
    Truth like(const QVariant &value) const;
};

Truth FilterExpression::Node::eval(const FieldLookup &lookup) const
{
    // And and Or follow SQL. A False side decides And and a True side decides Or, even when the
    // other side is Unknown. Otherwise any Unknown gives Unknown. The right side is not evaluated
    // once the left decides.
    switch (kind) {
        case Kind::And: {
            const Truth a = left->eval(lookup);
            if (a == Truth::False)
                return Truth::False;
            const Truth b = right->eval(lookup);
            if (b == Truth::False)
                return Truth::False;
            return a == Truth::True && b == Truth::True ? Truth::True : Truth::Unknown;
        }
        case Kind::Or: {
            const Truth a = left->eval(lookup);
            if (a == Truth::True)
                return Truth::True;
            const Truth b = right->eval(lookup);
            if (b == Truth::True)
                return Truth::True;
            return a == Truth::False && b == Truth::False ? Truth::False : Truth::Unknown;
        }
        case Kind::Not: {
            const Truth a = left->eval(lookup);
            // not Unknown stays Unknown, so not x=1 also leaves out rows whose x is null.
            if (a == Truth::Unknown)
                return a;
            return a == Truth::True ? Truth::False : Truth::True;
        }
        case Kind::Compare:
            return compare(lookup(field));
        case Kind::Like:
            return like(lookup(field));
    }
    return Truth::Unknown;
}

Truth FilterExpression::Node::compare(const QVariant &value) const
{
    // An unknown field comes back invalid; treated as null.
    if (!value.isValid() || value.isNull())
        return Truth::Unknown;

    // A number literal compares numerically with any field that holds a number;
    // a quoted literal only with a field of a numeric type (o_id='15'), so that
    // text columns keep comparing as text ('007' is not '7').
    double fieldValue = 0;
    // For example, x='15' against an int field holding 15 compares 15.0 with 15.0. Against a text
    // field holding "15.0" it compares text, and the result is false.
    if (literalNumeric && (literalIsNumber || numericType(value)) &&
        fieldNumber(value, &fieldValue))
        return truthOf(applyOp(op, fieldValue, number));

    // Trailing blanks are ignored on both sides, so a char column holding "ab   " equals 'ab'.
    const QString text = withoutTrailingBlanks(value.toString());
    const QString lit = withoutTrailingBlanks(literal);
    return truthOf(applyOp(op, QString::compare(text, lit, Qt::CaseSensitive), 0));
}

Truth FilterExpression::Node::like(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return Truth::Unknown;
    // Uppercasing both sides makes like case-insensitive. A null field is Unknown for like and not
    // like alike.
    const QString text = withoutTrailingBlanks(value.toString()).toUpper();
    const bool hit = likeMatch(text, literal.toUpper());
    return truthOf(op == CompareOp::Eq ? hit : !hit);
}

namespace {

struct Token
{
    enum class Type { End, Name, Number, Text, Op, Open, Close };
    Type type = Type::End;
    QString text;
    qsizetype pos = 0; // 0-based offset in the expression
};

// Used once per text. parse() tokenizes the whole text into m_tokens, ending with one End token,
// and the rules then walk it with m_index. No rule takes the End token, so peek() stays inside the
// vector.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Returns the tree, or null with m_error set.
    std::shared_ptr<const FilterExpression::Node> parse()
    {
        tokenize();
        auto root = parseOr();
        // Tokens left after a full expression are an error, such as the y in "x=1 y".
        if (root && peek().type != Token::Type::End) {
            fail(QStringLiteral("лишний текст «%1»").arg(peek().text), peek().pos);
            return nullptr;
        }
        // A lexical error is reported only after the parse, because the tokens before it may
        // already hold an earlier syntax error, which fail() has then recorded.
        if (!m_lexError.isEmpty()) {
            fail(m_lexError, m_lexPos);
            return nullptr;
        }
        return root;
    }

    QString error() const { return m_error; }

private:
    using Node = FilterExpression::Node;
    using NodePtr = std::shared_ptr<const Node>;

    // Stops at the first character that cannot start a token; the tokens before
    // it are still parsed, so an earlier syntax error is the one reported.
    void tokenize()
    {
        qsizetype i = 0;
        const qsizetype n = m_text.size();
        while (i < n) {
            const QChar c = m_text.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            // Inside quotes, '' stands for one quote, as in SQL: 'it''s' gives it's.
            if (c == QLatin1Char('\'')) {
                ++i;
                bool closed = false;
                while (i < n) {
                    if (m_text.at(i) == QLatin1Char('\'')) {
                        if (i + 1 < n && m_text.at(i + 1) == QLatin1Char('\'')) {
                            t.text += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    t.text += m_text.at(i++);
                }
                if (!closed)
                    return lexFail(QStringLiteral("не закрыта кавычка"), t.pos);
                t.type = Token::Type::Text;
            } else if (c.isDigit() ||
                       (c == QLatin1Char('.') && i + 1 < n && m_text.at(i + 1).isDigit())) {
                const qsizetype start = i;
                while (i < n && (m_text.at(i).isDigit() || m_text.at(i) == QLatin1Char('.')))
                    ++i;
                t.text = m_text.mid(start, i - start);
                // Only one point is allowed: "1.2.3" is refused.
                if (t.text.count(QLatin1Char('.')) > 1)
                    return lexFail(QStringLiteral("неверное число «%1»").arg(t.text), t.pos);
                // A number running into a letter, as in "12ab", is refused rather than split into
                // a number and a name.
                if (i < n && (m_text.at(i).isLetter() || m_text.at(i) == QLatin1Char('_')))
                    return lexFail(QStringLiteral("неверное число"), t.pos);
                t.type = Token::Type::Number;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                const qsizetype start = i;
                while (i < n &&
                       (m_text.at(i).isLetterOrNumber() || m_text.at(i) == QLatin1Char('_')))
                    ++i;
                t.text = m_text.mid(start, i - start);
                t.type = Token::Type::Name;
            } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
                t.text = c;
                t.type = c == QLatin1Char('(') ? Token::Type::Open : Token::Type::Close;
                ++i;
            } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') ||
                       c == QLatin1Char('!') || c == QLatin1Char('-')) {
                // Two-character operators are tried first, so "<=" is not read as "<" followed by
                // "=".
                static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="),
                                                    QStringLiteral(">="), QStringLiteral("!=")};
                const QString two = m_text.mid(i, 2);
                t.text = twoChar.contains(two) ? two : QString(c);
                // A lone "!" is refused; only "!=" is known. A lone "-" becomes an operator that
                // parseOperand accepts only before a number.
                if (t.text == QLatin1String("!"))
                    return lexFail(QStringLiteral("неизвестный знак «!»"), t.pos);
                t.type = Token::Type::Op;
                i += t.text.size();
            } else {
                return lexFail(QStringLiteral("неизвестный знак «%1»").arg(c), t.pos);
            }
            m_tokens.push_back(t);
        }
        Token end;
        end.pos = n;
        m_tokens.push_back(end);
    }

    // Pushes an End token at the bad position, so the parser sees the text cut off there.
    void lexFail(const QString &what, qsizetype pos)
    {
        m_lexError = what;
        m_lexPos = pos;
        Token end;
        end.pos = pos;
        m_tokens.push_back(end);
    }

    const Token &peek() const { return m_tokens[m_index]; }
    const Token &take() { return m_tokens[m_index++]; }

    bool isKeyword(const Token &t, const char *word) const
    {
        return t.type == Token::Type::Name &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    bool isAnyKeyword(const Token &t) const
    {
        return isKeyword(t, "and") || isKeyword(t, "or") || isKeyword(t, "not") ||
               isKeyword(t, "like");
    }

    bool fail(const QString &what, qsizetype pos)
    {
        // A syntax error at or past the lexical error's position comes only from the tokens cut
        // short there, so the lexical error is reported instead. Positions are shown 1-based. Only
        // the first error set is kept.
        if (m_error.isEmpty() && !m_lexError.isEmpty() && pos >= m_lexPos)
            m_error = QStringLiteral("%1 (позиция %2)").arg(m_lexError).arg(m_lexPos + 1);
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 (позиция %2)").arg(what).arg(pos + 1);
        return false;
    }

    NodePtr failNode(const QString &what, qsizetype pos)
    {
        fail(what, pos);
        return nullptr;
    }

    // Left-associative: a or b or c builds Or(Or(a, b), c). A null from below means fail() has
    // already set the error.
    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (left && isKeyword(peek(), "or")) {
            take();
            NodePtr right = parseAnd();
            if (!right)
                return nullptr;
            left = binary(Node::Kind::Or, left, right);
        }
        return left;
    }

    // and binds tighter than or, so a or b and c is a or (b and c).
    NodePtr parseAnd()
    {
        NodePtr left = parseUnary();
        while (left && isKeyword(peek(), "and")) {
            take();
            NodePtr right = parseUnary();
            if (!right)
                return nullptr;
            left = binary(Node::Kind::And, left, right);
        }
        return left;
    }

    // not applies to the whole unary after it, so not x=1 and y=2 is (not x=1) and y=2.
    // Parentheses restart at parseOr.
    NodePtr parseUnary()
    {
        if (isKeyword(peek(), "not")) {
            take();
            NodePtr inner = parseUnary();
            if (!inner)
                return nullptr;
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Not;
            node->left = inner;
            return node;
        }
        if (peek().type == Token::Type::Open) {
            take();
            NodePtr inner = parseOr();
            if (!inner)
                return nullptr;
            if (peek().type != Token::Type::Close)
                return failNode(QStringLiteral("ожидалась закрывающая скобка"), peek().pos);
            take();
            return inner;
        }
        return parseComparison();
    }

    struct Operand
    {
        bool isField = false;
        bool isNumber = false;
        QString text;
        qsizetype pos = 0;
    };

    // Folds a minus into the number's text, giving "-3". A minus before anything else is an error.
    // Returns false once fail() has been called.
    bool parseOperand(Operand *out)
    {
        const Token &t = peek();
        out->pos = t.pos;
        if (t.type == Token::Type::Op && t.text == QLatin1String("-")) {
            take();
            if (peek().type != Token::Type::Number)
                return fail(QStringLiteral("после «-» ожидалось число"), t.pos);
            out->isNumber = true;
            out->text = QLatin1Char('-') + take().text;
            return true;
        }
        switch (t.type) {
            case Token::Type::Name:
                // A keyword is never taken as a field name, so "x = and" fails here.
                if (isAnyKeyword(t))
                    break;
                out->isField = true;
                out->text = take().text;
                return true;
            case Token::Type::Number:
                out->isNumber = true;
                out->text = take().text;
                return true;
            case Token::Type::Text:
                out->text = take().text;
                return true;
            default:
                break;
        }
        if (t.type == Token::Type::End)
            return fail(QStringLiteral("выражение не закончено"), t.pos);
        return fail(QStringLiteral("ожидалось имя поля или значение, а не «%1»").arg(t.text),
                    t.pos);
    }

    NodePtr parseComparison()
    {
        Operand left;
        if (!parseOperand(&left))
            return nullptr;

        const Token opToken = peek();
        bool negatedLike = false;
        // not here can only start not like, so "x not = 1" is an error.
        if (isKeyword(opToken, "not")) {
            take();
            if (!isKeyword(peek(), "like"))
                return failNode(QStringLiteral("после «not» ожидалось «like»"), peek().pos);
            negatedLike = true;
        }
        if (isKeyword(peek(), "like")) {
            take();
            Operand pattern;
            if (!parseOperand(&pattern))
                return nullptr;
            // The pattern may be quoted text or a number, but not a field name.
            if (!left.isField)
                return failNode(QStringLiteral("слева от «like» ожидалось имя поля"), left.pos);
            if (pattern.isField)
                return failNode(QStringLiteral("справа от «like» ожидался образец в кавычках"),
                                pattern.pos);
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Like;
            node->field = left.text;
            node->literal = pattern.text;
            node->op = negatedLike ? CompareOp::Ne : CompareOp::Eq;
            return node;
        }

        static const QList<std::pair<QString, CompareOp>> ops = {
            {QStringLiteral("="), CompareOp::Eq},  {QStringLiteral("<>"), CompareOp::Ne},
            {QStringLiteral("!="), CompareOp::Ne}, {QStringLiteral("<"), CompareOp::Lt},
            {QStringLiteral("<="), CompareOp::Le}, {QStringLiteral(">"), CompareOp::Gt},
            {QStringLiteral(">="), CompareOp::Ge}};
        CompareOp op = CompareOp::Eq;
        bool found = false;
        if (opToken.type == Token::Type::Op) {
            for (const auto &[text, value] : ops) {
                if (text == opToken.text) {
                    op = value;
                    found = true;
                }
            }
        }
        if (!found) {
            if (opToken.type == Token::Type::End)
                return failNode(QStringLiteral("после «%1» ожидалось сравнение").arg(left.text),
                                opToken.pos);
            return failNode(QStringLiteral("ожидалось сравнение, а не «%1»").arg(opToken.text),
                            opToken.pos);
        }
        take();

        Operand right;
        if (!parseOperand(&right))
            return nullptr;
        // Exactly one side must be a field, so both "x = y" and "1 = 2" are refused.
        if (left.isField == right.isField)
            return failNode(QStringLiteral("сравнивать можно только поле со значением"), left.pos);
        // A literal written on the left is swapped to the right with the operator mirrored, so 5 <
        // x is stored as x > 5.
        if (!left.isField) {
            std::swap(left, right);
            op = mirrored(op);
        }

        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Compare;
        node->field = left.text;
        node->op = op;
        node->literal = right.text;
        node->literalIsNumber = right.isNumber;
        // Uses the same plain-decimal rule as field text: '15' and -3 are numeric, but 'abc' and
        // '1e3' are not.
        node->literalNumeric = decimalText(right.text, &node->number);
        return node;
    }

    static NodePtr binary(Node::Kind kind, NodePtr left, NodePtr right)
    {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    const QString m_text;
    std::vector<Token> m_tokens;
    size_t m_index = 0;
    QString m_error;
    // Set only by lexFail. It is kept apart from m_error so fail() can choose which error to
    // report.
    QString m_lexError;
    qsizetype m_lexPos = 0;
};

} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(const FilterExpression &other) = default;
FilterExpression &FilterExpression::operator=(const FilterExpression &other) = default;

FilterExpression FilterExpression::parse(const QString &text)
{
    FilterExpression result;
    // Blank text leaves both the tree and the error empty.
    if (text.trimmed().isEmpty())
        return result;
    Parser parser(text);
    result.m_root = parser.parse();
    if (!result.m_root)
        result.m_error = QStringLiteral("Ошибка в выражении фильтра: ") + parser.error();
    return result;
}

bool FilterExpression::matches(const FieldLookup &field) const
{
    // Nothing matches an invalid expression. An expression with no tree matches every row.
    // Otherwise only True counts, so rows that evaluate to Unknown are left out.
    if (!isValid())
        return false;
    if (!m_root)
        return true;
    return m_root->eval(field) == Truth::True;
}

} // namespace core
