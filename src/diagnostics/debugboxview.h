#pragma once

#include <QColor>
#include <QSize>
#include <QString>

// How the lines from a registered start line to its stop line look.
struct TqdxHighlight {
    enum Style { NoStyle = 0, BlockStyle = 4 };

    QString StartKey;   // "BEG    " + name
    QString StopKey;    // "END    " + name
    int Style = NoStyle;
    QColor TextColour;  // invalid: the view's own text colour
};

// What the debug-box component needs from the window that shows its lines.
// The component owns the lines and the registered pairs; a view only
// mirrors them, so the component works (and is tested) without a window.
class TqdxDebugBoxView {
public:
    virtual ~TqdxDebugBoxView() = default;

    virtual void AppendLine(const QString &line) = 0;
    virtual void ClearLines() = 0;
    virtual void SetCaption(const QString &caption) = 0;
    // Any int is possible here, negative sizes included.
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual void SetShown(bool shown) = 0;
    // A newly registered pair; lines already shown are re-coloured by Refresh().
    virtual void AddHighlight(const TqdxHighlight &pair) = 0;
    virtual void Refresh() = 0;
    virtual QSize ScreenSize() const = 0;
};
