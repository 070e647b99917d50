#pragma once

#include "platform/widgets/boundcontrol.h"

#include <QWidget>

class QComboBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace widgets {

// A rich-text editor bound to a memo field that holds HTML (a plain text
// in the field is shown as plain text). A small tool bar sets bold, italic,
// underline (also Ctrl+B, Ctrl+I, Ctrl+U), the font size and the text
// colour of the selection, and makes its paragraphs a bulleted list; written
// on focus-out and before a post. A paste from another program keeps its
// tables and formatting and stores its pictures in the text itself (a
// picture that cannot be read is left out), so the note never depends on
// files or links of that program.
class DBRichEdit : public BoundControl<QWidget> {
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget *parent = nullptr);


    QTextEdit *editor() const { return m_edit; }
    bool toolBarVisible() const;
    void setToolBarVisible(bool visible);

    // The formatting actions of the tool bar; each starts the edit first.
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setFontPointSize(qreal size);
    void setTextColor(const QColor &colour);
    // Makes the paragraphs of the selection a bulleted list, or takes them
    // out of their list.
    void setBulletList(bool on);

private:
    bool beginFormat();
    void applyFormat(const QTextCharFormat &format);
    void showFormat();

    QWidget *m_toolBar;
    QToolButton *m_bold;
    QToolButton *m_italic;
    QToolButton *m_underline;
    QComboBox *m_size;
    QToolButton *m_colour;
    QToolButton *m_list;
    QTextEdit *m_edit;
    bool m_loading = false;
};

} // namespace widgets
