/*
 * Picks a line's format with a stack of open pairs: a line equal to a start key pushes its pair,
 * and lines that match no key take the innermost pair's look. The answer depends on the lines
 * before, so each line must be passed once, in document order.
 */
#include "diagnostics/windows/debugboxhighlighter.h"

#include <QFont>

void TqdxDebugBoxHighlighter::AddHighlight(const TqdxHighlight &pair)
{
    if (m_byStartKey.contains(pair.StartKey))
        return;
    const int index = int(m_pairs.size());
    m_pairs.append(pair);
    m_byStartKey.insert(pair.StartKey, index);
    m_byStopKey.insert(pair.StopKey, index);
}

void TqdxDebugBoxHighlighter::Restart()
{
    m_open.clear();
}

QTextCharFormat TqdxDebugBoxHighlighter::FormatForLine(const QString &line)
{
    if (const auto start = m_byStartKey.constFind(line); start != m_byStartKey.cend()) {
        m_open.append(*start);
        return FormatOf(m_pairs.at(*start));
    }
    if (const auto stop = m_byStopKey.constFind(line); stop != m_byStopKey.cend()) {
        const qsizetype at = m_open.lastIndexOf(*stop);
        if (at >= 0) {
            // With pairs 0, 1 and 2 open, the stop line of 1 is found at position 1; cutting to
            // length 1 leaves 0 open.
            m_open.resize(at);
            return FormatOf(m_pairs.at(*stop));
        }
    }
    if (m_open.isEmpty())
        return QTextCharFormat();
    return FormatOf(m_pairs.at(m_open.last()));
}

QTextCharFormat TqdxDebugBoxHighlighter::FormatOf(const TqdxHighlight &pair)
{
    QTextCharFormat format;
    if (pair.TextColour.isValid())
        format.setForeground(pair.TextColour);
    if (pair.Style == TqdxHighlight::BlockStyle) {
        format.setFontWeight(QFont::Bold);
        format.setBackground(QColor(0xEE, 0xEE, 0xEE));
    }
    return format;
}
