#include "platform/widgets/dateedit.h"

#include "platform/dataset/databaseerror.h"
#include "platform/widgets/handlererrors.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace widgets {

namespace {

struct DatePart {
    QChar kind;   // 'd', 'M' or 'y'
    int width;    // digits at full width
};

// The numeric parts of a date format in order; empty when the format has
// any other part (names of months or days), which is not typed as digits.
QList<DatePart> numericParts(const QString &format)
{
    QList<DatePart> parts;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        int run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('d') || c == QLatin1Char('M')) {
            if (run > 2)
                return {};
            parts.append({c, 2});
        } else if (c == QLatin1Char('y')) {
            if (run != 2 && run != 4)
                return {};
            parts.append({c, run});
        } else if (c.isLetter()) {
            return {};
        } else if (c == QLatin1Char('\'')) {
            return {};
        }
        i += run;
    }
    return parts;
}

bool isSeparator(QChar c)
{
    return !c.isLetterOrNumber() && !c.isSpace() && c.isPrint();
}

int digitCount(const QString &text)
{
    int digits = 0;
    for (QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    return digits;
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    // A date set by the arrows, the calendar or the program replaces the
    // entry.
    connect(this, &QDateTimeEdit::dateChanged, this, [this] { setTyping(false); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (m_typing)
            emit typed();
    });
}

QDate DateEdit::parseTyped(const QString &text, const QString &format)
{
    const QList<DatePart> parts = numericParts(format);
    if (parts.size() != 3)
        return QLocale().toDate(text, format);
    QStringList groups;
    const bool separated = digitCount(text) != text.size();
    if (separated) {
        QString group;
        for (QChar c : text + QLatin1Char(' ')) {
            if (c.isDigit()) {
                group += c;
            } else if (!group.isEmpty()) {
                groups << group;
                group.clear();
            }
        }
        if (groups.size() != parts.size())
            return QDate();
    } else {
        int at = 0;
        for (const DatePart &part : parts) {
            groups << text.mid(at, part.width);
            at += part.width;
        }
        if (at != text.size())
            return QDate();
    }
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &group = groups.at(i);
        const DatePart &part = parts.at(i);
        if (group.isEmpty() || group.size() > part.width || (part.kind == QLatin1Char('y') && group.size() != part.width))
            return QDate();
        const int value = group.toInt();
        if (part.kind == QLatin1Char('d'))
            day = value;
        else if (part.kind == QLatin1Char('M'))
            month = value;
        else
            year = part.width == 2 ? 2000 + value : value;
    }
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

void DateEdit::setTyping(bool on)
{
    if (on == m_typing)
        return;
    m_typing = on;
    // The spin box puts its date back whenever the cursor moves in a text
    // that is not one; an entry's cursor moves with every key.
    const char *signal = SIGNAL(cursorPositionChanged(int, int));
    const char *slot = SLOT(_q_editorCursorPositionChanged(int, int));
    if (on)
        disconnect(lineEdit(), signal, this, slot);
    else
        connect(lineEdit(), signal, this, slot, Qt::UniqueConnection);
}

QString DateEdit::typedText() const
{
    return m_typing ? lineEdit()->text() : QString();
}

QDate DateEdit::takeTyped(const QString &fieldLabel)
{
    if (!m_typing)
        return date();
    const QString text = lineEdit()->text().trimmed();
    if (text.isEmpty())
        return QDate();
    const QDate typedDate = parseTyped(text, displayFormat());
    if (!typedDate.isValid() || typedDate < minimumDate() || typedDate > maximumDate()) {
        QString message = QStringLiteral("'%1' is not a valid date").arg(text);
        if (!fieldLabel.isEmpty())
            message += QStringLiteral(" for field '%1'").arg(fieldLabel);
        message += QStringLiteral(". Type the whole date as %1.").arg(displayFormat());
        throw dataset::ConversionError(message);
    }
    setTyping(false);
    setDate(typedDate);
    refreshText();
    return typedDate;
}

void DateEdit::endTyping()
{
    if (!m_typing)
        return;
    setTyping(false);
    refreshText();
}

void DateEdit::refreshText()
{
    const bool special = !specialValueText().isEmpty() && date() == minimumDate();
    lineEdit()->setText(special ? specialValueText() : textFromDateTime(dateTime()));
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    if (!m_typing)
        return QDateEdit::validate(input, pos);
    // At most every part at full width and one separator between parts.
    const QList<DatePart> parts = numericParts(displayFormat());
    int digits = 0;
    for (const DatePart &part : parts)
        digits += part.width;
    const int longest = parts.isEmpty() ? displayFormat().size() + 2 : digits + int(parts.size()) - 1;
    if (input.size() > longest || (!parts.isEmpty() && digitCount(input) > digits))
        return QValidator::Invalid;
    for (QChar c : input)
        if (!c.isDigit() && !isSeparator(c) && !(parts.isEmpty() && c.isLetter()))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

void DateEdit::fixup(QString &input) const
{
    if (!m_typing)
        QDateEdit::fixup(input);
}

bool DateEdit::isEntryKey(const QKeyEvent &event) const
{
    const QString text = event.text();
    return text.size() == 1 && text.at(0).isDigit()
           && !event.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && !m_typing && isEntryKey(*event)) {
        setTyping(true);
        lineEdit()->setText(QString());
    }
    if (!m_typing) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The entry is taken first; a refused one stays as typed.
        if (!lineEdit()->text().trimmed().isEmpty() && !RunReported([this] { takeTyped(); })) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
        endTyping();
        QDateEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() && !isSeparator(text.at(0))) {
        event->accept();   // no letters in a date
        return;
    }
    // Editing the entry (digits, separators, Backspace, the cursor, Ctrl+A)
    // is the line's own; a key it leaves goes on to the edit's parents as
    // the edit's own (sent to the line, it would come back here).
    static_cast<QObject *>(lineEdit())->event(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_typing) {
        const QString text = lineEdit()->text().trimmed();
        if (!text.isEmpty() && parseTyped(text, displayFormat()).isValid()) {
            takeTyped();
        } else {
            // A partial date stays as typed for the user to finish (the
            // spin box would put the last date back).
            static_cast<QObject *>(lineEdit())->event(event);
            QWidget::focusOutEvent(event);
            return;
        }
    }
    QDateEdit::focusOutEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_typing) {
        QDateEdit::focusInEvent(event);
        return;
    }
    // The spin box shows its date again when it takes the focus; an entry
    // under way stays.
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    QDateEdit::focusInEvent(event);
    setTyping(true);
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
}

} // namespace widgets
