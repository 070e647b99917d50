#pragma once

#include "diagnostics/debugboxview.h"
#include "platform/core/exception.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace diagnostics {

// Raised when placing the debug window would overflow an int.
class EIntOverflow : public core::Exception {
public:
    EIntOverflow() : core::Exception(QStringLiteral("Integer overflow")) {}
    QString className() const override { return QStringLiteral("EIntOverflow"); }
};

} // namespace diagnostics

enum TPositions { poTopLeft, poBottomLeft, poTopRight, poBottomRight };

// The debug-window component: it keeps the trace lines while it is visible,
// turns colour markers into highlighted ranges and places its window in a
// corner of the screen. The window itself is a TqdxDebugBoxView made by the
// factory the program installs at start-up; without one the component keeps
// its lines and pairs all the same.
class TqdxDebugBox : public QObject {
    Q_OBJECT
public:
    using ViewFactory = std::function<std::unique_ptr<TqdxDebugBoxView>(TqdxDebugBox &)>;

    // The factory applies to components created afterwards; an empty one
    // means no window.
    static void setViewFactory(ViewFactory factory);
    static const ViewFactory &viewFactory();

    explicit TqdxDebugBox(QObject *owner = nullptr);
    ~TqdxDebugBox() override;

    void AddLine(const QString &text);
    // Rewrites a line that carries a colour marker and registers its pair the
    // first time the start key is seen.
    QString ApplyColourMarkers(const QString &line);
    void Clear();
    // Only while Visible; the file is replaced. A file error raises core::Exception.
    void SaveToFile(const QString &fileName) const;

    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TPositions Position() const { return m_position; }
    void SetPosition(TPositions position);   // raises diagnostics::EIntOverflow
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    int Width() const { return m_width; }
    void SetWidth(int width);                // raises diagnostics::EIntOverflow
    int Height() const { return m_height; }
    void SetHeight(int height);              // raises diagnostics::EIntOverflow
    bool Populating() const { return m_populating; }
    void SetPopulating(bool populating) { m_populating = populating; }
    bool TimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(bool timeStamp) { m_timeStamp = timeStamp; }

    // Where the window was last placed.
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    const QStringList &Lines() const { return m_lines; }
    const QList<TqdxHighlight> &Highlights() const { return m_highlights; }
    bool IsRegistered(const QString &startKey) const { return m_registeredKeys.contains(startKey); }
    TqdxDebugBoxView *View() const { return m_view.get(); }

private:
    QSize screenSize() const;
    void place(TPositions position, int width, int height);
    void registerPair(const QString &name, const TqdxHighlight &look);

    QString m_caption;
    TPositions m_position = poTopRight;
    bool m_visible = false;
    bool m_populating = true;
    int m_width = 320;
    int m_height = 0;
    bool m_timeStamp = false;
    int m_left = 0;
    int m_top = 0;

    QStringList m_lines;
    QList<TqdxHighlight> m_highlights;
    QSet<QString> m_registeredKeys;
    std::unique_ptr<TqdxDebugBoxView> m_view;
};
