#pragma once

#include "platform/widgets/boundcontrol.h"

#include "platform/widgets/dateedit.h"

namespace widgets {

// A date edit with a calendar bound to a date (or timestamp) field, in the
// field's display format (the locale's short format with four-digit years
// when the field has none). It can
// show an empty value (NULL): a date is typed whole (DateEdit), an arrow key
// in an empty edit starts from today; Ctrl+Delete, or Delete with the whole
// text selected, empties it, and so does an entry typed and then erased.
class DBDateEdit : public BoundControl<DateEdit> {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);


    bool allowEmpty() const { return m_allowEmpty; }
    void setAllowEmpty(bool allow) { m_allowEmpty = allow; }
    bool isEmpty() const;
    void clearDate();   // empty, as a change by the user

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void showValue();
    void writeValue();
    void startFromToday();

    bool m_allowEmpty = true;
    bool m_loading = false;
};

} // namespace widgets
