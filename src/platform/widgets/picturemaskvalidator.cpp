/*
 * Adapts a picture mask to Qt's validator interface, so that a line edit accepts, holds or refuses
 * typed text by the mask's answer.
 */
#include "platform/widgets/picturemaskvalidator.h"

#include <QLineEdit>

namespace widgets {

PictureMaskValidator::PictureMaskValidator(const QString &mask, QObject *parent)
    : QValidator(parent), m_mask(mask)
{
}

void PictureMaskValidator::setMask(const QString &mask)
{
    // The new mask is built before the old one is replaced: a malformed mask raises here, leaves
    // the old one in force and emits nothing.
    m_mask = core::PictureMask(mask);
    emit changed();
}

void PictureMaskValidator::install(QLineEdit *edit, const QString &mask)
{
    const QValidator *old = edit->validator();
    edit->setValidator(mask.isEmpty() ? nullptr : new PictureMaskValidator(mask, edit));
    // A line edit does not own its validator, so the replaced one is deleted here, but only when
    // it is the edit's own child.
    if (old && old->parent() == edit)
        delete old;
}

QString PictureMaskValidator::maskOf(const QLineEdit *edit)
{
    const auto *v = qobject_cast<const PictureMaskValidator *>(edit->validator());
    return v ? v->mask() : QString();
}

QValidator::State PictureMaskValidator::validate(QString &input, int &) const
{
    if (m_emptyAcceptable && input.isEmpty())
        return Acceptable;
    switch (m_mask.check(input)) {
    case core::PictureMask::State::Acceptable:
        return Acceptable;
    case core::PictureMask::State::Intermediate:
        return Intermediate;
    case core::PictureMask::State::Invalid:
        break;
    }
    return Invalid;
}

} // namespace widgets
