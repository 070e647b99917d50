/*
 * Shows trace lines in a text box and colours them while they arrive. Each appended line goes
 * through the highlighter, which remembers the open ranges, so the text and the highlighter's
 * state must move together: clearing the text restarts it, and a recolouring replays the whole
 * document through it. After a replay the state is again that of the last line, and appending can
 * go on.
 */
#include "diagnostics/windows/debugboxwindow.h"

#include "diagnostics/debugbox.h"
#include "diagnostics/windows/debugboxhighlighter.h"

#include <QFont>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

TqdxDebugBoxWindow::TqdxDebugBoxWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_memo(new QPlainTextEdit(this)),
      m_highlighter(std::make_unique<TqdxDebugBoxHighlighter>())
{
    setObjectName(QStringLiteral("qdxDebugBoxWindow"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Otherwise the document would record an undo step for the appended lines and grow with them.
    m_memo->setUndoRedoEnabled(false);
    // Named rather than the platform's fixed font, which is proportional on
    // some platforms (the offscreen one among them); scripts/setup.sh
    // installs the family.
    QFont font(QStringLiteral("Liberation Mono"), 7);
    // The hint steers the font matching when the named family is not installed.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    m_memo->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_memo);
}

// Defined here because the header only declares the highlighter's class, and unique_ptr needs the
// full type to delete it.
TqdxDebugBoxWindow::~TqdxDebugBoxWindow() = default;

void TqdxDebugBoxWindow::Install()
{
    TqdxDebugBox::setViewFactory([](TqdxDebugBox &) { return std::make_unique<TqdxDebugBoxWindow>(); });
}

void TqdxDebugBoxWindow::AppendLine(const QString &line)
{
    QScrollBar *bar = m_memo->verticalScrollBar();
    // Read before the insertion, which can raise the maximum. The view then follows new lines only
    // if it stood at the end, and a reader who scrolled up keeps the place.
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(m_memo->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_memo->document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(line, m_highlighter->FormatForLine(line));
    if (atEnd)
        bar->setValue(bar->maximum());
}

void TqdxDebugBoxWindow::ClearLines()
{
    m_memo->clear();
    m_highlighter->Restart();
}

void TqdxDebugBoxWindow::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TqdxDebugBoxWindow::SetBounds(int left, int top, int width, int height)
{
    move(left, top);
    resize(width, height);
}

void TqdxDebugBoxWindow::SetShown(bool shown)
{
    setVisible(shown);
}

// Lines already shown keep their look until Refresh runs.
void TqdxDebugBoxWindow::AddHighlight(const TqdxHighlight &pair)
{
    m_highlighter->AddHighlight(pair);
}

void TqdxDebugBoxWindow::Refresh()
{
    // Re-colour every line from the top, so lines shown before a pair was
    // registered take its look too.
    m_highlighter->Restart();
    QTextCursor cursor(m_memo->document());
    cursor.beginEditBlock();
    for (QTextBlock block = m_memo->document()->begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        // A block's length counts its separator: "abc" at position 10 has length 4, so the
        // selection runs from 10 to 13 and stays within the line.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(m_highlighter->FormatForLine(block.text()));
    }
    cursor.endEditBlock();
    m_memo->viewport()->update();
}

QSize TqdxDebugBoxWindow::ScreenSize() const
{
    if (const QScreen *current = screen())
        return current->geometry().size();
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        return primary->geometry().size();
    return QSize(0, 0);
}
