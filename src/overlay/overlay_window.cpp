// The overlay window: the monitor list and the placement on the chosen monitor, the colour key
// and the click-through styles, hiding and showing.
#include "shell/core/hex_color.hpp"
#include "shell/core/settings.hpp"
#include "shell/screen_grid_overlay.hpp"

namespace tavrix {

namespace {

Box box_of(const RECT& area) {
    return Box{area.left, area.top, area.right - area.left, area.bottom - area.top};
}

BOOL CALLBACK add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info) != 0) {
        reinterpret_cast<std::vector<MonitorAreas>*>(list)->push_back(
            MonitorAreas{box_of(info.rcMonitor), box_of(info.rcWork)});
    }
    return TRUE;
}

}  // namespace

std::uint32_t ScreenGridOverlay::_hex_to_colorref(std::string_view hex) {
    return hex_to_colorref(hex).value_or(0);
}

std::vector<MonitorAreas> ScreenGridOverlay::monitor_areas() {
    std::vector<MonitorAreas> found;
    EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<MonitorRecord> ScreenGridOverlay::_get_monitors() {
    std::vector<MonitorRecord> found;
    for (const MonitorAreas& areas : monitor_areas()) found.push_back(areas.monitor);
    return found;
}

DWORD ScreenGridOverlay::topmost_style() const {
    return setting_truth(config, "always_on_top") ? WS_EX_TOPMOST : 0;
}

void ScreenGridOverlay::create_overlay_window() {
    const DWORD topmost = topmost_style();
    // A window shown once without the tool-window style keeps its taskbar button, so that style
    // is there from the start, with the transparent colour; the other two follow 100 ms later.
    root.reset(CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | topmost, overlay_class_.name(),
                               kWindowTitle.data(), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleW(nullptr), this));
    SetLayeredWindowAttributes(root.get(), to_colorref(TRANSPARENT_KEY), 0, LWA_COLORKEY);
    // A topmost window covering a whole monitor would count as a full-screen program: the
    // taskbar would drop behind other windows and focus assist could switch on.
    SetPropW(root.get(), kNonRudeWindowProperty, reinterpret_cast<HANDLE>(TRUE));
    _apply_window_icon(root.get());
}

void ScreenGridOverlay::on_display_change() {
    last_display_change_ms_ = tick_clock();
    // The system rearranges the monitors in several steps, each with its own message: look
    // again once none has come for a while.
    if (root) SetTimer(root.get(), kDisplaySettledTimer, kDisplaySettleMs, nullptr);
}

void ScreenGridOverlay::refresh_monitors() {
    monitors = monitors_or_fallback(find_monitors());
    // The settings keep the monitor the user chose, also while it is gone: once it is back (a
    // laptop docked again), so is the grid.
    current_monitor_index = choose_monitor_index(config, monitors.size());
    if (controls) set_button_text(screen_button, _monitor_button_text());
    _apply_monitor_geometry();
    if (grid_visible) _draw_grid();
}

void ScreenGridOverlay::on_overlay_moved() {
    // Not only the program moves the overlay: a window manager may refit it after the program
    // placed it (Wine's, for a window that covers a whole monitor), another program may move it.
    // Nobody sees a hidden grid: showing it again places it.
    if (root && watching_) SetTimer(root.get(), kPlacementCheckTimer, kPlacementCheckMs, nullptr);
}

bool ScreenGridOverlay::on_its_monitor() const {
    const MonitorRecord& monitor = monitors.at(current_monitor_index);
    RECT window{};
    GetWindowRect(root.get(), &window);
    return window.left == monitor.left && window.top == monitor.top &&
           window.right - window.left == monitor.width &&
           window.bottom - window.top == monitor.height;
}

void ScreenGridOverlay::check_placement() {
    if (!root || on_its_monitor()) return;
    // Against whatever keeps moving the overlay (a window manager fitting it onto another
    // monitor, over and over), it waits ever longer before placing it again.
    constexpr std::uint64_t kPlacement = 0;
    const std::int64_t now = tick_clock();
    if (!placement_backoff_.may_act(kPlacement, now)) {
        SetTimer(root.get(), kPlacementCheckTimer,
                 static_cast<UINT>(placement_backoff_.allowed_from(kPlacement, now) - now),
                 nullptr);
        return;
    }
    // Moved off again so soon, its monitor may be gone without a word from the system: look
    // for the monitors again first, then place it on one that exists.
    const bool again = placement_backoff_.insisting(kPlacement, now);
    placement_backoff_.acted(kPlacement, now);
    if (again) {
        refresh_monitors();
    } else {
        _apply_monitor_geometry();
    }
}

void ScreenGridOverlay::_apply_monitor_geometry() {
    if (!root) return;
    const MonitorRecord& monitor = monitors.at(current_monitor_index);
    SetWindowPos(root.get(), nullptr, monitor.left, monitor.top, monitor.width, monitor.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ScreenGridOverlay::_enable_clickthrough() {
    const HWND window = root.get();
    if (window == nullptr) return;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, style | kClickThroughStyles);
    SetLayeredWindowAttributes(window, to_colorref(TRANSPARENT_KEY), 0, LWA_COLORKEY);
    // SWP_NOACTIVATE as well: applying the styles must not take the focus from another program.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

void ScreenGridOverlay::_show_overlay() {
    if (!root) return;
    // On top of every window, below the program's own ones; not kept on top, just below the
    // control window (which the windows it owns lie above).
    const bool on_top = setting_truth(config, "always_on_top") || !controls;
    SetWindowPos(root.get(), on_top ? HWND_TOP : controls.get(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    put_own_windows_above_overlay();
    // Pending events may run a command that hides the overlay again or ends the program.
    process_pending_events();
    if (closed()) return;
    // Placed once: only where it is not on its monitor yet (a Screen press has placed it).
    if (!on_its_monitor()) _apply_monitor_geometry();
    process_pending_events();
    if (closed()) return;
    _enable_clickthrough();
    _draw_grid();
    if (update_watching()) _track_mouse();
}

void ScreenGridOverlay::_hide_overlay() {
    hovered_cell.reset();
    hovered_ninth.reset();
    mouse_tracking_started = false;
    last_pointer_position.reset();
    if (canvas) canvas->delete_all();
    if (root) ShowWindow(root.get(), SW_HIDE);
    update_watching();  // nothing more until it is shown again
}

}  // namespace tavrix
