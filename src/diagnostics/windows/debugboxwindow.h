#pragma once

#include "diagnostics/debugboxview.h"

#include <QWidget>

#include <memory>

class QPlainTextEdit;
class TqdxDebugBox;
class TqdxDebugBoxHighlighter;

// The debug window: a stay-on-top, sizeable top-level window with only the
// system menu, showing the trace lines read-only in a small fixed font
// without word wrap, each registered start..stop range coloured.
class TqdxDebugBoxWindow : public QWidget, public TqdxDebugBoxView {
    Q_OBJECT
public:
    explicit TqdxDebugBoxWindow(QWidget *parent = nullptr);
    ~TqdxDebugBoxWindow() override;

    // Makes every debug-box component created from now on show this window.
    static void Install();

    void AppendLine(const QString &line) override;
    void ClearLines() override;
    void SetCaption(const QString &caption) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetShown(bool shown) override;
    void AddHighlight(const TqdxHighlight &pair) override;
    void Refresh() override;
    QSize ScreenSize() const override;

    QPlainTextEdit *Memo() const { return m_memo; }

private:
    QPlainTextEdit *m_memo;
    std::unique_ptr<TqdxDebugBoxHighlighter> m_highlighter;
};
