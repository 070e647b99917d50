/*
 * Parses expressions and text templates and works out their values. An expression becomes a tree
 * of constant nodes that can be evaluated again and again, with a ReferenceResolver supplying the
 * value behind a name. A template becomes a list of literal and reference segments; expanding it
 * fills in the data and can leave the page tokens standing for a second pass, once page number and
 * count are known. Both raise ExpressionError for text they cannot read. The free functions for
 * truth, comparison and addition set the rules for NULL, whole numbers, money and text.
 */
#include "platform/report/expression.h"

#include "platform/core/currency.h"
#include "platform/dataset/displayformat.h"
#include "platform/dataset/filterexpression.h"
#include "platform/report/dataview.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace report {

// One step of a parsed expression. Unary uses left alone and Binary uses both sides; evaluateNode
// follows these pointers without a test, so the parser must set them. Nodes are held through
// pointers to const and do not change once they are in a tree.
struct ExpressionNode {
    enum Kind { Literal, Reference, Unary, Binary } kind = Literal;
    QVariant value;      // Literal
    QString name;        // Reference; operator of Unary and Binary
    std::shared_ptr<const ExpressionNode> left, right;
};

namespace {

using NodePtr = std::shared_ptr<const ExpressionNode>;

bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<core::Currency>();
}

// Bool is not in the list, so a yes/no value does not count as a whole number.
bool isWhole(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// Text is trimmed and read with a point as the decimal sign; what does not read as a number counts
// as 0. So ' 2.5 ' gives 2.5 and 'abc' gives 0, without an error.
long double toNumber(const QVariant &v)
{
    if (isCurrency(v))
        return v.value<core::Currency>().toLongDouble();
    if (isWhole(v))
        return static_cast<long double>(v.toLongLong());
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return static_cast<long double>(v.toDouble());
}

// Recursive descent with one method per level, each calling the next tighter one: or, and, not,
// comparison, sum, product, minus sign, single operand. Thus "1 + 2 * 3 = 7 and not Done" groups
// as ((1 + (2 * 3)) = 7) and (not Done). m_pos is the state the methods share, and each leaves it
// behind what it has used.
class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Whatever is left after a complete expression is an error: in "1 2" the 1 is a full tree, and
    // the message reports the 2 as unexpected.
    NodePtr parseAll()
    {
        NodePtr n = parseOr();
        skipBlanks();
        if (m_pos < m_text.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_pos)));
        return n;
    }

