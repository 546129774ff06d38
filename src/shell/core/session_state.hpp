// Whether anyone can see the screen, as the system tells of the session and the display: not
// while the session is locked or disconnected (from the console, as when another user takes
// it, or from a remote desktop), nor while the display is off. A dimmed display is still seen.
// The program rests meanwhile, even with the grid shown.
#pragma once

namespace tavrix {

// The changes of the session the system tells of, numbered as it numbers them (the WPARAM of
// WM_WTSSESSION_CHANGE).
enum class SessionChange : unsigned {
    console_connect = 1,
    console_disconnect = 2,
    remote_connect = 3,
    remote_disconnect = 4,
    logon = 5,
    logoff = 6,
    lock = 7,
    unlock = 8,
    remote_control = 9,
};

// The display's state as the system tells of it (the value of its GUID_CONSOLE_DISPLAY_STATE
// setting).
enum class DisplayState : unsigned { off = 0, on = 1, dimmed = 2 };

class SessionState {
public:
    // A code the system does not use changes nothing.
    void session_changed(unsigned code);
    void display_changed(unsigned state);
    bool seen() const { return !locked_ && connected_ && display_on_; }

private:
    bool locked_ = false;
    // A session moves between the console and a remote desktop with a disconnect from one
    // and a connect to the other, in either order.
    bool connected_ = true;
    bool display_on_ = true;
};

}  // namespace tavrix
