/*
 * Turns key logs into bytes and back for files and for the clipboard, and reduces pasted text to
 * calculator characters. Both readers check bytes with IsInputCode, but a file with one bad byte
 * is refused whole, while a clipboard block merely loses it. The functions keep no state between
 * calls; the tape and its key log are passed in and must belong together.
 */
#include "tapecalc/windows/tapetransfer.h"

#include "platform/core/exception.h"
#include "tapecalc/tapelist.h"
#include "tapecalc/tc_consts.h"
#include "tapecalc/windows/tapecalcwindowstrings.h"

#include <QRegularExpression>

namespace tapetransfer {

namespace {

const QByteArray &Signature()
{
    static const QByteArray signature("tape");
    return signature;
}

} // namespace

QByteArray TapeFileBytes(const QByteArray &keyLog)
{
    return Signature() + TapeVersion + keyLog;
}

QByteArray TapeFileKeyLog(const QByteArray &contents)
{
    // The length test comes first because the version byte is read by position below. Five bytes,
    // signature and version, are enough and give an empty key log.
    if (contents.size() < Signature().size() + 1 || !contents.startsWith(Signature()))
        throw core::Exception(tapecalcwindowstrings::NotATapeFile());
    if (contents.at(Signature().size()) != TapeVersion)
        throw core::Exception(tapecalcwindowstrings::WrongTapeVersion());
    const QByteArray keyLog = contents.mid(Signature().size() + 1);
    // The cast to quint8 keeps bytes above 127 from turning negative where char is signed.
    for (char code : keyLog)
        if (!IsInputCode(static_cast<quint8>(code)))
            throw core::Exception(tapecalcwindowstrings::NotATapeFile());
    return keyLog;
}

bool IsInputCode(int code)
{
    using namespace tc_consts;
    return (code >= Digit0 && code <= Power) || (code >= ChangeSignKey && code <= Reciprocal)
           || (code >= ClearEntry && code <= MemorySubtract) || code == Equal || code == Exponent
           || (code >= BackspaceKey && code <= DecimalPoint);
}

QString PrivateMimeType() { return QStringLiteral("application/x-tape-calculator-clipboard-format"); }

QByteArray PrivateClipboardBytes(const TTapeList &tape, const QByteArray &keyLog, int first, int last)
{
    // A bad line range gives an empty array, without even the terminator.
    if (first < 0 || last >= tape.Count() || first > last)
        return {};
    QByteArray bytes = tc_consts::TextToInputCodes(tc_consts::FormatDisplayNumber(tape.Line(first).LineValue));
    const int from = tape.Line(first).KeyLogIndex + 1;
    // Both ends are inclusive, and the end is held to the last logged key. With KeyLogIndex 3 and
    // 7 and a log of 20 bytes, bytes 4 to 8 are copied; with a log of 8 bytes, 4 to 7. An empty
    // log makes the end -1, so only the number is written.
    const int to = std::min<int>(tape.Line(last).KeyLogIndex + 1, keyLog.size() - 1);
    if (from >= 0 && from <= to)
        bytes += keyLog.mid(from, to - from + 1);
    if (!bytes.isEmpty() && tc_consts::IsBinaryOperator(static_cast<quint8>(bytes.back())))
        bytes.back() = char(tc_consts::Equal);
    bytes += char(PrivateTerminator);
    return bytes;
}

QByteArray PrivateClipboardCodes(const QByteArray &block)
{
    QByteArray codes;
    for (char byte : block) {
        const auto code = static_cast<quint8>(byte);
        if (code == PrivateTerminator)
            break;
        if (IsInputCode(code))
            codes += byte;
    }
    return codes;
}

QChar PasteOperatorCharacter(int what)
{
    switch (what) {
    case 1: return u'*';
    case 2: return u'-';
    case 3: return u'/';
    default: return u'+';
    }
}

QString FilterPastedText(const QString &text, int where, int what, const QString &decimalSeparator,
                         const QString &groupSeparator)
{
    const QChar op = PasteOperatorCharacter(what);
    QString work = text.trimmed();
    // Where both separators are the same, removing the group separator would delete the decimal
    // points too.
    if (!groupSeparator.isEmpty() && groupSeparator != decimalSeparator)
        work.remove(groupSeparator);
    // Clipboard text on this platform ends its lines in LF alone.
    work.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    // CR LF has already become a single CR, so one line break yields one operator, not two.
    work.replace(u'\n', u'\r');
    work.replace(u'\r', where == PasteAfterLine ? op : QChar(u' '));

    static const QString kept = QStringLiteral("*+-/0123456789=Ee^");
    QString filtered;
    filtered.reserve(work.size());
    for (qsizetype i = 0; i < work.size(); ++i) {
        // The decimal separator is matched as a string because it may be longer than one
        // character; the loop's own increment covers its last character.
        if (!decimalSeparator.isEmpty() && QStringView(work).mid(i).startsWith(decimalSeparator)) {
            filtered += decimalSeparator;
            i += decimalSeparator.size() - 1;
        } else {
            filtered += kept.contains(work[i]) ? work[i] : QChar(u' ');
        }
    }
    filtered = filtered.trimmed();
    // With "*", "12  7" becomes "12*7" after a number, and "127" otherwise.
    if (where == PasteAfterNumber) {
        static const QRegularExpression blanks(QStringLiteral(" +"));
        filtered.replace(blanks, QString(op));
    } else {
        filtered.remove(u' ');
    }
    return filtered;
}

} // namespace tapetransfer
