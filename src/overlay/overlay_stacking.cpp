// Keeping the overlay above the taskbar and other topmost windows, and the program's own
// windows above the overlay, without taking the focus from anyone and without fighting a
// program that insists on being on top itself (see overlay/core/stacking.hpp).
//
// Three things make the program look: a change of the foreground window (a click on the
// taskbar, Alt+Tab, a slide show starting), told by the system or seen by the pointer sampler,
// a new taskbar (the shell restarted), and a slow check once a second, which catches windows
// that put themselves on top without taking the foreground. Each acts only while the grid is
// shown and kept on top, and none while nobody can see the grid (the session locked, the
// display off: ScreenGridOverlay::watching).
//
// Not every system tells of a change of the foreground window that another program made (Wine
// 8 does not). Until the system's foreground hook has told of one, the slow check also compares
// the foreground window with the one it saw last, and while another program's topmost window
// lies on the grid's monitor, where it can come above the grid when it is brought forward (a
// taskbar, clicked), the pointer sampler compares it at every sample as well: a switch that
// comes and goes between two checks is seen. Under Wine each comparison is a call to its
// server, and twenty a second made the program's idle CPU measurably higher. Once the hook has
// told of a switch, the system tells of every one, and its word alone is taken.
#include <windows.h>
// after windows.h, which they need
#include <commctrl.h>
#include <dwmapi.h>

#include <algorithm>
#include <utility>

#include "shell/core/settings.hpp"
#include "shell/screen_grid_overlay.hpp"
#include "shell/system_library.hpp"

namespace tavrix {

namespace {

// The foreground hook has no place for its owner: the controllers that installed one.
std::vector<std::pair<HWINEVENTHOOK, ScreenGridOverlay*>>& hook_owners() {
    static std::vector<std::pair<HWINEVENTHOOK, ScreenGridOverlay*>> owners;
    return owners;
}

// The topmost windows, in the system's stacking order, as far as the first one that is not.
struct TopmostWindows {
    HWND overlay;
    DWORD own_process;
    const ScreenGridOverlay::DwmAttribute* dwm_attribute;
    std::vector<WindowAbove> above_overlay;
    std::vector<WindowAbove> below_overlay;
    bool reached_overlay = false;
};

// The program's windows, whose classes every copy of it registers under these names; a
// tooltip or a dialog of another copy is owned by its control window.
bool of_another_copy(HWND window) {
    wchar_t name[32] = {};
    GetClassNameW(GetAncestor(window, GA_ROOTOWNER), name, 32);
    const std::wstring_view class_name = name;
    return class_name == L"TavrixOverlay" || class_name == L"TavrixControls" ||
           class_name == L"TavrixAbout";
}

BOOL CALLBACK add_topmost_window(HWND window, LPARAM state_address) {
    auto& state = *reinterpret_cast<TopmostWindows*>(state_address);
    if (window == state.overlay) {
        state.reached_overlay = true;
        return TRUE;
    }
    const bool topmost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (state.reached_overlay) {
        if (!topmost) return FALSE;                 // the rest lies below every one
        if (!IsWindowVisible(window)) return TRUE;  // a tooltip not shown, say
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const auto& dwm_attribute = *state.dwm_attribute;
    DWORD cloaked = 0;
    // Cloaked by the system (on another virtual desktop, suspended): visible to every call
    // but shown nowhere.
    const bool shown =
        IsWindowVisible(window) && !IsIconic(window) &&
        !(dwm_attribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked)) == S_OK && cloaked != 0);
    // What is drawn of the window: the rectangle of a window with a sizing frame takes in
    // invisible borders, which reach into the neighbouring monitor when it is maximised.
    RECT frame{};
    if (dwm_attribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof(frame)) != S_OK) {
        GetWindowRect(window, &frame);
    }
    const bool own = process == state.own_process;
    (state.reached_overlay ? state.below_overlay : state.above_overlay)
        .push_back(WindowAbove{
            reinterpret_cast<std::uintptr_t>(window), own, shown, topmost,
            Box{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top},
            !own && of_another_copy(window)});
    return TRUE;
}

constexpr UINT kOnTopFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

}  // namespace

