// Start-up, the event loop with its scheduled callbacks, and shutdown.
#include "shell/screen_grid_overlay.hpp"

#include <windowsx.h>

#include "panel/core/panel_texts.hpp"
#include "shell/coalescable_timer.hpp"
#include "shell/core/hex_color.hpp"
#include "shell/core/settings.hpp"
#include "shell/dpi_awareness.hpp"
#include "shell/resource_files.hpp"
#include "shell/settings_file_calls.hpp"
#include "shell/wide_text.hpp"

namespace tavrix {

namespace {

// The icon's size where the program's windows open.
int icon_size(int metric) { return system_metric_for_dpi(metric, primary_monitor_dpi()); }

// The system's own file calls, with the replace step going through `replace`.
FileCalls system_file_calls_replacing_with(FileReplacer replace) {
    FileCalls calls = system_file_calls();
    calls.replace = std::move(replace);
    return calls;
}

}  // namespace

ScreenGridOverlay::ScreenGridOverlay(const AppPaths& paths, DesktopCalls desktop)
    : paths_(paths),
      desktop_(std::move(desktop)),
      settings_file_(paths.config_path,
                     system_file_calls_replacing_with([this](const Replacement& replacement) {
                         return replace_settings_file(replacement);
                     })),
      save_retry_([this] { return settings_file_.save_config(config); },
                  [this](int delay_ms, std::function<void()> callback) {
                      schedule(delay_ms, std::move(callback));
                  }),
      control_background_(CreateSolidBrush(to_colorref(CONTROL_BG))),
      default_icon_big_(load_icon_file(paths.icon_path, icon_size(SM_CXICON))),
      default_icon_small_(load_icon_file(paths.icon_path, icon_size(SM_CXSMICON))),
      overlay_class_(L"TavrixOverlay",
                     forward_to_owner<ScreenGridOverlay, &ScreenGridOverlay::on_overlay_message>,
                     nullptr, default_icons()),
      controls_class_(L"TavrixControls",
                      forward_to_owner<ScreenGridOverlay, &ScreenGridOverlay::on_controls_message>,
                      control_background_.get(), default_icons()),
      about_class_(L"TavrixAbout",
                   forward_to_owner<ScreenGridOverlay, &ScreenGridOverlay::on_about_message>,
                   control_background_.get(), default_icons()),
      color_dialog_(wide(kColourDialogTitle)),
      notify_icon_(desktop_.notify_icon) {
    choose_color = [this](HWND owner, Rgb initial) { return color_dialog_.choose(owner, initial); };
    config = settings_file_.load_config();
    grid_visible = true;
    hovered_cell.reset();
    hovered_ninth.reset();
    mouse_tracking_started = false;
    last_pointer_position.reset();
    monitors = monitors_or_fallback(_get_monitors());
    current_monitor_index = choose_monitor_index(config, monitors.size());

    create_overlay_window();
    process_pending_events();
    _apply_monitor_geometry();
    canvas =
        std::make_unique<GridCanvas>(root.get(), TRANSPARENT_KEY, stipple_form_for_this_system());
    create_control_window();
    // From here on, a change of the overlay's size or position redraws the grid and its close
    // request ends the program (on_overlay_message).

    // The program rests while the session is locked or disconnected and while the display is
    // off (on_session_change).
    session_notifications_.emplace(root.get());
    display_notification_ = register_display_state_notification(root.get());

    // Both windows appear now, and the notification icon; the overlay never takes the focus
    // from the control window.
    ShowWindow(root.get(), SW_SHOWNOACTIVATE);
    ShowWindow(controls.get(), SW_SHOW);
    SetForegroundWindow(controls.get());
    notify_icon_.add(controls.get());
    watch_stacking();

    schedule(100, [this] { _draw_grid(); });
    schedule(100, [this] { _enable_clickthrough(); });
    update_watching();  // the first pointer sample 50 ms from now
}

ScreenGridOverlay::~ScreenGridOverlay() {
    if (root) {
        _close_app();
        // The loop that would have taken the quit message is not running any more.
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    save_retry_.finish();
}

void ScreenGridOverlay::run() {
    // Waits for input, then takes one message if there is one, and looks at the windows after
    // each: PeekMessageW handles what another program sends before it returns, while
    // GetMessageW would handle it within its own wait, and when that opened a loop of the
    // system's (a system menu's, through WM_POPUPSYSTEMMENU) that took the quit message as the
    // windows went, GetMessageW waited on, for ever, with no window. Waiting first, no look
    // finds the queue empty, which under Wine costs one more call to its server and a yield at
    // every message.
    while (root) {
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && !dispatch(message)) return;
    }
}

void ScreenGridOverlay::process_pending_events() {
    run_due_callbacks();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!dispatch(message)) {
            PostQuitMessage(static_cast<int>(message.wParam));  // leave it for `run`
            return;
        }
    }
}

bool ScreenGridOverlay::dispatch(MSG& message) {
    if (message.message == WM_QUIT) return false;
    // GetMessageW and PeekMessageW hand on posted messages only: this one someone forged.
    if (only_the_system_sends(message.message)) return true;
    const bool is_key = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    const bool in_controls =
        controls && (message.hwnd == controls.get() || IsChild(controls.get(), message.hwnd));
    // While the About window or the colour dialog holds the input, no key acts in the control
    // window: not Escape, nor Alt+F4, nor a focused button's Space or Enter.
    if (in_controls && is_key && !IsWindowEnabled(controls.get())) return true;
    // Enter presses the About window's focused button (Space does by itself).
    const HWND about = about_window_.get();
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && about &&
        IsChild(about, message.hwnd)) {
        SendMessageW(about, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(message.hwnd), BN_CLICKED),
                     reinterpret_cast<LPARAM>(message.hwnd));
        return true;
    }
    if (in_controls && message.message == WM_KEYDOWN) {
        if (message.wParam == VK_ESCAPE) {
            _close_app();
            return true;
        }
        if (message.wParam == VK_RETURN && message.hwnd != controls.get()) {
            press_button(GetDlgCtrlID(message.hwnd));
            return true;
        }
    }
    // The keyboard interface of the control window: Tab and Shift+Tab move the focus between
    // the buttons, Space presses the focused one.
    if (in_controls && IsDialogMessageW(controls.get(), &message)) return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

