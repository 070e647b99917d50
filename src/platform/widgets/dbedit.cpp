/*
 * Keeps a line edit and its field in step through m_link: showValue() fills the edit on load and
 * on focus changes, typing marks the link modified, and writeValue() checks the mask before
 * storing the text. Text still marked modified is not overwritten when the focus moves.
 */
#include "platform/widgets/dbedit.h"

#include "platform/dataset/field.h"
#include "platform/widgets/picturemaskvalidator.h"

namespace widgets {

DBEdit::DBEdit(QWidget *parent) : BoundControl(parent)
{
    m_link->onLoad = [this] { showValue(); };
    m_link->onWrite = [this] { writeValue(); };
    m_link->onEditableChanged = [this] { setReadOnly(!m_link->canModify()); };
    m_link->watch(this, InputKind::Text, true);
    connect(this, &QLineEdit::textEdited, this, [this] { m_link->markModified(); });
    setReadOnly(true);
}

QString DBEdit::pictureMask() const
{
    return PictureMaskValidator::maskOf(this);
}

void DBEdit::setPictureMask(const QString &mask)
{
    PictureMaskValidator::install(this, mask);
}

void DBEdit::showValue()
{
    const dataset::Field *f = m_link->field();
    if (!f) {
        setText(QString());
        return;
    }
    // Set before the text, because setText() cuts to the limit. A text field of size 20 allows 20
    // characters; other fields go back to QLineEdit's default of 32767.
    if (f->dataType() == dataset::FieldType::String && f->size() > 0)
        setMaxLength(f->size());
    else
        setMaxLength(32767);
    if (f->alignment() != Qt::Alignment())
        setAlignment(f->alignment() | Qt::AlignVCenter);
    setText(hasFocus() && m_link->canModify() ? f->text() : f->displayText());
}

void DBEdit::writeValue()
{
    const QString value = text();
    const QString mask = pictureMask();
    // Raising before setAsString() leaves the field as it was. An empty text skips the mask, so an
    // entry can still be erased.
    if (!mask.isEmpty() && !m_allowInvalidExit && !value.isEmpty() && !core::PictureMask(mask).matches(value))
        throw core::Exception(QStringLiteral("\"%1\" does not fit the input picture %2").arg(value, mask));
    m_link->field()->setAsString(value);
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_link->isModified())
        showValue();
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_link->isModified())
        showValue();
}

} // namespace widgets
