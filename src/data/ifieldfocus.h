#pragma once

#include <QString>

// An open entity window as the database services see it: it can move the
// focus to the control bound to a field.
class IFieldFocus {
public:
    virtual ~IFieldFocus() = default;
    // Does nothing when no control of the window is bound to the field.
    virtual void FocusField(const QString &fieldName) = 0;
};
