#pragma once

#include "diagnostics/debugboxview.h"

#include <QHash>
#include <QList>
#include <QTextCharFormat>

// Decides the look of each line of the debug window from the registered
// start/stop pairs. Lines are fed in order; a start line opens its pair's
// range, the matching stop line closes it, and both ends belong to the
// range. Ranges nest: an inner range shows its own look and the outer one
// resumes after the inner stop line. A stop line whose range is not open
// closes nothing, and a stop line for an outer range also closes the ranges
// opened inside it (their stop lines went missing after an error).
class TqdxDebugBoxHighlighter {
public:
    void AddHighlight(const TqdxHighlight &pair);
    // Forget the open ranges; the next line is the first of the document.
    void Restart();
    QTextCharFormat FormatForLine(const QString &line);

    static QTextCharFormat FormatOf(const TqdxHighlight &pair);

private:
    QList<TqdxHighlight> m_pairs;
    QHash<QString, int> m_byStartKey;
    QHash<QString, int> m_byStopKey;
    QList<int> m_open;   // indexes into m_pairs, innermost last
};
