/*
 * Edits a note kept as HTML in a field, with a tool bar that formats the selection. The link loads
 * the field into m_edit and writes it back as HTML, while m_loading and the document's modified
 * flag keep a load from counting as an edit. Formatting goes through beginFormat, which starts the
 * edit, then changes the text and marks the link modified. showFormat works the other way and sets
 * the tool bar from the text at the cursor. Pastes pass through PasteEdit, which turns pictures
 * into data URLs before they reach the note.
 */
#include "platform/widgets/dbrichedit.h"

#include "platform/dataset/field.h"
#include "platform/widgets/handlererrors.h"

#include <QBuffer>
#include <QColorDialog>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QComboBox>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTextList>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

namespace {

QToolButton *formatButton(QWidget *parent, const QString &text, const QString &tip, QFont::Weight weight,
                          bool italic, bool underline)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    // A press must not take the focus: the editor keeps the keyboard, and no write on focus-out is
    // set off in the middle of formatting.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    QFont font = button->font();
    font.setWeight(weight);
    font.setItalic(italic);
    font.setUnderline(underline);
    button->setFont(font);
    return button;
}

// A picture as a data URL, so the note holds the picture itself.
QString DataUrl(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Base64 makes four characters of every three bytes, so a picture of 300 kB as PNG adds about
    // 400 kB to the field.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The picture a pasted image names, read while its source still exists: a
// local file, or the picture the clipboard carries when the paste holds
// just one (a browser's copied image). Null when it cannot be read.
QImage PastedPicture(const QString &name, const QMimeData *carried)
{
    const QUrl url(name);
    // A file URL gives its local path and a name without a scheme is taken as a path; any other
    // scheme leaves the path empty, so nothing is fetched from the network.
    const QString path = url.isLocalFile() ? url.toLocalFile() : (url.scheme().isEmpty() ? name : QString());
    QImage image;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        image.load(path);
    if (image.isNull() && carried && carried->hasImage())
        image = qvariant_cast<QImage>(carried->imageData());
    return image;
}

// An editor whose pastes keep the note self-contained: HTML from another
// program (tables, lists, formatting) is taken as it is, but every picture
// in it is stored in the note itself, since the files and links it names
// (a temporary file of that program, a web address, a mail attachment) are
// gone or unreachable later; a picture that cannot be read is left out
// rather than stored as a dead reference. A bare picture is stored the
// same way.
class PasteEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        // QTextEdit does not take a bare picture by itself, and without a yes here the paste would
        // not be offered.
        return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
    }

    void insertFromMimeData(const QMimeData *source) override
    {
        if (source->hasHtml()) {
            // The pictures are replaced in a separate document, so the note never holds an outside
            // reference, even for a moment, and the paste goes in as a single insertion.
            QTextDocument pasted;
            pasted.setHtml(source->html());
            EmbedPictures(pasted, *source);
            textCursor().insertFragment(QTextDocumentFragment(&pasted));
            ensureCursorVisible();
            return;
        }
        // Text wins over a picture when the source offers both, so copied cells that also come
        // with an image of themselves are pasted as text.
        if (source->hasImage() && !source->hasText()) {
            const QImage image = qvariant_cast<QImage>(source->imageData());
            if (!image.isNull()) {
                QTextImageFormat format;
                format.setName(DataUrl(image));
                textCursor().insertImage(format);
                ensureCursorVisible();
            }
            return;
        }
        QTextEdit::insertFromMimeData(source);
    }

private:
    static void EmbedPictures(QTextDocument &document, const QMimeData &source)
    {
        // Collected first: changing a fragment splits the blocks' fragments.
        QList<std::pair<int, QTextImageFormat>> pictures;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isImageFormat())
                    continue;
                // An image fragment may hold several pictures, one character each.
                for (int i = 0; i < fragment.length(); ++i)
                    pictures.append({fragment.position() + i, fragment.charFormat().toImageFormat()});
            }
        }
        // From the end, so the positions before stay valid as pictures go.
        for (auto it = pictures.crbegin(); it != pictures.crend(); ++it) {
            QTextCursor cursor(&document);
            cursor.setPosition(it->first);
            // A picture takes up exactly one character in the document, so this selects it and
            // nothing else.
            cursor.setPosition(it->first + 1, QTextCursor::KeepAnchor);
            QTextImageFormat format = it->second;
            if (format.name().startsWith(QLatin1String("data:image/")))
                continue;
            // With several pictures there is no telling which one the clipboard image shows, so it
            // is offered only for a single one. Pictures that are already embedded count too.
            const QImage image = PastedPicture(format.name(), pictures.size() == 1 ? &source : nullptr);
            if (image.isNull()) {
                cursor.removeSelectedText();
                continue;
            }
            // Only the name is replaced; the copied format keeps the width and height the paste
            // gave the picture.
            format.setName(DataUrl(image));
            cursor.setCharFormat(format);
        }
    }
};

} // namespace

