/*
 * Drives the calculator engine from written key sequences and reads back what it did. KeyCodes
 * turns text into key codes, Press feeds them one at a time to ProcessInput, which updates the
 * live state, display and tape, and TapeLines renders the tape for comparison. CValue reads
 * expected numbers independently of the engine.
 */
#include "support_calculator.h"

#include "tapecalc/tc_consts.h"

#include <QHash>
#include <QStringList>
#include <cstdlib>

void Calculator::Press(quint8 code, bool select)
{
    tc_consts::ProcessInput(code, Live, Refused, Display, select, KeyLog, Tape, Error);
    if (!Refused || Error)
        KeyLog.append(char(code));
}

void Calculator::Press(const QByteArray &codes, bool select)
{
    for (char code : codes)
        Press(static_cast<quint8>(code), select);
}

QString Calculator::TapeLines() const
{
    QStringList lines;
    for (int i = 0; i < Tape.Count(); ++i) {
        const TCalcState &line = Tape.Line(i);
        lines.append((tc_consts::FormatDisplayNumber(line.LineValue) + u' ' + tc_consts::LineLabel(line.LineOperator))
                         .trimmed());
    }
    return lines.join(QStringLiteral(" | "));
}

QByteArray KeyCodes(const QString &keys, QList<int> *refusedAt)
{
    static const QHash<QString, quint8> named{
        {QStringLiteral("/"), 10}, {QStringLiteral("*"), 11}, {QStringLiteral("-"), 12},
        {QStringLiteral("+"), 13}, {QStringLiteral("^"), 14}, {QStringLiteral("±"), 20},
        {QStringLiteral("sqrt"), 21}, {QStringLiteral("1/x"), 22}, {QStringLiteral("CE"), 30},
        {QStringLiteral("C"), 31}, {QStringLiteral("MC"), 32}, {QStringLiteral("MS"), 33},
        {QStringLiteral("M+"), 34}, {QStringLiteral("M-"), 35}, {QStringLiteral("="), 40},
        {QStringLiteral("E"), 43}, {QStringLiteral("BS"), 50}, {QStringLiteral("%"), 51},
        {QStringLiteral("MR"), 52}, {QStringLiteral("."), 53}};
    QByteArray codes;
    for (QString token : keys.split(u' ', Qt::SkipEmptyParts)) {
        // A lone "!" is not a mark and ends in qFatal as an unknown key.
        const bool refuse = token.size() > 1 && token.endsWith(u'!');
        if (refuse)
            token.chop(1);
        // Whole names are looked up first, so "1/x" is one key. Other tokens are spelled out:
        // "1E5" gives 1, 43, 5. A negative number needs "±" as its own token.
        if (named.contains(token)) {
            codes += char(named.value(token));
        } else {
            for (QChar c : token) {
                if (c.isDigit())
                    codes += char(c.digitValue());
                else if (c == u'.')
                    codes += char(53);
                else if (c == u'E')
                    codes += char(43);
                else
                    qFatal("unknown key in \"%s\"", qPrintable(token));
            }
        }
        // The mark belongs to the token's last code: "2 1.5!" gives four codes and position 3.
        if (refuse && refusedAt)
            refusedAt->append(codes.size() - 1);
    }
    return codes;
}

long double CValue(const QString &text)
{
    const qsizetype slash = text.indexOf(u'/');
    // Splits at the first slash, so "1/3/2" means 1/(3/2).
    if (slash > 0)
        return CValue(text.left(slash)) / CValue(text.mid(slash + 1));
    return std::strtold(text.toLatin1().constData(), nullptr);
}
