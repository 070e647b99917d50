/*
 * Compiles a filter text into a tree of nodes and tests rows against that tree. The parser pulls
 * tokens from the lexer one at a time, resolves field names to column indexes and converts most
 * literals to the type of the column they are compared with, so evaluation works on prepared
 * operands and does not read the text again. Malformed text, unknown fields and literals of the
 * wrong type raise DatabaseError during construction. Evaluation is two-valued: a comparison that
 * meets a NULL is simply false. Rows must list their values in the order of the columns given to
 * the constructor.
 */
#include "platform/dataset/filterexpression.h"

#include "platform/core/currency.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/fieldvalue.h"

#include <QRegularExpression>

namespace dataset {

namespace {

enum class Tok { End, Ident, String, Number, LParen, RParen, Op };

// `pos` is the zero-based index where the token starts. `text` holds the content without its
// delimiters: no quotes around a text, no brackets around a name.
struct Token {
    Tok kind = Tok::End;
    QString text;
    int pos = 0;
};

class Lexer {
public:
    explicit Lexer(const QString &s) : m_s(s) {}

    // Once the input is used up, each further call returns an End token again, so the parser may
    // look ahead freely.
    Token next()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        Token t;
        t.pos = m_i;
        if (m_i >= m_s.size())
            return t;
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('\'')) {
            ++m_i;
            QString out;
            for (;;) {
                if (m_i >= m_s.size())
                    fail(t.pos, QStringLiteral("unterminated text"));
                if (m_s[m_i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text: 'it''s' yields it's. A
                    // single quote ends the text.
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                out += m_s[m_i++];
            }
            t.kind = Tok::String;
            t.text = out;
            return t;
        }
        // A bracketed name runs to the first ']' and may contain spaces: [Unit Price] yields the
        // identifier Unit Price. There is no escape for ']' itself.
        if (c == QLatin1Char('[')) {
            const int end = m_s.indexOf(QLatin1Char(']'), m_i);
            if (end < 0)
                fail(t.pos, QStringLiteral("missing ]"));
            t.kind = Tok::Ident;
            t.text = m_s.mid(m_i + 1, end - m_i - 1);
            m_i = end + 1;
            return t;
        }
        // Takes a plain run of digits and dots, without sign or exponent. A run such as 1.2.3
        // comes out as one token; bindLiteral rejects it when the column is numeric.
        if (c.isDigit() || (c == QLatin1Char('.') && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
            int j = m_i;
            while (j < m_s.size() && (m_s[j].isDigit() || m_s[j] == QLatin1Char('.')))
                ++j;
            t.kind = Tok::Number;
            t.text = m_s.mid(m_i, j - m_i);
            m_i = j;
            return t;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = m_i;
            while (j < m_s.size() && (m_s[j].isLetterOrNumber() || m_s[j] == QLatin1Char('_') || m_s[j] == QLatin1Char('$')))
                ++j;
            t.kind = Tok::Ident;
            t.text = m_s.mid(m_i, j - m_i);
            m_i = j;
            return t;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            t.kind = c == QLatin1Char('(') ? Tok::LParen : Tok::RParen;
            t.text = c;
            ++m_i;
            return t;
        }
        // Longer operators stand before their own prefixes, because the first match wins. With "<"
        // ahead of "<=", the text "<=" would split into two tokens.
        static const char *const ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">", "-"};
        for (const char *op : ops) {
            const QLatin1String o(op);
            if (m_s.mid(m_i, o.size()) == o) {
                t.kind = Tok::Op;
                t.text = o;
                m_i += int(o.size());
                return t;
            }
        }
        fail(t.pos, QStringLiteral("unexpected '%1'").arg(c));
    }

    // Takes a zero-based position and reports it one-based. Being noreturn, it lets next() and the
    // parser end a branch with it without returning a value.
    [[noreturn]] void fail(int pos, const QString &what) const
    {
        throw DatabaseError(QStringLiteral("Filter expression incorrectly terminated or malformed: %1 at position %2 in \"%3\"")
                                .arg(what)
                                .arg(pos + 1)
                                .arg(m_s));
    }

private:
    // A reference, so the text must outlive the lexer. That holds because the parser owning it is
    // a local of the FilterExpression constructor.
    const QString &m_s;
    int m_i = 0;
};

// Keywords reach the parser as identifiers and are told apart here, ignoring case. A quoted 'and'
// is a String token and so does not count as a keyword.
bool keyword(const Token &t, const char *word)
{
    return t.kind == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

// `kind` decides which members mean anything. Or and And have two children, Not has one, the rest
// have none. A Compare node has one of three right sides: another column, `number`, or `literal`.
struct FilterExpression::Node {
    enum Kind { Or, And, Not, Compare, IsNull, Like, Const } kind = Const;
    std::vector<std::unique_ptr<Node>> children;
    // Compare / IsNull / Like
    QString op;
    int column = -1;            // left side is a column
    FieldType type = FieldType::String;
    // Zero or more makes evaluate() compare two columns of the same row and ignore the literal
    // members.
    int rightColumn = -1;       // right side is a column
    FieldType rightType = FieldType::String;
    QVariant literal;           // canonical for the column's type when possible
    long double number = 0;     // numeric literal when it does not fit the column's type
    // When set, evaluate() compares through `number` and does not look at `literal`.
    bool numericLiteral = false;
    bool exactLiteral = false;  // literal holds the column's canonical type
    bool caseInsensitive = false;
    // Turns IS NULL into IS NOT NULL and LIKE into NOT LIKE. A leading NOT builds a separate Not
    // node instead.
    bool negate = false;
    QRegularExpression pattern;
    bool constValue = false;
};

namespace {

using Node = FilterExpression::Node;

// Recursive descent with one token of lookahead: m_tok is the first token not yet consumed, and
// each parse method leaves it just behind what it has read. OR binds loosest, then AND, then NOT,
// parentheses and single conditions.
class Parser {
public:
    Parser(const QString &text, const QVector<FieldDef> &columns, bool ci)
        : m_lex(text), m_columns(columns), m_ci(ci)
    {
        m_tok = m_lex.next();
    }

    // Input left over after a complete expression is an error: "A = 1 B = 2" fails at B. An empty
    // text fails too, since an operand is expected first.
    std::unique_ptr<Node> parse()
    {
        auto n = parseOr();
        if (m_tok.kind != Tok::End)
            m_lex.fail(m_tok.pos, QStringLiteral("unexpected '%1'").arg(m_tok.text));
        return n;
    }

private:
    void advance() { m_tok = m_lex.next(); }

    // Chains group to the left, so "a or b or c" becomes Or(Or(a, b), c). Because the operands
    // come from parseAnd(), "a or b and c" is read as "a or (b and c)".
    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (keyword(m_tok, "or")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Or;
            n->children.push_back(std::move(left));
            n->children.push_back(parseAnd());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseFactor();
        while (keyword(m_tok, "and")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::And;
            n->children.push_back(std::move(left));
            n->children.push_back(parseFactor());
            left = std::move(n);
        }
        return left;
    }

    // Holds a column index, NULL or a literal. Numbers stay as written until the column on the
    // other side is known, so that bindLiteral can choose how to read them.
    struct Operand {
        int column = -1;
        QVariant value;     // literal (QString for texts, QString for numbers as written)
        bool isNumber = false;
        bool isNull = false;
    };

    Operand parseOperand()
    {
        Operand o;
        // The lexer delivers a minus sign as an operator, so the sign is joined to its number
        // here. It applies to number literals alone; "-Qty" is an error.
        if (m_tok.kind == Tok::Op && m_tok.text == QLatin1String("-")) {
            advance();
            if (m_tok.kind != Tok::Number)
                m_lex.fail(m_tok.pos, QStringLiteral("number expected"));
            o.isNumber = true;
            o.value = QStringLiteral("-") + m_tok.text;
            advance();
            return o;
        }
        switch (m_tok.kind) {
        case Tok::String:
            o.value = m_tok.text;
            break;
        case Tok::Number:
            o.isNumber = true;
            o.value = m_tok.text;
            break;
        case Tok::Ident:
            if (keyword(m_tok, "null")) {
                o.isNull = true;
            } else if (keyword(m_tok, "true") || keyword(m_tok, "false")) {
                o.value = keyword(m_tok, "true");
            } else {
                o.column = columnOf(m_tok.text);
                if (o.column < 0)
                    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(m_tok.text));
            }
            break;
        default:
            m_lex.fail(m_tok.pos, QStringLiteral("operand expected"));
        }
        advance();
        return o;
    }

    // NOT takes just the next factor: "not A = 1 and B = 2" means "(not A = 1) and B = 2".
    std::unique_ptr<Node> parseFactor()
    {
        if (keyword(m_tok, "not")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Not;
            n->children.push_back(parseFactor());
            return n;
        }
        if (m_tok.kind == Tok::LParen) {
            advance();
            auto n = parseOr();
            if (m_tok.kind != Tok::RParen)
                m_lex.fail(m_tok.pos, QStringLiteral("')' expected"));
            advance();
            return n;
        }
        // Kept because the left operand has been consumed by the time the checks below find that
        // it is not a field.
        const int startPos = m_tok.pos;
        Operand left = parseOperand();
        if (keyword(m_tok, "is")) {
            advance();
            bool negate = false;
            if (keyword(m_tok, "not")) {
                negate = true;
                advance();
            }
            if (!keyword(m_tok, "null"))
                m_lex.fail(m_tok.pos, QStringLiteral("NULL expected"));
            advance();
            if (left.column < 0)
                m_lex.fail(startPos, QStringLiteral("field expected"));
            auto n = std::make_unique<Node>();
            n->kind = Node::IsNull;
            n->column = left.column;
            n->negate = negate;
            return n;
        }
        bool notLike = false;
        if (keyword(m_tok, "not")) {
            advance();
            notLike = true;
            if (!keyword(m_tok, "like"))
                m_lex.fail(m_tok.pos, QStringLiteral("LIKE expected"));
        }
        if (keyword(m_tok, "like")) {
            advance();
            Operand right = parseOperand();
            if (left.column < 0 || right.column >= 0 || right.isNull)
                m_lex.fail(startPos, QStringLiteral("field LIKE 'pattern' expected"));
            auto n = std::make_unique<Node>();
            n->kind = Node::Like;
            n->column = left.column;
            n->type = m_columns[left.column].type;
            n->negate = notLike;
            QString rx;
            // Translates the pattern character by character, escaping everything but the two
            // wildcards: "A_%" becomes "A..*", while a dot in the pattern matches just a dot.
            for (QChar ch : right.value.toString()) {
                if (ch == QLatin1Char('%'))
                    rx += QStringLiteral(".*");
                else if (ch == QLatin1Char('_'))
                    rx += QLatin1Char('.');
                else
                    rx += QRegularExpression::escape(QString(ch));
            }
            // Anchored at both ends, so "ab%" does not match "xab"; a free match at the front
            // needs its own '%'.
            n->pattern = QRegularExpression(QRegularExpression::anchoredPattern(rx),
                                            m_ci ? QRegularExpression::CaseInsensitiveOption
                                                 : QRegularExpression::NoPatternOption);
            return n;
        }
        if (m_tok.kind != Tok::Op || m_tok.text == QLatin1String("-"))
            m_lex.fail(m_tok.pos, QStringLiteral("comparison expected"));
        // From here on there is one spelling of "not equal", which the NULL case below relies on
        // when it sets `negate`.
        QString op = m_tok.text == QLatin1String("!=") ? QStringLiteral("<>") : m_tok.text;
        advance();
        Operand right = parseOperand();
        // Puts the column on the left and mirrors the operator to keep the meaning: "5 < Qty"
        // becomes "Qty > 5". "=" and "<>" are symmetric and stay. If the left side is still no
        // column afterwards, both sides are literals.
        if (left.column < 0 && right.column >= 0) {
            std::swap(left, right);
            if (op == QLatin1String("<"))
                op = QStringLiteral(">");
            else if (op == QLatin1String(">"))
                op = QStringLiteral("<");
            else if (op == QLatin1String("<="))
                op = QStringLiteral(">=");
            else if (op == QLatin1String(">="))
                op = QStringLiteral("<=");
        }
        auto n = std::make_unique<Node>();
        if (left.column < 0) {
            // Two literals: decided once.
            n->kind = Node::Const;
            const int c = left.value.toString().compare(right.value.toString());
            // A NULL on either side makes the result false whatever the operator is.
            n->constValue = !left.isNull && !right.isNull && compareResult(op, c);
            return n;
        }
        n->column = left.column;
        n->type = m_columns[left.column].type;
        n->op = op;
        n->caseInsensitive = m_ci;
        if (right.isNull) {
            // "= NULL" / "<> NULL" read as IS [NOT] NULL.
            n->kind = Node::IsNull;
            n->negate = op == QLatin1String("<>");
            return n;
        }
        n->kind = Node::Compare;
        if (right.column >= 0) {
            n->rightColumn = right.column;
            n->rightType = m_columns[right.column].type;
            return n;
        }
        bindLiteral(*n, right);
        return n;
    }

    // Chooses the form in which evaluate() will meet the literal. A number against a numeric
    // column is stored as a Currency or as `number`; everything else, such as a quoted date, goes
    // through convert(). Doing this once while parsing reports a bad literal before any row is
    // tested.
    void bindLiteral(Node &n, const Operand &lit)
    {
        if (fieldvalue::isNumeric(n.type) && lit.isNumber) {
            const QString text = lit.value.toString();
            if (fieldvalue::isMoney(n.type)) {
                core::Currency c;
                // A text that Currency does not accept falls through to the floating-point path
                // below, and numberOf() then widens the column's value for the comparison.
                if (core::Currency::fromString(text, &c)) {
                    n.literal = QVariant::fromValue(c);
                    n.exactLiteral = true;
                    return;
                }
            } else if (fieldvalue::isInteger(n.type) && !text.contains(QLatin1Char('.'))) {
                bool ok = false;
                const qint64 v = text.toLongLong(&ok);
                if (ok) {
                    n.numericLiteral = true;
                    n.number = v;
                    return;
                }
            }
            bool ok = false;
            n.number = text.toDouble(&ok);
            n.numericLiteral = true;
            if (!ok)
                m_lex.fail(0, QStringLiteral("bad number %1").arg(text));
            return;
        }
        try {
            // Size 0 keeps a text literal at full length. Cut to a declared size of 3, 'abcd'
            // would wrongly equal a stored 'abc'.
            n.literal = fieldvalue::convert(lit.value, n.type, 0, m_columns[n.column].name);
            n.exactLiteral = true;
        } catch (const core::Exception &e) {
            throw DatabaseError(QStringLiteral("Type mismatch in expression: %1").arg(e.message()));
        }
    }

public:
    // Public because evaluate() calls it from outside the class.
    static bool compareResult(const QString &op, int c) { return comparisonHolds(op, c); }

private:
    // Ignores case. If two columns share a name, the first one wins. Returns -1 when there is
    // none.
    int columnOf(const QString &name) const
    {
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    Lexer m_lex;
    const QVector<FieldDef> &m_columns;
    bool m_ci;
    Token m_tok;
};

// Widens a column value for comparison with `number`. Expects a non-NULL value of a numeric
// column: evaluate() has already dealt with NULL, and bindLiteral sets numericLiteral for numeric
// types alone. The money types take the default branch.
long double numberOf(const QVariant &v, FieldType type)
{
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer: return v.toInt();
    case FieldType::Largeint: return v.toLongLong();
    case FieldType::Float: return v.toDouble();
    default: return v.value<core::Currency>().toLongDouble();
    }
}

// A NULL makes Compare and Like false, and Not simply inverts that. With Qty NULL, "Qty <> 5"
// rejects the row, while "not (Qty = 5)" accepts it.
bool evaluate(const Node &n, const QVector<QVariant> &row)
{
    switch (n.kind) {
    case Node::Const: return n.constValue;
    case Node::Or: return evaluate(*n.children[0], row) || evaluate(*n.children[1], row);
    case Node::And: return evaluate(*n.children[0], row) && evaluate(*n.children[1], row);
    case Node::Not: return !evaluate(*n.children[0], row);
    // An invalid variant is NULL. For IS NULL `negate` is false, so the test holds when isValid()
    // is false; for IS NOT NULL both must be true.
    case Node::IsNull: return row[n.column].isValid() == n.negate;
    case Node::Like: {
        const QVariant &v = row[n.column];
        if (!v.isValid())
            return false;
        // Matches against the locale-free text, so LIKE works on other types as well: '2024-03%'
        // finds the dates of that month.
        const bool m = n.pattern.match(fieldvalue::toText(v, n.type)).hasMatch();
        return m != n.negate;
    }
    case Node::Compare: {
        const QVariant &v = row[n.column];
        if (!v.isValid())
            return false;
        int c = 0;
        if (n.rightColumn >= 0) {
            QVariant w = row[n.rightColumn];
            if (!w.isValid())
                return false;
            // The right value is brought to the left column's type for each row. One that cannot
            // be converted, say "abc" against an Integer, makes the row fail the condition instead
            // of aborting the filtering.
            if (n.rightType != n.type) {
                try {
                    w = fieldvalue::convert(w, n.type);
                } catch (const core::Exception &) {
                    return false;
                }
            }
            // Without a collator, texts compare by code point, or in QString's case-insensitive
            // order when the filter ignores case.
            c = fieldvalue::compare(v, w, n.type, nullptr, n.caseInsensitive);
        } else if (n.numericLiteral) {
            const long double x = numberOf(v, n.type);
            c = x < n.number ? -1 : (x > n.number ? 1 : 0);
        } else {
            c = fieldvalue::compare(v, n.literal, n.type, nullptr, n.caseInsensitive);
        }
        return Parser::compareResult(n.op, c);
    }
    }
    return false;
}

} // namespace

// The parser refers to `text` and `columns` just for the length of this call; the finished tree
// keeps indexes and values of its own. If parsing throws, no object comes into being, so matches()
// can rely on a root.
FilterExpression::FilterExpression(const QString &text, const QVector<FieldDef> &columns, bool caseInsensitive)
{
    Parser p(text, columns, caseInsensitive);
    m_root = p.parse();
}

// Defaulted here, below the definition of Node, because destroying the tree needs the complete
// type.
FilterExpression::~FilterExpression() = default;

// `row` must hold a canonical value or NULL at each column index the filter uses; the indexes are
// not checked against its size.
bool FilterExpression::matches(const QVector<QVariant> &row) const
{
    return evaluate(*m_root, row);
}

// Just the sign of `order` counts: negative means the left side sorts first. So "<=" holds for -1
// and 0 but not for 1. An operator not tested above the last line is treated as ">=".
bool comparisonHolds(const QString &op, int order)
{
    if (op == QLatin1String("="))
        return order == 0;
    if (op == QLatin1String("<>") || op == QLatin1String("!="))
        return order != 0;
    if (op == QLatin1String("<"))
        return order < 0;
    if (op == QLatin1String("<="))
        return order <= 0;
    if (op == QLatin1String(">"))
        return order > 0;
    return order >= 0;
}

} // namespace dataset
