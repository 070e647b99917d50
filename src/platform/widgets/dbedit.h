#pragma once

#include "platform/widgets/fielddatalink.h"

#include <QLineEdit>

namespace widgets {

// A line edit bound to a field: the field's display text, or its edit text
// while focused; at most the field's size for text fields; optionally a
// picture mask that decides what can be typed and (unless an invalid text
// may be left) what can be written.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);

    FieldDataLink *dataLink() const { return m_link; }
    void bind(dataset::DataSource *source, const QString &fieldName);
    void setEditInPlace(bool on) { m_link->setEditInPlace(on); }
    void setDataReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }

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

    FieldDataLink *m_link;
    bool m_allowInvalidExit = false;
};

} // namespace widgets