void ScreenGridOverlay::watch_stacking() {
    if (!root || !setting_truth(config, "always_on_top")) return;
    dwmapi_ = load_system_library(L"dwmapi.dll");
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
    if (const auto get_attribute =
            find_function<GetAttribute>(dwmapi_.get(), "DwmGetWindowAttribute")) {
        dwm_attribute_ = get_attribute;
    }
    foreground_hook_.reset(SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND,
                                           nullptr, &ScreenGridOverlay::on_foreground_event, 0, 0,
                                           WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
    if (foreground_hook_) hook_owners().emplace_back(foreground_hook_.get(), this);
    taskbar_created_message_ = RegisterWindowMessageW(L"TaskbarCreated");
    // Run as administrator, the program would not be told otherwise: the shell that sends
    // the message runs without elevation.
    ChangeWindowMessageFilterEx(root.get(), taskbar_created_message_, MSGFLT_ALLOW, nullptr);
}

void ScreenGridOverlay::unwatch_stacking() {
    std::erase_if(hook_owners(), [this](const auto& entry) { return entry.second == this; });
    foreground_hook_.reset();
}

bool ScreenGridOverlay::note_foreground(HWND foreground) {
    if (foreground == last_foreground_) return false;
    last_foreground_ = foreground;
    cover_watch_.foreground_changed(tick_clock());
    return true;
}

void ScreenGridOverlay::on_foreground_change(HWND foreground) {
    if (note_foreground(foreground)) on_stacking_change();
}

void CALLBACK ScreenGridOverlay::on_foreground_event(HWINEVENTHOOK hook, DWORD, HWND window, LONG,
                                                     LONG, DWORD, DWORD) {
    for (const auto& [owner_hook, owner] : hook_owners()) {
        if (owner_hook != hook) continue;
        owner->foreground_told_ = true;  // the hook skips the program's own windows
        owner->on_foreground_change(window);
    }
}

void ScreenGridOverlay::look_at_foreground() {
    if (foreground_told_ || !grid_visible || !others_topmost_on_monitor_) return;
    on_foreground_change(foreground_window());
}

void ScreenGridOverlay::on_stacking_change() {
    // A window put on top while the foreground changes is put back under the new foreground
    // window as the switch completes: look a moment later.
    if (root && watching_) {
        SetTimer(root.get(), kStackingSoonTimer, static_cast<UINT>(kStackingSoonMs), nullptr);
    }
}

std::optional<std::vector<WindowAbove>> ScreenGridOverlay::look_at_topmost_windows() {
    TopmostWindows state{root.get(), GetCurrentProcessId(), &dwm_attribute_, {}, {}};
    EnumWindows(add_topmost_window, reinterpret_cast<LPARAM>(&state));
    if (!state.reached_overlay) return std::nullopt;  // not a top-level window the system lists
    const Box& monitor = monitors.at(current_monitor_index);
    std::vector<WindowAbove> covering = covering_windows(state.above_overlay, monitor);
    others_topmost_on_monitor_ =
        !covering.empty() || !covering_windows(state.below_overlay, monitor).empty();
    return covering;
}

void ScreenGridOverlay::check_stacking() {
    if (!root || !grid_visible || !setting_truth(config, "always_on_top")) return;
    if (!foreground_told_) note_foreground(foreground_window());
    const std::optional<std::vector<WindowAbove>> covering = look_at_topmost_windows();
    if (!covering || !cover_watch_.act(*covering, tick_clock())) return;
    put_overlay_on_top();
    if (const auto still = look_at_topmost_windows()) cover_watch_.still_above(*still);
}

void ScreenGridOverlay::put_overlay_on_top() {
    if (!root) return;
    SetWindowPos(root.get(), HWND_TOPMOST, 0, 0, 0, 0, kOnTopFlags);
    put_own_windows_above_overlay();
}

void ScreenGridOverlay::put_own_windows_above_overlay() {
    if (!controls || !setting_truth(config, "always_on_top") || IsIconic(controls.get())) return;
    // The control window, then the About window and the colour dialog it owns, each put on
    // top in turn: moving the owner alone takes its owned windows along on Windows, but Wine
    // restacks on screen only a window that ends up with no shown window above it. Nothing
    // else it owns is restacked, and a button's tooltip is closed first: left above the
    // control window (or put on top last), a tooltip kept the control window from being
    // raised on the screen, and the grid lay over it.
    if (const HWND tooltip = button_tooltips()) SendMessageW(tooltip, TTM_POP, 0, 0);
    SetWindowPos(controls.get(), HWND_TOPMOST, 0, 0, 0, 0, kOnTopFlags | SWP_NOOWNERZORDER);
    for (const HWND window : {about_window_.get(), color_dialog_.window()}) {
        if (window != nullptr && IsWindowVisible(window)) {
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kOnTopFlags | SWP_NOOWNERZORDER);
        }
    }
}

}  // namespace tavrix
