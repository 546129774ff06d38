/*
 * Registers a window for session changes through functions looked up at run time, and for display
 * state changes through a direct call. The window procedure's LPARAM is then decoded into a
 * display state, or into nothing if it doesn't fit.
 */
#include "shell/session_notifications.hpp"

#include <wtsapi32.h>

#include "shell/core/session_state.hpp"
#include "shell/plausible_address.hpp"
#include "shell/system_library.hpp"

namespace tavrix {

// These values arrive as numbers in WM_WTSSESSION_CHANGE's wParam; a mismatch stops the build.
static_assert(static_cast<unsigned>(SessionChange::console_connect) == WTS_CONSOLE_CONNECT);
static_assert(static_cast<unsigned>(SessionChange::console_disconnect) == WTS_CONSOLE_DISCONNECT);
static_assert(static_cast<unsigned>(SessionChange::remote_connect) == WTS_REMOTE_CONNECT);
static_assert(static_cast<unsigned>(SessionChange::remote_disconnect) == WTS_REMOTE_DISCONNECT);
static_assert(static_cast<unsigned>(SessionChange::lock) == WTS_SESSION_LOCK);
static_assert(static_cast<unsigned>(SessionChange::unlock) == WTS_SESSION_UNLOCK);

SessionNotifications::SessionNotifications(HWND window)
    : wtsapi32_(load_system_library(L"wtsapi32.dll")) {
    using Register = BOOL(WINAPI*)(HWND, DWORD);
    const auto register_window =
        find_function<Register>(wtsapi32_.get(), "WTSRegisterSessionNotification");
    unregister_ = find_function<Unregister>(wtsapi32_.get(), "WTSUnRegisterSessionNotification");
    // Both functions must be found first, so no registration is made that the destructor couldn't
    // end.
    if (register_window != nullptr && unregister_ != nullptr &&
        register_window(window, NOTIFY_FOR_THIS_SESSION)) {
        // Set only on success: non-null tells the destructor there is a registration to end.
        window_ = window;
    }
}

SessionNotifications::~SessionNotifications() {
    // Runs before the members are destroyed, so wtsapi32_ still keeps the function loaded.
    if (window_ != nullptr) unregister_(window_);
}

PowerSettingNotification register_display_state_notification(HWND window) {
    return PowerSettingNotification(RegisterPowerSettingNotification(
        window, &GUID_CONSOLE_DISPLAY_STATE, DEVICE_NOTIFY_WINDOW_HANDLE));
}

std::optional<DWORD> display_state_told(LPARAM setting) {
    const auto* told = plausible_pointer<POWERBROADCAST_SETTING>(setting);
    // The length is checked before Data is read: a 2-byte payload gives nullopt.
    if (told == nullptr || told->PowerSetting != GUID_CONSOLE_DISPLAY_STATE ||
        told->DataLength < sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD state = 0;
    // Data is a byte array, so it is copied rather than read through a DWORD pointer.
    CopyMemory(&state, told->Data, sizeof(state));
    return state;
}

}  // namespace tavrix
