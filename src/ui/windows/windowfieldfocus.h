#pragma once

#include "data/ifieldfocus.h"

class QWidget;

// An open window as IFieldFocus: the focus goes to the window's first
// control bound (through a widgets::FieldDataLink) to the field, compared
// without regard to case.
class WindowFieldFocus : public IFieldFocus {
public:
    explicit WindowFieldFocus(QWidget &window) : m_window(window) {}
    void FocusField(const QString &fieldName) override;

private:
    QWidget &m_window;
};
