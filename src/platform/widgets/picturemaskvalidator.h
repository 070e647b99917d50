#pragma once

#include "platform/core/picturemask.h"

#include <QValidator>

class QLineEdit;

namespace widgets {

// Lets an edit take exactly what a picture mask allows: a text the mask
// matches is acceptable, the start of one is intermediate (so it can be
// typed), anything else is refused. An empty text is intermediate unless
// the mask itself allows it; bound controls treat it as NULL.
class PictureMaskValidator : public QValidator {
    Q_OBJECT
public:
    // Raises core::PictureMaskError for a malformed mask.
    explicit PictureMaskValidator(const QString &mask, QObject *parent = nullptr);

    const QString &mask() const { return m_mask.mask(); }
    void setMask(const QString &mask);

    // Whether an empty text is acceptable whatever the mask says (an edit
    // whose empty value means none, judged by the field's own rules).
    void setEmptyAcceptable(bool on) { m_emptyAcceptable = on; }

    State validate(QString &input, int &pos) const override;

    // Gives a line edit a validator for the mask ("" takes it away).
    static void install(QLineEdit *edit, const QString &mask);
    // The mask of the edit's validator; "" when it has none.
    static QString maskOf(const QLineEdit *edit);

private:
    core::PictureMask m_mask;
    bool m_emptyAcceptable = false;
};

} // namespace widgets