// The buttons and the size box are created as children of m_toolBar, so m_toolBar must stay
// declared before them in the class.
DBRichEdit::DBRichEdit(QWidget *parent)
    : BoundControl(parent), m_toolBar(new QWidget(this)),
      m_bold(formatButton(m_toolBar, QStringLiteral("B"), tr("Bold"), QFont::Bold, false, false)),
      m_italic(formatButton(m_toolBar, QStringLiteral("I"), tr("Italic"), QFont::Normal, true, false)),
      m_underline(formatButton(m_toolBar, QStringLiteral("U"), tr("Underline"), QFont::Normal, false, true)),
      m_size(new QComboBox(m_toolBar)), m_colour(new QToolButton(m_toolBar)),
      m_list(formatButton(m_toolBar, QStringLiteral("\u2022"), tr("Bulleted list"), QFont::Bold, false, false)),
      m_edit(new PasteEdit(this))
{
    auto *tools = new QHBoxLayout(m_toolBar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(2);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36})
        m_size->addItem(QString::number(size));
    m_size->setToolTip(tr("Font size"));
    m_size->setFocusPolicy(Qt::NoFocus);
    m_colour->setText(QStringLiteral("A"));
    m_colour->setToolTip(tr("Text colour"));
    m_colour->setFocusPolicy(Qt::NoFocus);
    m_colour->setAutoRaise(true);
    tools->addWidget(m_bold);
    tools->addWidget(m_italic);
    tools->addWidget(m_underline);
    tools->addWidget(m_size);
    tools->addWidget(m_colour);
    tools->addWidget(m_list);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);

    m_link->onLoad = [this] {
        QScopedValueRollback<bool> loading(m_loading, true);
        const dataset::Field *f = m_link->field();
        const QString text = f ? f->asString() : QString();
        // Plain text goes through setPlainText to keep its line breaks and spaces, which HTML
        // would fold together.
        if (Qt::mightBeRichText(text))
            m_edit->setHtml(text);
        else
            m_edit->setPlainText(text);
        // From here on the modified flag means changed since this load, which the contentsChanged
        // handler relies on.
        m_edit->document()->setModified(false);
        showFormat();
    };
    // The whole document is written as HTML, so a field that held plain text holds HTML after its
    // first write.
    m_link->onWrite = [this] { m_link->field()->setAsString(m_edit->toHtml()); };
    m_link->onEditableChanged = [this] {
        const bool editable = m_link->canModify();
        m_edit->setReadOnly(!editable);
        m_toolBar->setEnabled(editable);
    };
    m_link->watch(m_edit, InputKind::Text, false);
    // The connection belongs to the present document; giving m_edit another one would cut it, and
    // typing would no longer mark the link.
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_loading && m_edit->document()->isModified())
            m_link->markModified();
    });
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &DBRichEdit::showFormat);
    // Moving into or out of a list may keep the character format.
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &DBRichEdit::showFormat);
    connect(m_list, &QToolButton::clicked, this, &DBRichEdit::setBulletList);
    // The usual keys for the usual formats, for this editor alone.
    const std::pair<QKeySequence::StandardKey, QToolButton *> keys[] = {
        {QKeySequence::Bold, m_bold}, {QKeySequence::Italic, m_italic}, {QKeySequence::Underline, m_underline}};
    for (const auto &[key, button] : keys) {
        auto *shortcut = new QShortcut(key, m_edit, nullptr, nullptr, Qt::WidgetShortcut);
        // click toggles the checkable button first, so the clicked signal hands the new state to
        // setBold, setItalic or setUnderline, just as with the mouse.
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
    connect(m_bold, &QToolButton::clicked, this, &DBRichEdit::setBold);
    connect(m_italic, &QToolButton::clicked, this, &DBRichEdit::setItalic);
    connect(m_underline, &QToolButton::clicked, this, &DBRichEdit::setUnderline);
    connect(m_size, &QComboBox::activated, this,
            [this](int index) { setFontPointSize(m_size->itemText(index).toDouble()); });
    connect(m_colour, &QToolButton::clicked, this, [this] {
        const QColor colour = QColorDialog::getColor(m_edit->textColor(), this);
        // A cancelled dialog returns an invalid colour, and then not even an edit is started.
        if (colour.isValid())
            setTextColor(colour);
    });
    // Nothing can be typed or formatted until the link reports that the field can be modified.
    m_edit->setReadOnly(true);
    m_toolBar->setEnabled(false);
}

