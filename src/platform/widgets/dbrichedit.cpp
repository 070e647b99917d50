#include "platform/widgets/dbrichedit.h"

#include "platform/dataset/field.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QScopedValueRollback>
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
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    QFont font = button->font();
    font.setWeight(weight);
    font.setItalic(italic);
    font.setUnderline(underline);
    button->setFont(font);
    return button;
}

} // namespace

DBRichEdit::DBRichEdit(QWidget *parent)
    : BoundControl(parent), m_toolBar(new QWidget(this)),
      m_bold(formatButton(m_toolBar, QStringLiteral("B"), tr("Bold"), QFont::Bold, false, false)),
      m_italic(formatButton(m_toolBar, QStringLiteral("I"), tr("Italic"), QFont::Normal, true, false)),
      m_underline(formatButton(m_toolBar, QStringLiteral("U"), tr("Underline"), QFont::Normal, false, true)),
      m_size(new QComboBox(m_toolBar)), m_colour(new QToolButton(m_toolBar)), m_edit(new QTextEdit(this))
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
        if (Qt::mightBeRichText(text))
            m_edit->setHtml(text);
        else
            m_edit->setPlainText(text);
        m_edit->document()->setModified(false);
    };
    m_link->onWrite = [this] { m_link->field()->setAsString(m_edit->toHtml()); };
    m_link->onEditableChanged = [this] {
        const bool editable = m_link->canModify();
        m_edit->setReadOnly(!editable);
        m_toolBar->setEnabled(editable);
    };
    m_link->watch(m_edit, InputKind::Text, false);
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_loading && m_edit->document()->isModified())
            m_link->markModified();
    });
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &DBRichEdit::showFormat);
    connect(m_bold, &QToolButton::clicked, this, &DBRichEdit::setBold);
    connect(m_italic, &QToolButton::clicked, this, &DBRichEdit::setItalic);
    connect(m_underline, &QToolButton::clicked, this, &DBRichEdit::setUnderline);
    connect(m_size, &QComboBox::activated, this,
            [this](int index) { setFontPointSize(m_size->itemText(index).toDouble()); });
    connect(m_colour, &QToolButton::clicked, this, [this] {
        const QColor colour = QColorDialog::getColor(m_edit->textColor(), this);
        if (colour.isValid())
            setTextColor(colour);
    });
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

bool DBRichEdit::beginFormat()
{
    if (m_link->edit())
        return true;
    showFormat();   // the tool bar shows the text as it is
    return false;
}

void DBRichEdit::applyFormat(const QTextCharFormat &format)
{
    if (!beginFormat())
        return;
    m_edit->mergeCurrentCharFormat(format);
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

void DBRichEdit::showFormat()
{
    const QTextCharFormat format = m_edit->currentCharFormat();
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : m_edit->font().pointSizeF();
    const int index = m_size->findText(QString::number(qRound(size)));
    m_size->setCurrentIndex(index);
}

} // namespace widgets
