#pragma once

// Held by a window for its lifetime: sets ApplicationGlobal::ActiveScreenCode
// to the window's code and puts back, when the window is destroyed, the code
// that was current when it was created. Windows that have no code of their
// own (About, the notice, update check, backup, plant summary) hold none.
class ScreenCodeScope {
public:
    explicit ScreenCodeScope(int code);
    ~ScreenCodeScope();
    ScreenCodeScope(const ScreenCodeScope &) = delete;
    ScreenCodeScope &operator=(const ScreenCodeScope &) = delete;

    int SavedCode() const { return m_saved; }

private:
    int m_saved;
};
