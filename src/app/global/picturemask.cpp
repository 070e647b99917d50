/*
 * Turns a picture mask into an anchored regular expression in one left-to-right pass, then uses
 * partial matching to judge text while it is still being typed.
 */
#include "app/global/picturemask.h"

EPictureMask::EPictureMask(const QString &mask)
    : core::Exception(QStringLiteral("Invalid picture mask \"%1\"").arg(mask))
{
}

QRegularExpression PictureMaskExpression(const QString &mask)
{
    QString pattern;
    int open = 0;
    // For example, "##[-##]" accepts "12" and "12-34"; "12-" is intermediate and "1a" is invalid.
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('#')) {
            pattern += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            pattern += QStringLiteral("(?:");
            ++open;
        } else if (c == QLatin1Char(']')) {
            if (open == 0)
                throw EPictureMask(mask);
            pattern += QStringLiteral(")?");
            --open;
        } else if (c == QLatin1Char(';')) {
            // Steps over the ';' so that the next character, even '#' or '[', is taken literally.
            if (++i == mask.size())
                throw EPictureMask(mask);
            pattern += QRegularExpression::escape(mask.mid(i, 1));
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    if (open != 0)
        throw EPictureMask(mask);
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

PictureMaskState CheckPictureMask(const QRegularExpression &expression, const QString &text)
{
    // A complete match wins over a partial one, so "12" is acceptable above although an optional
    // part could still follow.
    const QRegularExpressionMatch match =
        expression.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (match.hasMatch())
        return PictureMaskState::Acceptable;
    // Nothing typed yet can always become a match.
    if (match.hasPartialMatch() || text.isEmpty())
        return PictureMaskState::Intermediate;
    return PictureMaskState::Invalid;
}

PictureMaskState CheckPictureMask(const QString &mask, const QString &text)
{
    // Rebuilds the expression on each call; repeated checks of one mask can keep the expression
    // and use the other overload.
    return CheckPictureMask(PictureMaskExpression(mask), text);
}

bool MatchesPictureMask(const QString &mask, const QString &text)
{
    return CheckPictureMask(mask, text) == PictureMaskState::Acceptable;
}
