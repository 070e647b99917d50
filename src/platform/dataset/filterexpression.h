#pragma once

#include "platform/dataset/fielddef.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace dataset {

// A compiled filter over a row of store columns:
//   expr     := term { OR term }
//   term     := factor { AND factor }
//   factor   := NOT factor | '(' expr ')' | operand op operand
//             | operand IS [NOT] NULL | operand [NOT] LIKE 'pattern'
//   op       := = | <> | != | < | <= | > | >=
//   operand  := field | [field name] | 'text' ('' for a quote) | number | NULL | TRUE | FALSE
// Keywords and field names ignore case. A comparison with a NULL value is
// false (use IS NULL). LIKE takes % and _ as wildcards.
// Whether a comparison operator (= <> != < <= > >=) holds for two values
// whose order is `order` (negative, zero, positive).
bool comparisonHolds(const QString &op, int order);

class FilterExpression {
public:
    // Raises DatabaseError for a syntax error or an unknown field.
    FilterExpression(const QString &text, const QVector<FieldDef> &columns, bool caseInsensitive);
    ~FilterExpression();
    FilterExpression(const FilterExpression &) = delete;
    FilterExpression &operator=(const FilterExpression &) = delete;

    bool matches(const QVector<QVariant> &row) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

} // namespace dataset
