/*
 * Takes the place of a real window in tests and turns the requests made of it into data that can
 * be compared. Apart from appended lines, requests become text in one ordered list, so a test can
 * check their sequence as well as their content.
 */
#pragma once

#include "diagnostics/debugboxview.h"

#include <QStringList>

// A debug-box view that records what the component asks of it, on a screen
// of a chosen size.
class RecordingView : public TqdxDebugBoxView {
public:
    // A test may change this while the box exists; ScreenSize returns the value it has at that
    // moment.
    QSize screen{1920, 1080};
    QStringList calls;
    QStringList lines;
    QList<TqdxHighlight> highlights;
    QString bounds;
    bool shown = false;

    // Not entered in calls, so a test can compare that list without the lines.
    void AppendLine(const QString &line) override { lines.append(line); }
    void ClearLines() override { lines.clear(); calls.append(QStringLiteral("clear")); }
    void SetCaption(const QString &caption) override { calls.append(QStringLiteral("caption ") + caption); }
    void SetBounds(int left, int top, int width, int height) override
    {
        bounds = QStringLiteral("%1,%2 %3x%4").arg(left).arg(top).arg(width).arg(height);
        calls.append(QStringLiteral("bounds ") + bounds);
    }
    void SetShown(bool s) override
    {
        shown = s;
        calls.append(s ? QStringLiteral("show") : QStringLiteral("hide"));
    }
    void AddHighlight(const TqdxHighlight &pair) override
    {
        highlights.append(pair);
        calls.append(QStringLiteral("highlight ") + pair.StartKey);
    }
    void Refresh() override { calls.append(QStringLiteral("refresh")); }
    QSize ScreenSize() const override { return screen; }
};
