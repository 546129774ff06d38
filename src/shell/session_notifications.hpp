// What the system tells a window of the session and the display: owners of the two
// registrations, each ended exactly once, when reset or destroyed (before the window goes), and
// the display's state read from a power-setting notification.
#pragma once

#include <windows.h>

#include <optional>

#include "shell/win32_handles.hpp"

namespace tavrix {

// WM_WTSSESSION_CHANGE for `window` while it lives: the session locked or unlocked,
// disconnected from the console or a remote desktop, or connected again. Nothing where the
// system has no such notifications (wtsapi32 is looked up at run time).
class SessionNotifications {
public:
    explicit SessionNotifications(HWND window);
    SessionNotifications(const SessionNotifications&) = delete;
    SessionNotifications& operator=(const SessionNotifications&) = delete;
    ~SessionNotifications();

private:
    using Unregister = BOOL(WINAPI*)(HWND);
    LibraryHandle wtsapi32_;
    HWND window_ = nullptr;  // registered for
    Unregister unregister_ = nullptr;
};

struct UnregisterPowerSettingFree {
    void operator()(HPOWERNOTIFY notification) const {
        UnregisterPowerSettingNotification(notification);
    }
};
// WM_POWERBROADCAST with PBT_POWERSETTINGCHANGE for one setting while it lives.
using PowerSettingNotification = UniqueHandle<HPOWERNOTIFY, UnregisterPowerSettingFree>;

// The display going off, on or dimmed, told to `window` (and once at once, with the state now).
PowerSettingNotification register_display_state_notification(HWND window);

// The display's state (GUID_CONSOLE_DISPLAY_STATE: 0 off, 1 on, 2 dimmed) that a
// PBT_POWERSETTINGCHANGE's LPARAM tells of; none when it tells of another setting or of none.
std::optional<DWORD> display_state_told(LPARAM setting);

}  // namespace tavrix
