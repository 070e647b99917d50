#pragma once

#include <QFlags>
#include <optional>

// The buttons of a data navigator, as the navigator setting names them. The
// widget layer maps them to its own navigator.
enum class NavigatorButton : unsigned {
    First = 1u << 0,
    Prior = 1u << 1,
    Next = 1u << 2,
    Last = 1u << 3,
    Insert = 1u << 4,
    Delete = 1u << 5,
    Edit = 1u << 6,
    Post = 1u << 7,
    Cancel = 1u << 8,
};
Q_DECLARE_FLAGS(NavigatorButtons, NavigatorButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(NavigatorButtons)

// What a window does to its navigator for a dataset state: show or hide the
// navigator, and, when `Buttons` holds a set, make exactly those buttons
// visible (no set: the buttons stay as they are).
struct NavigatorSetting {
    bool Visible = true;
    std::optional<NavigatorButtons> Buttons;

    friend bool operator==(const NavigatorSetting &, const NavigatorSetting &) = default;

    // The table every entity window follows. Browse (1) with rows: mode 0
    // Insert, Delete, Edit; mode 1 Delete, Edit; any other mode Edit.
    // Browse without rows: mode 1 no buttons and the navigator hidden; any
    // other mode Insert. Edit (2) or insert (3): Post, Cancel. Any other
    // state: visible, buttons unchanged.
    static NavigatorSetting For(int state, int rowCount, int mode);
};
