#pragma once

#include "platform/core/exception.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

// Expressions and text templates of the layout language (LAYOUT-FORMAT.md).
namespace report {

class ExpressionError : public core::Exception {
public:
    using core::Exception::Exception;
    QString className() const override { return QStringLiteral("ExpressionError"); }
};

// Answers the references an expression or template names: "View.COLUMN",
// "Param.Name", "Calc.Name", "PageNumber", "PageCount", or a bare column of
// the data block the expression belongs to.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual QVariant reference(const QString &name) const = 0;
};

struct ExpressionNode;

// A parsed expression: numbers, 'texts', references in braces or bare
// names, + - * /, comparisons (= <> < <= > >=), and, or, not, parentheses.
// Money stays exact through + and - and through * by whole numbers.
class Expression {
public:
    Expression() = default;
    // Raises ExpressionError naming the expression and the problem.
    static Expression parse(const QString &text);
    QVariant evaluate(const ReferenceResolver &resolver) const;
    bool isEmpty() const { return !m_root; }

private:
    std::shared_ptr<const ExpressionNode> m_root;
};

// A parsed text template: literal text and references in braces, each with
// an optional display format after '|' ("{Lines.AMOUNT|0.00}"); "{{" and
// "}}" stand for the braces themselves.
class TextTemplate {
public:
    static TextTemplate parse(const QString &text);
    // The text with every reference replaced; with keepPageTokens the page
    // number and count are left as "{PageNumber}" and "{PageCount}" for the
    // renderer, which alone knows them.
    QString expand(const ReferenceResolver &resolver, bool keepPageTokens = false) const;
    // Fills in the page number and count left by expand().
    static QString expandPageTokens(const QString &text, int pageNumber, int pageCount);

private:
    struct Segment {
        QString text;       // literal text, or the reference's name
        QString format;
        bool reference = false;
    };
    QVector<Segment> m_segments;
};

// A value as text in a display format (numbers and money: the format
// language of the data grids; dates: a date format); empty format: plainText.
QString formatValue(const QVariant &value, const QString &format);

// Arithmetic on report values, shared by expressions and the computed
// fields' sums.
QVariant addValues(const QVariant &a, const QVariant &b);
int compareValues(const QVariant &a, const QVariant &b);
bool isNumber(const QVariant &value);
bool truthOf(const QVariant &value);

} // namespace report
