#pragma once

#include "platform/widgets/boundcontrol.h"

#include <QLineEdit>

namespace widgets {

// A line edit bound to a field: the field's display text, or its edit text
// while focused; at most the field's size for text fields; optionally a
// picture mask that decides what can be typed and (unless an invalid text
// may be left) what can be written.
class DBEdit : public BoundControl<QLineEdit> {
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);


    QString pictureMask() const;
    void setPictureMask(const QString &mask);   // "" removes it
    bool allowInvalidExit() const { return m_allowInvalidExit; }
    void setAllowInvalidExit(bool allow) { m_allowInvalidExit = allow; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue();
    void writeValue();

    bool m_allowInvalidExit = false;
};

} // namespace widgets
