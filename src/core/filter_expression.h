#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace core {

// "field like 'pattern'" with the pattern's quotes doubled, so that any text
// typed reads back as itself.
QString likeFilter(const QString &field, const QString &pattern);

// The client-side filter of a dataset: comparisons of a field with a literal
// (=, <>, !=, <, <=, >, >=), `like` with % wildcards, joined by `and`, `or`,
// `not` and parentheses. Examples: "fio like 'Ив%'", "naimen=0",
// "v_id=2 or v_id=3", "id_level=2 and b_excluded=0".
class FilterExpression
{
public:
    using FieldLookup = std::function<QVariant(const QString &fieldName)>;

    FilterExpression();
    ~FilterExpression();
    FilterExpression(const FilterExpression &other);
    FilterExpression &operator=(const FilterExpression &other);

    // An empty text matches every row.
    static FilterExpression parse(const QString &text);

    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }

    // A null field (or one the lookup does not know) makes every comparison
    // with it unknown, so the row is left out whether or not `not` is applied.
    // An invalid expression matches nothing.
    bool matches(const FieldLookup &field) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    QString m_error;
};

} // namespace core