private:
    // Marked noreturn so that parsePrimary may end in a call to it without returning a value.
    [[noreturn]] void fail(const QString &problem) const
    {
        throw ExpressionError(QStringLiteral("The expression \"%1\" cannot be read: %2").arg(m_text, problem));
    }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Takes a word in any letter case, but only as a whole: "or" does not match the start of
    // "order" or "or_1". After a refusal just blanks have been skipped, so the caller can try
    // something else at the same place.
    bool takeWord(const QString &word)
    {
        skipBlanks();
        const int end = m_pos + word.size();
        if (m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        if (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == QLatin1Char('_')))
            return false;
        m_pos = end;
        return true;
    }
    // Does not look at what follows the symbol, so a caller with symbols that begin alike must try
    // the longer one first.
    bool take(const QString &symbol)
    {
        skipBlanks();
        if (m_text.mid(m_pos, symbol.size()) != symbol)
            return false;
        m_pos += symbol.size();
        return true;
    }
    // The operator is stored as the parser spells it and not as typed, so "AND" arrives as "and"
    // and evaluateNode can compare exactly.
    static NodePtr binary(const QString &op, NodePtr l, NodePtr r)
    {
        auto n = std::make_shared<ExpressionNode>();
        n->kind = ExpressionNode::Binary;
        n->name = op;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }
    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        // The loop groups from the left: a or b or c becomes (a or b) or c, which is also the
        // order of evaluation.
        while (takeWord(QStringLiteral("or")))
            l = binary(QStringLiteral("or"), l, parseAnd());
        return l;
    }
    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (takeWord(QStringLiteral("and")))
            l = binary(QStringLiteral("and"), l, parseNot());
        return l;
    }
    // Calls itself, so "not not a" is allowed. Its operand is a whole comparison: "not a = 1"
    // means not (a = 1).
    NodePtr parseNot()
    {
        if (takeWord(QStringLiteral("not"))) {
            auto n = std::make_shared<ExpressionNode>();
            n->kind = ExpressionNode::Unary;
            n->name = QStringLiteral("not");
            n->left = parseNot();
            return n;
        }
        return parseComparison();
    }
    // Takes one comparison at most. In "a < b < c" the second sign is left over and ends in an
    // error instead of comparing a truth value with c.
    NodePtr parseComparison()
    {
        NodePtr l = parseSum();
        // Symbols of two characters stand first. With "<" tried earlier, "a <= b" would lose its
        // "<" and then find "=" where an operand must start.
        static const QStringList ops{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                     QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
        for (const QString &op : ops)
            if (take(op))
                return binary(op, l, parseSum());
        return l;
    }
    // Groups from the left, so 10 - 4 - 3 is (10 - 4) - 3 = 3 and not 10 - (4 - 3) = 9.
    NodePtr parseSum()
    {
        NodePtr l = parseProduct();
        for (;;) {
            if (take(QStringLiteral("+")))
                l = binary(QStringLiteral("+"), l, parseProduct());
            else if (take(QStringLiteral("-")))
                l = binary(QStringLiteral("-"), l, parseProduct());
            else
                return l;
        }
    }
    // Both signs have the same rank and group from the left: 12 / 2 * 3 is 18, not 2.
    NodePtr parseProduct()
    {
        NodePtr l = parseUnary();
        for (;;) {
            if (take(QStringLiteral("*")))
                l = binary(QStringLiteral("*"), l, parseUnary());
            else if (take(QStringLiteral("/")))
                l = binary(QStringLiteral("/"), l, parseUnary());
            else
                return l;
        }
    }
    // The sign binds tighter than * and /, so -a * b is (-a) * b. It may be repeated: - - 5 is 5.
    NodePtr parseUnary()
    {
        if (take(QStringLiteral("-"))) {
            auto n = std::make_shared<ExpressionNode>();
            n->kind = ExpressionNode::Unary;
            n->name = QStringLiteral("-");
            n->left = parseUnary();
            return n;
        }
        return parsePrimary();
    }
    // Reads one operand and picks its form by the first character: bracket, quoted text, name in
    // braces, number or bare name. A bracket starts again at the loosest level, which is how it
    // overrides the ranks of the operators.
    NodePtr parsePrimary()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("it ends too early"));
        auto n = std::make_shared<ExpressionNode>();
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('(')) {
            ++m_pos;
            NodePtr inner = parseOr();
            if (!take(QStringLiteral(")")))
                fail(QStringLiteral("a \")\" is missing"));
            return inner;
        }
        if (c == QLatin1Char('\'')) {
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    fail(QStringLiteral("a text is not closed"));
                if (m_text[m_pos] == QLatin1Char('\'')) {
                    // A doubled quote stands for one: 'it''s' reads as it's. A single quote, or
                    // one at the very end, closes the text.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('\'')) {
                        s += QLatin1Char('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text[m_pos++];
            }
            n->kind = ExpressionNode::Literal;
            n->value = s;
            return n;
        }
        // The name runs up to the next "}" and is trimmed. Braces allow names with blanks, which a
        // bare name cannot hold: { Unit Price } asks for "Unit Price".
        if (c == QLatin1Char('{')) {
            const int end = m_text.indexOf(QLatin1Char('}'), m_pos);
            if (end < 0)
                fail(QStringLiteral("a \"}\" is missing"));
            n->kind = ExpressionNode::Reference;
            n->name = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
            m_pos = end + 1;
            return n;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            const int start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            const QString digits = m_text.mid(start, m_pos - start);
            n->kind = ExpressionNode::Literal;
            // The point decides the type: 12 becomes a whole number and 12.5 becomes money, not a
            // double. The loop above also gathers several points; whether the result is a number
            // is left to fromString. Digits beyond the range of qint64 are refused as well.
            if (digits.contains(QLatin1Char('.'))) {
                core::Currency cur;
                if (!core::Currency::fromString(digits, &cur))
                    fail(QStringLiteral("\"%1\" is not a number").arg(digits));
                n->value = QVariant::fromValue(cur);
            } else {
                bool ok = false;
                n->value = digits.toLongLong(&ok);
                if (!ok)
                    fail(QStringLiteral("\"%1\" is not a number").arg(digits));
            }
            return n;
        }
        // A point belongs to the name, so Orders.Total is one reference. Digits may follow but not
        // begin a bare name.
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = m_pos;
            while (m_pos < m_text.size()
                   && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_') || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            n->kind = ExpressionNode::Reference;
            n->name = m_text.mid(start, m_pos - start);
            return n;
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    QString m_text;
    int m_pos = 0;
};

// The operands decide the type of the result. Whole numbers stay whole except in a division, where
// 7 / 2 gives the double 3.5. Money with money or a whole number gives money. Everything else is
// worked out in long double and ends as money when one side is money, otherwise as a double.
QVariant arithmetic(const QString &op, const QVariant &a, const QVariant &b)
{
    // In + and - a NULL counts as nothing: NULL + 5 is 5, 5 - NULL is 5, NULL - 5 is worked out as
    // 0 - 5 = -5, and two NULLs stay NULL. In * and / one NULL makes the result NULL.
    if (a.isNull() || b.isNull() || !a.isValid() || !b.isValid()) {
        if (op == QLatin1String("+") || op == QLatin1String("-"))
            return a.isNull() || !a.isValid() ? (op == QLatin1String("-") && b.isValid() && !b.isNull()
                                                     ? arithmetic(op, QVariant(qint64(0)), b)
                                                     : b)
                                              : a;
        return QVariant();
    }
    // One text is enough to make + join both sides: 'No. ' + 7 gives "No. 7". The other operators
    // read a text as a number through toNumber.
    if (op == QLatin1String("+") && (a.metaType().id() == QMetaType::QString || b.metaType().id() == QMetaType::QString))
        return plainText(a) + plainText(b);
    const bool wa = isWhole(a), wb = isWhole(b);
    const bool ca = isCurrency(a), cb = isCurrency(b);
    // Division is missing from this branch on purpose: it falls through to the long double part,
    // so the fraction is kept.
    if (wa && wb) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        if (op == QLatin1String("+"))
            return x + y;
        if (op == QLatin1String("-"))
            return x - y;
        if (op == QLatin1String("*"))
            return x * y;
    }
    // A whole number is lifted to money by multiplying it with Scale, which keeps this step out of
    // floating point. Division is left to the part below.
    if ((ca || wa) && (cb || wb) && op != QLatin1String("/")) {
        const core::Currency x = ca ? a.value<core::Currency>() : core::Currency::fromRaw(a.toLongLong() * core::Currency::Scale);
        const core::Currency y = cb ? b.value<core::Currency>() : core::Currency::fromRaw(b.toLongLong() * core::Currency::Scale);
        if (op == QLatin1String("+"))
            return QVariant::fromValue(x + y);
        if (op == QLatin1String("-"))
            return QVariant::fromValue(x - y);
        // * : exact when one side is whole
        if (wa)
            return QVariant::fromValue(core::Currency::fromRaw(y.raw() * a.toLongLong()));
        // A raw value times a whole number is already the raw value of the product, so nothing is
        // rescaled. Money times money would carry Scale twice, which is why that case alone goes
        // through fromDouble.
        if (wb)
            return QVariant::fromValue(core::Currency::fromRaw(x.raw() * b.toLongLong()));
        return QVariant::fromValue(core::Currency::fromDouble(x.toLongDouble() * y.toLongDouble()));
    }
    const long double x = toNumber(a), y = toNumber(b);
    long double r = 0;
    if (op == QLatin1String("+"))
        r = x + y;
    else if (op == QLatin1String("-"))
        r = x - y;
    else if (op == QLatin1String("*"))
        r = x * y;
    else {
        // Dividing by zero gives NULL and no error; a following + or - then treats it as nothing.
        if (y == 0)
            return QVariant();
        r = x / y;
    }
    // One side in money is enough: 10.00 / 4 ends as money of 2.50, and so does a product of money
    // and a double.
    if (ca || cb)
        return QVariant::fromValue(core::Currency::fromDouble(r));
    return double(r);
}

