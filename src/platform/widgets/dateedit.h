#pragma once

#include <QDate>
#include <QDateEdit>

namespace widgets {

// A date edit that takes a date typed whole, the way people write it. The
// plain edit types into one part at a time: the first digit of an empty edit
// starts the date from today, and the rest lands in whichever part the
// cursor happens to be in, so "08/19/2026" typed after a click came out as
// another date without a word. Here the first digit typed, however the edit
// was entered (click, Tab, Enter, Home, Ctrl+A, a selection), starts a typed
// entry that replaces the date: the edit shows the text as typed until the
// entry is taken (takeTyped) or the edit leaves it (focus-out, Enter). A
// date in the display format, with or without its separators, becomes the
// edit's date; a partial or impossible one is refused and left as typed for
// correction. The arrows and the calendar still change the date part by
// part.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // A typed entry is under way (its text is not a date yet).
    bool isTyping() const { return m_typing; }
    QString typedText() const;
    // Ends the typed entry: the date typed becomes the edit's date and is
    // returned; an empty text returns a null date and leaves the entry open
    // (the caller decides what no date means). A partial or impossible date
    // raises dataset::ConversionError naming `fieldLabel`, and the entry
    // stays as typed. Without an entry, the edit's date.
    QDate takeTyped(const QString &fieldLabel = QString());
    // Drops the typed entry and shows the edit's date again.
    void endTyping();

    // The date `text` stands for in `format` (numeric parts only: d, dd, M,
    // MM, yy, yyyy): every part with any separators, or the digits of all
    // parts at their full width without; a null date otherwise.
    static QDate parseTyped(const QString &text, const QString &format);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

signals:
    // The user typed into the entry (a change not in date() yet).
    void typed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool isEntryKey(const QKeyEvent &event) const;
    void setTyping(bool on);
    void refreshText();

    bool m_typing = false;
};

} // namespace widgets
