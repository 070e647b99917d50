#pragma once

#include <QtGlobal>

// The graduation window's own controls as the graduation module sees them
// while it is open (the window registered with the module as its
// IEntityWindow also implements this).
class IGraduateWindow {
public:
    virtual ~IGraduateWindow() = default;
    virtual void EnableApply(bool enabled) = 0;
    // The class total in the footer of the count column.
    virtual void ShowClassTotal(qint64 total) = 0;
};