// Works from the root down and asks the resolver for a reference whenever it meets one, so a name
// used twice can be asked for twice. "not", "and", "or" and comparisons give a Bool; the
// arithmetic signs give what arithmetic returns.
QVariant evaluateNode(const ExpressionNode &n, const ReferenceResolver &resolver)
{
    switch (n.kind) {
    case ExpressionNode::Literal:
        return n.value;
    case ExpressionNode::Reference:
        return resolver.reference(n.name);
    case ExpressionNode::Unary: {
        const QVariant v = evaluateNode(*n.left, resolver);
        if (n.name == QLatin1String("not"))
            return !truthOf(v);
        // The sign is worked out as 0 - v, so whole numbers and money keep their type. A NULL
        // operand gives 0, following the rule for a missing right side.
        return arithmetic(QStringLiteral("-"), QVariant(qint64(0)), v);
    }
    case ExpressionNode::Binary:
        break;
    }
    // && and || stop as soon as the left side decides; the right side is then not evaluated and
    // its references are not asked for.
    if (n.name == QLatin1String("and"))
        return truthOf(evaluateNode(*n.left, resolver)) && truthOf(evaluateNode(*n.right, resolver));
    if (n.name == QLatin1String("or"))
        return truthOf(evaluateNode(*n.left, resolver)) || truthOf(evaluateNode(*n.right, resolver));
    const QVariant a = evaluateNode(*n.left, resolver);
    const QVariant b = evaluateNode(*n.right, resolver);
    const QString &op = n.name;
    // compareValues gives a number below, at or above 0, and comparisonHolds decides whether the
    // operator accepts it.
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String("<=")
        || op == QLatin1String(">") || op == QLatin1String(">="))
        return dataset::comparisonHolds(op, compareValues(a, b));
    return arithmetic(op, a, b);
}

} // namespace