void ScreenGridOverlay::schedule(int delay_ms, std::function<void()> callback) {
    if (closed()) return;
    scheduler_.schedule(tick_clock(), delay_ms, std::move(callback));
    if (!running_callbacks_) arm_scheduler_timer();
}

void ScreenGridOverlay::arm_scheduler_timer() {
    if (!root) return;
    const std::optional<std::int64_t> due = scheduler_.next_due();
    if (!due) {
        KillTimer(root.get(), kSchedulerTimer);
        return;
    }
    const std::int64_t delay = std::max<std::int64_t>(*due - tick_clock(), USER_TIMER_MINIMUM);
    SetTimer(root.get(), kSchedulerTimer, static_cast<UINT>(delay), nullptr);
}

void ScreenGridOverlay::run_due_callbacks() {
    const bool outer_run = running_callbacks_;
    running_callbacks_ = true;
    scheduler_.run_due(tick_clock());
    running_callbacks_ = outer_run;
    if (!running_callbacks_) arm_scheduler_timer();
}

bool ScreenGridOverlay::update_watching() {
    const bool watch = root && grid_visible && session_.seen();
    if (watch == watching_) return false;
    watching_ = watch;
    if (!watch) {
        for (const UINT_PTR timer :
             {kPointerSampleTimer, kStackingCheckTimer, kStackingSoonTimer, kPlacementCheckTimer}) {
            KillTimer(root.get(), timer);
        }
        return false;
    }
    set_coalescable_timer(root.get(), kPointerSampleTimer, kPointerSampleMs,
                          kPointerSampleToleranceMs);
    if (setting_truth(config, "always_on_top")) {
        SetTimer(root.get(), kStackingCheckTimer, static_cast<UINT>(kStackingCheckMs), nullptr);
    }
    return true;
}

void ScreenGridOverlay::on_session_change() {
    if (!update_watching()) return;
    // What came over the grid or moved it meanwhile, and where the pointer went.
    check_placement();
    check_stacking();
    _track_mouse();
}

void ScreenGridOverlay::save_settings(std::string_view changed_key) {
    settings_file_.note_change(changed_key);
    save_retry_.save();
}

void ScreenGridOverlay::end_session() {
    _close_app();
    save_retry_.finish();
}

void ScreenGridOverlay::_close_app() {
    remember_control_window_position();  // a move that had not settled yet
    if (controls) controls.reset();
    if (root) root.reset();  // ends the event loop; pending callbacks are dropped with it
}

LRESULT ScreenGridOverlay::on_overlay_message(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
    switch (message) {
        case WM_TIMER:
            if (wparam == kSchedulerTimer) {
                run_due_callbacks();
                return 0;
            }
            if (wparam == kPointerSampleTimer) {
                _track_mouse();
                return 0;
            }
            if (wparam == kDisplaySettledTimer) {
                KillTimer(window, kDisplaySettledTimer);
                refresh_monitors();
                return 0;
            }
            if (wparam == kPlacementCheckTimer) {
                KillTimer(window, kPlacementCheckTimer);
                check_placement();
                return 0;
            }
            if (wparam == kStackingSoonTimer || wparam == kStackingCheckTimer) {
                if (wparam == kStackingSoonTimer) KillTimer(window, kStackingSoonTimer);
                check_stacking();
                // The slow check looks at the keyboard layouts too: the system tells of one
                // added only once it is chosen (WM_INPUTLANGCHANGE).
                if (wparam == kStackingCheckTimer) check_keyboard_layouts();
                return 0;
            }
            break;
        case WM_DISPLAYCHANGE: on_display_change(); return 0;
        case WM_ERASEBKGND: return 1;  // the canvas paints every pixel
        case WM_PAINT:
            if (canvas) {
                canvas->paint();
            } else {
                ValidateRect(window, nullptr);
            }
            return 0;
        case WM_MOVE:
            overlay_origin_ = POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            [[fallthrough]];
        case WM_SIZE:
            if (canvas) _redraw();
            on_overlay_moved();
            return 0;
        case WM_WTSSESSION_CHANGE:
            session_.session_changed(static_cast<unsigned>(wparam));
            on_session_change();
            return 0;
        case WM_POWERBROADCAST:
            if (wparam == PBT_POWERSETTINGCHANGE) {
                if (const std::optional<DWORD> state = display_state_told(lparam)) {
                    session_.display_changed(*state);
                    on_session_change();
                }
            }
            return TRUE;
        case WM_DPICHANGED:
            // The overlay keeps covering its monitor exactly; only the fonts change size.
            if (canvas) _redraw();
            return 0;
        case WM_CLOSE: _close_app(); return 0;
        case WM_ENDSESSION:
            if (wparam) end_session();
            return 0;
        case WM_DESTROY:
            RemovePropW(window, kNonRudeWindowProperty);
            unwatch_stacking();
            session_notifications_.reset();
            display_notification_.reset();
            scheduler_.clear();
            canvas.reset();
            if (controls) controls.reset();  // the control window goes with the overlay
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: root.release(); break;
        default:
            // The shell has started again: its new taskbar lies above the overlay.
            if (message == taskbar_created_message_ && message != 0) on_stacking_change();
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tavrix
