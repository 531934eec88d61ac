#pragma once

#include "core/decimal.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace report {

// A value met while evaluating a report expression. Numbers are exact
// decimals (see Decimal), so a mask rounds the value the server sent.
struct ReportValue
{
    enum class Type { Null, Number, Text, Bool };

    Type type = Type::Null;
    core::Decimal number; // Number; Bool as 1 or 0
    QString text;         // Text
    // Text as a dataset's text column gave it: such text takes part in
    // arithmetic when it reads as a plain decimal.
    bool fromField = false;

    static ReportValue ofNumber(const core::Decimal &n);
    static ReportValue ofText(const QString &s);
    static ReportValue ofBool(bool b);
    // A dataset value. The driver hands a number column's values over as
    // their decimal text (`numberColumn`): that text is read exactly, except
    // a floating-point column's full binary expansion (more than 15
    // significant digits, "0.30000000000000004"), which stands for its
    // 15-digit value.
    static ReportValue ofField(const QVariant &v, bool numberColumn = false);

    bool isNull() const { return type == Type::Null; }
    // The number it stands for, if it stands for one; null counts as 0.
    bool numeric(core::Decimal *out) const;
    // The number for arithmetic: null and non-numeric text count as 0.
    core::Decimal toNumber() const;
    bool truth() const;
    // The value's default printed form: numbers in their plain form ("82",
    // "1774.8"), a text field without char(n) padding, null as nothing.
    QString toText() const;
    // The printed form under a display mask ("#0.00"), rounded half away
    // from zero; none gives toText(). A null prints as nothing whatever the
    // mask.
    QString format(const QString &mask) const;
};

// The expressions of report items and group keys: field references (with or
// without a dataset prefix, any letter case), numbers, 'quoted text',
// + - * / (+ joins text), comparisons = <> != < > <= >=, and, or, not,
// parentheses, and the functions sum(x), IF(cond, a, b) and STR(n).
//
// Empty fields count as 0 in + and -; a value made from an empty one by *, /
// or a sign stays empty, so an absent amount and its share without the rate
// (f_sum7_all/1.2) both print nothing. Division by zero gives 0. sum() is
// not computed here: the report engine accumulates each sum's argument over
// the rows of a group (aggregateArgument) and hands the totals back through
// the context.
class ReportExpression
{
public:
    // Where an evaluation reads from.
    class Context
    {
    public:
        virtual ~Context() = default;
        // The value of a column bound by resolve(); null when there is no row.
        virtual QVariant field(int column) const = 0;
        // Whether the column holds numbers (given as text by the driver).
        virtual bool isNumberColumn(int column) const = 0;
        // The total of the expression's sum() number `index` (0-based, in
        // order of appearance).
        virtual core::Decimal aggregate(int index) const = 0;
    };

    // Column of a field name (prefix already removed), or -1 when unknown.
    using FieldResolver = std::function<int(const QString &name)>;

    ReportExpression();
    ~ReportExpression();
    ReportExpression(const ReportExpression &other);
    ReportExpression &operator=(const ReportExpression &other);
    ReportExpression(ReportExpression &&other) noexcept;
    ReportExpression &operator=(ReportExpression &&other) noexcept;

    static ReportExpression parse(const QString &text);

    QString text() const { return m_text; }
    bool isValid() const { return m_error.isEmpty(); }
    // Why it does not parse or names an unknown field, in Russian.
    QString errorText() const { return m_error; }

    // Binds every field reference to its column; false (with errorText) when
    // a name is unknown.
    bool resolve(const FieldResolver &resolver);

    int aggregateCount() const { return int(m_aggregates.size()); }
    // The source of sum() number `index`'s argument, for sharing equal sums.
    QString aggregateArgumentText(int index) const;
    // That argument on the context's row, as a number (empty counts as 0).
    core::Decimal aggregateArgument(int index, const Context &context) const;

    // Null for an expression that does not parse or resolve.
    ReportValue evaluate(const Context &context) const;

    struct Node;

private:
    ReportValue eval(int node, const Context &context) const;

    QString m_text;
    QString m_error;
    std::vector<Node> m_nodes;
    int m_root = -1;
    std::vector<int> m_aggregates; // node of each sum(), in order
};

} // namespace report