// Goes by the type alone: the text '12' is not a number here, though compareValues and arithmetic
// may still read it as one.
bool isNumber(const QVariant &v)
{
    if (isCurrency(v) || isWhole(v))
        return true;
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// NULL is false, a number is true unless it is 0, and a text is false when blank or when it is the
// word false in any letter case. The text '0' is therefore true while the number 0 is false.
bool truthOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return toNumber(v) != 0;
    const QString s = v.toString().trimmed();
    return !s.isEmpty() && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

// Gives a value below, at or above 0; callers should look at the sign, since comparing texts need
// not give exactly -1 or 1. The rules are tried in order: NULL, two numbers, a number against a
// text, two dates, and finally the printed texts with letter case counting.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb) {
        // NULL equals an empty text, and stands before everything else.
        const QString sa = na ? QString() : plainText(a), sb = nb ? QString() : plainText(b);
        if (sa.isEmpty() && sb.isEmpty())
            return 0;
        return na ? -1 : 1;
    }
    if (isNumber(a) && isNumber(b)) {
        // Two whole numbers skip this branch and are compared as qint64, exactly over its full
        // range.
        if (isCurrency(a) || isCurrency(b) || !(isWhole(a) && isWhole(b))) {
            const long double x = toNumber(a), y = toNumber(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumber(a) != isNumber(b)) {
        // A number against a text: compare as numbers when the text reads as one.
        bool ok = false;
        const QString text = isNumber(a) ? b.toString() : a.toString();
        const double d = text.trimmed().toDouble(&ok);
        // So 9 against '10' compares as 9 < 10, whereas as texts '10' would stand before '9'. A
        // text that is no number falls through to the text comparison at the end.
        if (ok) {
            const long double x = isNumber(a) ? toNumber(a) : d, y = isNumber(a) ? d : toNumber(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    const int id = a.metaType().id();
    // Both sides must have the same type to be compared as points in time; a plain date counts as
    // the start of its day.
    if ((id == QMetaType::QDate || id == QMetaType::QDateTime) && b.metaType().id() == id) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(plainText(a), plainText(b));
}

// Follows the rules of + in expressions, so a running total can start as NULL: NULL + 5 is 5.
// Texts are joined, not added up.
QVariant addValues(const QVariant &a, const QVariant &b)
{
    return arithmetic(QStringLiteral("+"), a, b);
}

// A blank text is no error: it gives an expression without a root, which evaluates to an invalid
// value, and truthOf takes that as false.
Expression Expression::parse(const QString &text)
{
    Expression e;
    if (text.trimmed().isEmpty())
        return e;
    Parser p(text);
    e.m_root = p.parseAll();
    return e;
}

QVariant Expression::evaluate(const ReferenceResolver &resolver) const
{
    if (!m_root)
        return QVariant();
    return evaluateNode(*m_root, resolver);
}

// Cuts the text into literals and {name|format} references. "Sum {Total|0.00} of {Count}" gives
// four segments: "Sum ", Total with format 0.00, " of " and Count without a format. A single "}"
// outside a reference is an ordinary character, but a single "{" must be closed.
TextTemplate TextTemplate::parse(const QString &text)
{
    TextTemplate t;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // Doubled braces stand for one brace and are tested before the single "{"; otherwise "{{"
        // would open a reference.
        if (c == QLatin1Char('{') && i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
            literal += c;
            i += 2;
            continue;
        }
        if (c == QLatin1Char('}') && i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
            literal += c;
            i += 2;
            continue;
        }
        if (c == QLatin1Char('{')) {
            const int end = text.indexOf(QLatin1Char('}'), i);
            if (end < 0)
                throw ExpressionError(QStringLiteral("The text \"%1\" cannot be read: a \"}\" is missing").arg(text));
            // The literal gathered so far goes in before the reference, which keeps the order of
            // the text. An empty one is left out, so two references side by side give two
            // segments.
            if (!literal.isEmpty())
                t.m_segments.append({literal, QString(), false});
            literal.clear();
            const QString inside = text.mid(i + 1, end - i - 1);
            const int bar = inside.indexOf(QLatin1Char('|'));
            Segment s;
            s.reference = true;
            s.text = (bar < 0 ? inside : inside.left(bar)).trimmed();
            // The first bar splits name and format, so a format may hold further bars. The name is
            // trimmed and the format is not.
            s.format = bar < 0 ? QString() : inside.mid(bar + 1);
            if (s.text.isEmpty())
                throw ExpressionError(QStringLiteral("The text \"%1\" cannot be read: \"{}\" names nothing").arg(text));
            t.m_segments.append(s);
            i = end + 1;
            continue;
        }
        literal += c;
        ++i;
    }
    if (!literal.isEmpty())
        t.m_segments.append({literal, QString(), false});
    return t;
}

namespace {
bool isPageToken(const QString &name)
{
    return name.compare(QLatin1String("PageNumber"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("PageCount"), Qt::CaseInsensitive) == 0;
}
} // namespace

// With keepPageTokens the result is meant for expandPageTokens: page tokens stay in braces, and
// any other "{", from literals or from data, is doubled so that the second pass does not take it
// for a token. Without it the page names go to the resolver like other names and braces come out
// single.
QString TextTemplate::expand(const ReferenceResolver &resolver, bool keepPageTokens) const
{
    QString out;
    for (const Segment &s : m_segments) {
        if (!s.reference)
            out += keepPageTokens ? QString(s.text).replace(QLatin1Char('{'), QLatin1String("{{")) : s.text;
        else if (keepPageTokens && isPageToken(s.text))
            out += QLatin1Char('{') + s.text + QLatin1Char('}');
        else {
            // A value "{x}" becomes "{{x}" when tokens are kept, and the second pass turns it back
            // into "{x}". The "}" needs no doubling, as that pass copies it unchanged.
            const QString v = formatValue(resolver.reference(s.text), s.format);
            out += keepPageTokens ? QString(v).replace(QLatin1Char('{'), QLatin1String("{{")) : v;
        }
    }
    return out;
}

// The second pass over a text made by expand with keepPageTokens, which ensures that a "{" is
// either doubled or opens a closed page token. "{PageNumber} / {PageCount}" with 3 and 12 gives "3
// / 12". A name other than PageNumber is taken as the count, which holds because expand leaves no
// third one.
QString TextTemplate::expandPageTokens(const QString &text, int pageNumber, int pageCount)
{
    QString out;
    int i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('{')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
                out += QLatin1Char('{');
                i += 2;
                continue;
            }
            const int end = text.indexOf(QLatin1Char('}'), i);
            const QString name = text.mid(i + 1, end - i - 1);
            out += QString::number(name.compare(QLatin1String("PageNumber"), Qt::CaseInsensitive) == 0 ? pageNumber
                                                                                                       : pageCount);
            i = end + 1;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// The order of the tests matters, since several types pass more than one. An empty format or a
// NULL value prints plainly, and so does a type without a format of its own, such as text,
// whatever format was given.
QString formatValue(const QVariant &value, const QString &format)
{
    if (format.isEmpty() || !value.isValid() || value.isNull())
        return plainText(value);
    // Drops the time of day. It must stand before the general branch for date-times, which would
    // read the word as a date pattern.
    if (format == QLatin1String("date") && value.metaType().id() == QMetaType::QDateTime)
        return plainText(value.toDateTime().date());
    // Money also passes isNumber, so it is tested first; otherwise it would be turned into a
    // double and formatted as one.
    if (isCurrency(value))
        return dataset::displayformat::formatCurrency(format, value.value<core::Currency>());
    if (isNumber(value))
        return dataset::displayformat::formatFloat(format, value.toDouble());
    const int id = value.metaType().id();
    if (id == QMetaType::QDate)
        return value.toDate().toString(format);
    if (id == QMetaType::QDateTime)
        return value.toDateTime().toString(format);
    return plainText(value);
}

} // namespace report
