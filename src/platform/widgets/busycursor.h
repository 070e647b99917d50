#pragma once

namespace widgets {

// The busy cursor over every window of the program while it lives (work the
// user started and waits for: a post, an apply), the cursor before it
// afterwards. Scopes nest.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // While a message or question waits for the user in the middle of busy
    // work, the ordinary cursor; nothing changes outside busy work.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        bool m_paused = false;
    };

    // Whether a busy scope is open (and not paused).
    static bool active();
};

} // namespace widgets
