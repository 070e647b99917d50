#pragma once

class QEvent;
class QKeyEvent;

namespace widgets {

// What kind of input a bound control takes, for telling which events would
// change its value.
enum class InputKind {
    Text,     // line and text edits: typing, deleting, pasting, cutting, undo
    Choice,   // combo boxes and date edits: also space, the up/down keys
              // and (for the mouse) a press
    Buttons   // check boxes and radio buttons: space, the arrow keys and a
              // press
};

// Whether the key would change the value of a control of that kind.
bool isEditingKey(const QKeyEvent &event, InputKind kind);
// Whether the event (key, mouse press, wheel, drop) would change the value.
bool isEditingEvent(const QEvent &event, InputKind kind);

} // namespace widgets
