/*
 * Compiles a mask into a flat list of instructions and matches text by tracking every position the
 * program can be in after each character. The constructor writes the program, addClosure resolves
 * Split instructions into the positions behind them, and check moves the set forward over the
 * text. check only reads the program and keeps its working sets local.
 */
#include "platform/core/picturemask.h"

namespace core {

PictureMaskError::PictureMaskError(const QString &mask)
    : core::Exception(QStringLiteral("Invalid picture mask \"%1\"").arg(mask))
{
}

PictureMask::PictureMask(const QString &mask) : m_mask(mask)
{
    if (mask.isEmpty())
        return;   // no program: any text
    // An optional part [body] compiles to: Split(body, after); body; and the
    // Split's second branch is patched once the closing bracket is seen.
    QVector<int> openSplits;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('#')) {
            m_program.append({Op::Digit, QChar(), 0, 0});
        } else if (c == QLatin1Char('[')) {
            openSplits.append(int(m_program.size()));
            // The first branch is the next instruction, the body; -1 stands until the bracket
            // closes. "#[#]" becomes 0 Digit, 1 Split(2, 3), 2 Digit, 3 Match.
            m_program.append({Op::Split, QChar(), int(m_program.size()) + 1, -1});
        } else if (c == QLatin1Char(']')) {
            if (openSplits.isEmpty())
                throw PictureMaskError(mask);
            // Taking the last open Split pairs the bracket with the innermost part, which is what
            // makes nesting work.
            m_program[openSplits.takeLast()].y = int(m_program.size());
        } else if (c == QLatin1Char(';')) {
            // Steps onto the escaped character so that the loop does not read it as a mask symbol.
            if (++i == mask.size())
                throw PictureMaskError(mask);
            m_program.append({Op::Literal, mask.at(i), 0, 0});
        } else {
            m_program.append({Op::Literal, c, 0, 0});
        }
    }
    if (!openSplits.isEmpty())
        throw PictureMaskError(mask);
    m_program.append({Op::Match, QChar(), 0, 0});
}

// A position stamped with the current generation is already in the set, so none is added twice and
// `seen` needs no clearing between characters. Split itself never enters the set. The recursion
// ends because both branches point forward.
void PictureMask::addClosure(QVector<int> &set, QVector<quint32> &seen, quint32 generation, int pc) const
{
    if (seen[pc] == generation)
        return;
    seen[pc] = generation;
    const Instruction &in = m_program.at(pc);
    if (in.op == Op::Split) {
        addClosure(set, seen, generation, in.x);
        addClosure(set, seen, generation, in.y);
    } else {
        set.append(pc);
    }
}

PictureMask::State PictureMask::check(const QString &text) const
{
    if (m_program.isEmpty())
        return State::Acceptable;
    QVector<quint32> seen(m_program.size(), 0);
    quint32 generation = 1;
    QVector<int> current;
    addClosure(current, seen, generation, 0);
    for (const QChar c : text) {
        ++generation;
        QVector<int> next;
        for (int pc : std::as_const(current)) {
            const Instruction &in = m_program.at(pc);
            // Match takes no character, so text running on past a complete match loses that
            // thread. With "#[#]", "1" leaves positions 2 and 3 and is acceptable, while "123" is
            // invalid.
            const bool takes = (in.op == Op::Digit && c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (in.op == Op::Literal && c == in.literal);
            if (takes)
                addClosure(next, seen, generation, pc + 1);
        }
        if (next.isEmpty())
            return State::Invalid;
        current.swap(next);
    }
    for (int pc : std::as_const(current))
        if (m_program.at(pc).op == Op::Match)
            return State::Acceptable;
    // Every thread still alive waits for a character and every way through
    // a mask ends at Match, so more typing can complete the text.
    return State::Intermediate;
}

} // namespace core
