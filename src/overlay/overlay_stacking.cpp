// Keeping the overlay above the taskbar and other topmost windows, and the program's own
// windows above the overlay, without taking the focus from anyone and without fighting a
// program that insists on being on top itself (see overlay/stacking.hpp).
//
// Three things make the program look: a change of the foreground window (a click on the
// taskbar, the Start menu, a slide show starting), a new taskbar (the shell restarted), and a
// slow check once a second, which catches windows that put themselves on top without taking
// the foreground. Each acts only while the grid is shown and kept on top.
#include <dwmapi.h>

#include <algorithm>
#include <utility>

#include "shell/core/settings.hpp"
#include "shell/screen_grid_overlay.hpp"
#include "shell/system_library.hpp"
#include "shell/tick_clock.hpp"

namespace tavrix {

namespace {

// The foreground hook has no place for its owner: the controllers that installed one.
std::vector<std::pair<HWINEVENTHOOK, ScreenGridOverlay*>>& hook_owners() {
    static std::vector<std::pair<HWINEVENTHOOK, ScreenGridOverlay*>> owners;
    return owners;
}

void CALLBACK on_foreground_event(HWINEVENTHOOK hook, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
    for (const auto& [owner_hook, owner] : hook_owners()) {
        if (owner_hook == hook) owner->on_stacking_change();
    }
}

struct AboveOverlay {
    HWND overlay;
    DWORD own_process;
    const std::function<bool(HWND)>* is_cloaked;
    std::vector<WindowAbove> windows;
    bool reached_overlay = false;
};

BOOL CALLBACK add_window_above(HWND window, LPARAM state_address) {
    auto& state = *reinterpret_cast<AboveOverlay*>(state_address);
    if (window == state.overlay) {
        state.reached_overlay = true;
        return FALSE;  // the rest lies below it
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT frame{};
    GetWindowRect(window, &frame);
    const bool shown = IsWindowVisible(window) && !IsIconic(window) && !(*state.is_cloaked)(window);
    state.windows.push_back(WindowAbove{
        reinterpret_cast<std::uintptr_t>(window), process == state.own_process, shown,
        (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0,
        Box{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top}});
    return TRUE;
}

constexpr UINT kOnTopFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

}  // namespace

void ScreenGridOverlay::watch_stacking() {
    if (!root || !setting_truth(config, "always_on_top")) return;
    // Windows cloaked by the system (on another virtual desktop, suspended) are visible to
    // every call but shown nowhere.
    dwmapi_ = load_system_library(L"dwmapi.dll");
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
    if (const auto get_attribute =
            find_function<GetAttribute>(dwmapi_.get(), "DwmGetWindowAttribute")) {
        is_cloaked_ = [get_attribute](HWND window) {
            DWORD cloaked = 0;
            return get_attribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked)) == S_OK &&
                   cloaked != 0;
        };
    }
    foreground_hook_.reset(SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND,
                                           nullptr, on_foreground_event, 0, 0,
                                           WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
    if (foreground_hook_) hook_owners().emplace_back(foreground_hook_.get(), this);
    taskbar_created_message_ = RegisterWindowMessageW(L"TaskbarCreated");
    SetTimer(root.get(), kStackingCheckTimer, kStackingCheckMs, nullptr);
}

void ScreenGridOverlay::unwatch_stacking() {
    std::erase_if(hook_owners(), [this](const auto& entry) { return entry.second == this; });
    foreground_hook_.reset();
}

void ScreenGridOverlay::on_stacking_change() {
    // A window put on top while the foreground changes is put back under the new foreground
    // window as the switch completes: look a moment later.
    if (root) SetTimer(root.get(), kStackingSoonTimer, kStackingSoonMs, nullptr);
}

void ScreenGridOverlay::check_stacking() {
    if (!root || !grid_visible || !setting_truth(config, "always_on_top")) return;
    AboveOverlay state{root.get(), GetCurrentProcessId(), &is_cloaked_, {}};
    EnumWindows(add_window_above, reinterpret_cast<LPARAM>(&state));
    if (!state.reached_overlay) return;  // not a top-level window the system lists
    const std::int64_t now = now_ms();
    bool act = false;
    for (const std::uint64_t window :
         covering_windows(state.windows, monitors.at(current_monitor_index))) {
        if (!stacking_backoff_.may_act(window, now)) continue;
        stacking_backoff_.acted(window, now);
        act = true;
    }
    if (act) put_overlay_on_top();
}

void ScreenGridOverlay::put_overlay_on_top() {
    if (!root) return;
    SetWindowPos(root.get(), HWND_TOPMOST, 0, 0, 0, 0, kOnTopFlags);
    put_own_windows_above_overlay();
}

void ScreenGridOverlay::put_own_windows_above_overlay() {
    if (!controls || !setting_truth(config, "always_on_top") || IsIconic(controls.get())) return;
    // The control window, then the windows it owns (the About window, the colour dialog) from
    // the lowest up, each put on top in turn: moving the owner alone takes its owned windows
    // along on Windows, but Wine restacks on screen only the one window that ends up on top.
    std::pair<HWND, std::vector<HWND>> owned{controls.get(), {}};
    EnumWindows(
        [](HWND window, LPARAM list_address) -> BOOL {
            auto& [owner, list] =
                *reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(list_address);
            if (GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window))
                list.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&owned));
    SetWindowPos(controls.get(), HWND_TOPMOST, 0, 0, 0, 0, kOnTopFlags);
    for (auto window = owned.second.rbegin(); window != owned.second.rend(); ++window) {
        SetWindowPos(*window, HWND_TOPMOST, 0, 0, 0, 0, kOnTopFlags | SWP_NOOWNERZORDER);
    }
}

}  // namespace tavrix
