// The notification icon and its menu: a left click hides the control window or brings it
// back, a right click (or the menu key, or Shift+F10, on the icon) opens the menu of every
// command. Each runs as a press of its button does: not while the About window is open, after
// the colour dialog while that is open.
#include "panel/notify_icon.hpp"

#include <commctrl.h>
#include <windowsx.h>

#include "panel/core/command_ids.hpp"
#include "panel/core/notify_icon_menu.hpp"
#include "panel/core/share_exclusion.hpp"
#include "shell/core/settings.hpp"
#include "shell/dpi_awareness.hpp"
#include "shell/screen_grid_overlay.hpp"
#include "shell/system_library.hpp"
#include "shell/wide_text.hpp"

namespace tavrix {

namespace {

static_assert(kExcludedFromCaptures == WDA_EXCLUDEFROMCAPTURE);
static_assert(kShownInCaptures == WDA_NONE);

// The executable's own icon, which is there also without favicon.ico beside it.
constexpr int kProgramIconResource = 1;

bool system_excludes_from_captures() {
    // RtlGetVersion tells the version as it is; GetVersionExW as the manifest allows.
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto get_version =
        find_function<GetVersion>(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    return get_version != nullptr && get_version(&version) == 0 &&
           excludes_from_captures(version.dwMajorVersion, version.dwMinorVersion,
                                  version.dwBuildNumber);
}

MenuHandle create_notify_menu(const std::vector<NotifyMenuItem>& items) {
    MenuHandle menu(CreatePopupMenu());
    if (!menu) return menu;
    for (const NotifyMenuItem& item : items) {
        const UINT flags = MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) |
                           (item.greyed ? MF_GRAYED : MF_ENABLED);
        AppendMenuW(menu.get(), flags, static_cast<UINT_PTR>(item.command),
                    wide(item.text).c_str());
    }
    return menu;
}

}  // namespace

int track_notify_menu(HWND owner, HMENU menu, POINT anchor) {
    const UINT align = GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    const int chosen = static_cast<int>(TrackPopupMenuEx(
        menu, align | TPM_RIGHTBUTTON | TPM_RETURNCMD, anchor.x, anchor.y, owner, nullptr));
    // Without a message after it, a menu opened again soon would close at once (KB135788).
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}

DesktopCalls DesktopCalls::of_this_system() {
    DesktopCalls calls;
    calls.notify_icon = [](DWORD message, NOTIFYICONDATAW* data) {
        return Shell_NotifyIconW(message, data);
    };
    if (system_excludes_from_captures()) {
        calls.set_display_affinity = [](HWND window, DWORD affinity) {
            return SetWindowDisplayAffinity(window, affinity);
        };
    }
    return calls;
}

NOTIFYICONDATAW NotifyIcon::data(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kNotifyIconId;
    data.uFlags = flags;
    data.uCallbackMessage = kNotifyIconMessage;
    data.hIcon = image_.get();
    tip_.copy(data.szTip, std::size(data.szTip) - 1);
    data.uVersion = NOTIFYICON_VERSION_4;
    return data;
}

bool NotifyIcon::add(HWND window) {
    remove();
    window_ = window;
    // Run as administrator, the program would not be told otherwise: the shell that sends the
    // message runs without elevation.
    ChangeWindowMessageFilterEx(window, taskbar_created_message_, MSGFLT_ALLOW, nullptr);
    const int size = system_metric_for_dpi(SM_CXSMICON, primary_monitor_dpi());
    image_.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                               MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON,
                                               size, size, LR_DEFAULTCOLOR)));
    NOTIFYICONDATAW added = data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    added_ = notify_icon_(NIM_ADD, &added) != FALSE;
    if (added_) {
        NOTIFYICONDATAW version = data(0);
        notify_icon_(NIM_SETVERSION, &version);
    }
    return added_;
}

void NotifyIcon::set_tip(const std::wstring& tip) {
    if (tip == tip_) return;
    tip_ = tip;
    if (!added_) return;
    NOTIFYICONDATAW changed = data(NIF_TIP | NIF_SHOWTIP);
    notify_icon_(NIM_MODIFY, &changed);
}

void NotifyIcon::remove() {
    if (!added_) return;
    NOTIFYICONDATAW removed = data(0);
    notify_icon_(NIM_DELETE, &removed);
    added_ = false;
}

bool ScreenGridOverlay::control_window_shown() const {
    return controls && IsWindowVisible(controls.get()) && !IsIconic(controls.get());
}

void ScreenGridOverlay::update_notify_icon_tip() {
    notify_icon_.set_tip(wide(notify_icon_tip(grid_visible, current_monitor_index)));
}

void ScreenGridOverlay::on_notify_icon_event(WPARAM anchor, LPARAM event) {
    if (HIWORD(event) != kNotifyIconId) return;
    switch (LOWORD(event)) {
        case NIN_SELECT: press_button(kToggleControlWindowCommandId); break;
        case WM_CONTEXTMENU:
            open_notify_menu(POINT{GET_X_LPARAM(anchor), GET_Y_LPARAM(anchor)});
            break;
        default: break;
    }
}

void ScreenGridOverlay::open_notify_menu(POINT anchor) {
    // One at a time: a second right click while the menu is open comes from within its loop.
    if (notify_menu_open_ || !controls) return;
    NotifyMenuState state;
    state.grid_visible = grid_visible;
    state.monitor_index = current_monitor_index;
    state.keypad = optional_setting_truth(config, kKeypadKey);
    state.contrast_edge = contrast_edge_on(config);
    state.hide_from_share = optional_setting_truth(config, kHideFromShareKey);
    state.can_hide_from_share = static_cast<bool>(desktop_.set_display_affinity);
    state.control_window_shown = control_window_shown();
    const MenuHandle menu = create_notify_menu(notify_menu_items(state));
    if (!menu) return;
    const HWND owner = controls.get();
    // The menu closes when the user clicks elsewhere only while its owner is in the foreground.
    SetForegroundWindow(owner);
    notify_menu_open_ = true;
    const int chosen = choose_from_menu(owner, menu.get(), anchor);
    notify_menu_open_ = false;
    if (chosen != 0) press_button(chosen);
}

void ScreenGridOverlay::toggle_control_window() {
    const HWND window = controls.get();
    if (control_window_shown()) {
        if (const HWND tooltip = button_tooltips()) SendMessageW(tooltip, TTM_POP, 0, 0);
        ShowWindow(window, SW_HIDE);
        return;
    }
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    put_own_windows_above_overlay();
}

}  // namespace tavrix
