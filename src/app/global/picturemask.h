#pragma once

#include "platform/core/exception.h"

#include <QRegularExpression>
#include <QString>

// Picture masks of the data-entry controls: '#' stands for one digit (0-9),
// "[...]" encloses an optional part (parts may nest), ';' makes the next
// character literal, and every other character stands for itself. A text
// matches when the whole of it is one of the texts the mask describes.

class EPictureMask : public core::Exception {
public:
    explicit EPictureMask(const QString &mask);
    QString className() const override { return QStringLiteral("EPictureMask"); }
};

enum class PictureMaskState {
    Invalid,       // no text that starts this way can match
    Intermediate,  // not a match yet, but more typing can make it one
    Acceptable,    // a match
};

// The anchored regular expression a mask stands for; raises EPictureMask for
// an unbalanced bracket or a trailing ';'.
QRegularExpression PictureMaskExpression(const QString &mask);

bool MatchesPictureMask(const QString &mask, const QString &text);
PictureMaskState CheckPictureMask(const QString &mask, const QString &text);
PictureMaskState CheckPictureMask(const QRegularExpression &expression, const QString &text);
