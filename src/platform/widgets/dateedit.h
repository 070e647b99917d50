#pragma once

#include <QDateEdit>

namespace widgets {

// A date edit that takes a date typed the way people write it. The plain
// edit moves on to the next part by itself once a part is full ("15" of
// the day), so the separator typed next ("15/03/2026") would skip the month
// and the date would come out wrong without a word. Here a separator typed
// right after such a move is taken as the move already made.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr) : QDateEdit(parent) {}

    // A grid cell's date is typed whole: the first digit after the editor
    // opens starts at the first part even when the click that opened it
    // left the cursor in the month or the year, where the digits would be
    // refused and the cell would keep today's date.
    void setTypedFromStart(bool on) { m_typedFromStart = on; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_movedOn = false;   // the last digit filled a part and moved on
    bool m_typedFromStart = false;
    bool m_keyTyped = false;   // a key was typed since the edit took the focus
};

} // namespace widgets
