#pragma once

#include <QObject>

namespace diagnostics {

// The keyboard's toggle states as the status panels show them.
struct LockKeys {
    bool CapsLock = false;
    bool NumLock = false;
    bool Insert = false;
    friend bool operator==(const LockKeys &, const LockKeys &) = default;
};

// Caps Lock and Num Lock from the X keyboard extension while the program
// runs on an X display (both off elsewhere: other platforms do not tell);
// Insert from the program's own toggle.
LockKeys ReadLockKeys();

// The Insert toggle: the system keeps none, so the program flips its own on
// every press of the Insert key that InsertKeyWatcher sees. Off at start.
bool InsertToggled();
void SetInsertToggled(bool on);

// Installed on the application object: flips the Insert toggle once per
// press of the Insert key, whichever window has the focus (key repeats do
// not count). Lets every event through.
class InsertKeyWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace diagnostics
