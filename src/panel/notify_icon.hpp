// The program's icon in the notification area, from start to exit: added for the control
// window (identified by that window and an id, not by a GUID, which would tie it to the
// executable's path), told of clicks in version 4's form, added again when the taskbar comes
// back (TaskbarCreated, also after a DPI change) and removed when its owner goes. Where the
// system has no notification area the adding fails and the program runs without the icon.
#pragma once

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <functional>
#include <string>
#include <utility>

#include "shell/win32_handles.hpp"

namespace tavrix {

// The calls with which the program's windows meet the desktop around them, as the system
// makes them unless a test puts stand-ins here: Wine has no capture to leave a window out of,
// and a test sees the notification area's side of the icon only through them.
struct DesktopCalls {
    std::function<BOOL(DWORD message, NOTIFYICONDATAW* data)> notify_icon;  // Shell_NotifyIconW
    // SetWindowDisplayAffinity where the system leaves a window out of captures with it;
    // nothing where it does not.
    std::function<BOOL(HWND window, DWORD affinity)> set_display_affinity;

    static DesktopCalls of_this_system();
};

// The message the icon's events come with: the event in the low word of lParam, the icon's
// id in the high word, the anchor point (the pointer's, or the icon's for the keyboard) in
// wParam.
inline constexpr UINT kNotifyIconMessage = WM_APP + 1;
inline constexpr UINT kNotifyIconId = 1;

// Opens the menu as the system does, at `anchor`, for `owner`, which is in the foreground; the
// command of the item chosen, or 0 when none was.
int track_notify_menu(HWND owner, HMENU menu, POINT anchor);

class NotifyIcon {
public:
    explicit NotifyIcon(std::function<BOOL(DWORD, NOTIFYICONDATAW*)> notify_icon)
        : notify_icon_(std::move(notify_icon)) {}
    NotifyIcon(const NotifyIcon&) = delete;
    NotifyIcon& operator=(const NotifyIcon&) = delete;
    ~NotifyIcon() { remove(); }

    // Adds the icon for `window`, with the program's icon at the notification area's size for
    // the DPI of now, and the tooltip last set. Again after TaskbarCreated: the icon that may
    // be left is removed first. False where the system has no notification area.
    bool add(HWND window);
    // The tooltip, at once if the icon is there.
    void set_tip(const std::wstring& tip);
    void remove();

    bool added() const { return added_; }
    // The message that tells every top-level window that the taskbar was made anew.
    UINT taskbar_created_message() const { return taskbar_created_message_; }

private:
    NOTIFYICONDATAW data(UINT flags) const;

    std::function<BOOL(DWORD, NOTIFYICONDATAW*)> notify_icon_;
    UINT taskbar_created_message_ = RegisterWindowMessageW(L"TaskbarCreated");
    HWND window_ = nullptr;
    IconHandle image_;
    std::wstring tip_;
    bool added_ = false;
};

}  // namespace tavrix