bool DBRichEdit::toolBarVisible() const
{
    return !m_toolBar->isHidden();
}

void DBRichEdit::setToolBarVisible(bool visible)
{
    m_toolBar->setVisible(visible);
}

// Returns whether the record is now being edited; an error while starting goes to the report and
// counts as no. A clicked button has already toggled itself by then, so on a refusal showFormat
// has to set it back.
bool DBRichEdit::beginFormat()
{
    bool editing = false;
    RunReported([&] { editing = m_link->edit(); });
    if (editing)
        return true;
    showFormat();   // the tool bar shows the text as it is
    return false;
}

void DBRichEdit::applyFormat(const QTextCharFormat &format)
{
    if (!beginFormat())
        return;
    // The format carries just the one property being set, and merging leaves the others: a red
    // 14-point word made bold stays red and 14 points.
    m_edit->mergeCurrentCharFormat(format);
    // With nothing selected, the merge only sets the format of the text typed next and changes no
    // content, so contentsChanged cannot be relied on to mark the link.
    m_link->markModified();
    m_edit->setFocus();
}

void DBRichEdit::setBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    applyFormat(format);
}

void DBRichEdit::setItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    applyFormat(format);
}

void DBRichEdit::setUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    applyFormat(format);
}

void DBRichEdit::setFontPointSize(qreal size)
{
    if (size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    applyFormat(format);
}

void DBRichEdit::setTextColor(const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    applyFormat(format);
}

void DBRichEdit::setBulletList(bool on)
{
    if (!beginFormat())
        return;
    QTextCursor cursor = m_edit->textCursor();
    // The edit block joins the changes to all paragraphs into one undo step.
    cursor.beginEditBlock();
    if (on) {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        cursor.createList(format);
    } else {
        // Every paragraph of the selection leaves its list and its indent.
        QTextCursor walk(m_edit->document());
        walk.setPosition(cursor.selectionStart());
        const int end = cursor.selectionEnd();
        while (true) {
            QTextBlock block = walk.block();
            if (QTextList *list = block.textList())
                list->remove(block);
            // Read after the removal: a format taken earlier would still refer to the list, and
            // setting it would put the paragraph back.
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            walk.setBlockFormat(format);
            // A paragraph at 10 with length 6 is the last one when the selection ends at 15. An
            // end of 16 is the start of the next paragraph, which then leaves its list too.
            // Without a selection only the cursor's paragraph is handled.
            if (block.position() + block.length() > end || !walk.movePosition(QTextCursor::NextBlock))
                break;
        }
    }
    cursor.endEditBlock();
    m_link->markModified();
    m_edit->setFocus();
    // A list change may leave both the cursor and the character format as they were, so no signal
    // is sure to refresh the list button.
    showFormat();
}

void DBRichEdit::showFormat()
{
    const QTextCharFormat format = m_edit->currentCharFormat();
    // setChecked and setCurrentIndex do not emit clicked or activated, so showing the format here
    // cannot come back as a formatting request.
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    // Text without a size of its own reports 0 and is shown with the size of the editor's font.
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : m_edit->font().pointSizeF();
    // A size missing from the list, such as 13, gives -1, which leaves the box without a
    // selection.
    const int index = m_size->findText(QString::number(qRound(size)));
    m_size->setCurrentIndex(index);
    m_list->setChecked(m_edit->textCursor().currentList() != nullptr);
}

} // namespace widgets
