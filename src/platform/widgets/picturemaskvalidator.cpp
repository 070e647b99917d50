#include "platform/widgets/picturemaskvalidator.h"

namespace widgets {

PictureMaskValidator::PictureMaskValidator(const QString &mask, QObject *parent)
    : QValidator(parent), m_mask(mask)
{
}

void PictureMaskValidator::setMask(const QString &mask)
{
    m_mask = PictureMask(mask);
    emit changed();
}

QValidator::State PictureMaskValidator::validate(QString &input, int &) const
{
    switch (m_mask.check(input)) {
    case PictureMask::State::Acceptable:
        return Acceptable;
    case PictureMask::State::Intermediate:
        return Intermediate;
    case PictureMask::State::Invalid:
        break;
    }
    return Invalid;
}

} // namespace widgets
