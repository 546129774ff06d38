// The controller: one object that owns all state and both windows for the whole run.
//
// The constructor loads the settings, finds the monitors, creates the overlay window with its
// canvas and the control window, and schedules the first drawing, the click-through styles and
// the first pointer sample. `run` is the event loop; everything afterwards happens in its
// callbacks on this one thread. Every request to end goes to `_close_app`; the loop ends when
// the overlay window is destroyed, whatever destroyed it (WM_DESTROY).
//
// The operations are defined beside the subsystem they belong to:
//   src/shell    start-up, event loop, shutdown, settings, icon and logo
//   src/overlay  monitors, overlay window, grid drawing, pointer tracking
//   src/panel    control window, its commands, the notification icon and the About window
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "overlay/core/grid_drawing.hpp"
#include "overlay/core/monitor_choice.hpp"
#include "overlay/core/pointer_tracking.hpp"
#include "overlay/core/stacking.hpp"
#include "overlay/grid_canvas.hpp"
#include "panel/button_tooltips.hpp"
#include "panel/color_dialog.hpp"
#include "panel/core/command_queue.hpp"
#include "panel/core/control_window_place.hpp"
#include "panel/core/panel_layout.hpp"
#include "panel/core/shortcut_settings.hpp"
#include "panel/global_shortcut.hpp"
#include "panel/keyboard_layouts.hpp"
#include "panel/notify_icon.hpp"
#include "shell/app_paths.hpp"
#include "shell/core/callback_scheduler.hpp"
#include "shell/core/json.hpp"
#include "shell/core/program_colors.hpp"
#include "shell/core/save_retry.hpp"
#include "shell/core/session_state.hpp"
#include "shell/core/settings_file.hpp"
#include "shell/dpi_awareness.hpp"
#include "shell/file_replace.hpp"
#include "shell/pixel_buffer.hpp"
#include "shell/resource_files.hpp"
#include "shell/session_notifications.hpp"
#include "shell/system_messages.hpp"
#include "shell/tick_clock.hpp"
#include "shell/win32_handles.hpp"
#include "shell/window_class.hpp"

namespace tavrix {

inline constexpr std::wstring_view kWindowTitle = L"Tavrix";

// Mouse input passes through the overlay, clicks never activate it, it has no taskbar button:
// it is seen but never in the way.
inline constexpr LONG_PTR kClickThroughStyles =
    WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;

// The pointer is sampled this often, from 50 ms after start, while the grid can be seen; the
// system may let a sample come this much later, to wake the processor for it together with
// other work.
inline constexpr UINT kPointerSampleMs = 50;
inline constexpr ULONG kPointerSampleToleranceMs = 5;

// Timers of the overlay window.
inline constexpr UINT_PTR kSchedulerTimer = 1;       // the next scheduled callback is due
inline constexpr UINT_PTR kDisplaySettledTimer = 2;  // no display change for a while
inline constexpr UINT kDisplaySettleMs = 400;
inline constexpr UINT_PTR kPlacementCheckTimer = 3;  // the overlay was moved a while ago
inline constexpr UINT kPlacementCheckMs = 250;
inline constexpr UINT_PTR kStackingCheckTimer = 4;  // the slow look at what lies above the overlay
inline constexpr UINT_PTR kStackingSoonTimer = 5;   // the foreground changed a moment ago
inline constexpr UINT_PTR kPointerSampleTimer = 6;  // repeating, while the grid can be seen

// The window property that tells Windows a window is not a full-screen program.
inline constexpr const wchar_t* kNonRudeWindowProperty = L"NonRudeHWND";

// The control window's content and outer size, with its buttons' texts in a given font.
struct ControlWindowLayout {
    PanelLayout panel;
    std::vector<Box> buttons;  // in the client area, left to right
    SIZE window_size{};        // at the DPI it was measured for
};

// The About window's content and outer size, with its texts in given fonts.
struct AboutWindowLayout {
    AboutLayout content;
    SIZE window_size{};  // at the DPI it was measured for
};

class ScreenGridOverlay {
public:
    using DwmAttribute = std::function<HRESULT(HWND, DWORD attribute, void* value, DWORD size)>;

    // With the settings file and resources at `paths` (those of the running executable,
    // `running_app_paths`, in the program itself), meeting the desktop through `desktop`.
    explicit ScreenGridOverlay(const AppPaths& paths,
                               DesktopCalls desktop = DesktopCalls::of_this_system());
    ScreenGridOverlay(const ScreenGridOverlay&) = delete;
    ScreenGridOverlay& operator=(const ScreenGridOverlay&) = delete;
    ~ScreenGridOverlay();

    // The event loop; returns once the overlay window has been destroyed.
    void run();

    // Runs every pending message and every callback that has fallen due, then returns.
    void process_pending_events();

    // One-shot callback after `delay_ms` on the event loop.
    void schedule(int delay_ms, std::function<void()> callback);

    // Whether anything runs on a timer: the pointer sampler and the looks at the stacking and
    // the placement run only while the grid is shown and can be seen (the session neither
    // locked nor disconnected, the display on); otherwise the program waits for messages
    // alone.
    bool watching() const { return watching_; }
    // Starts or stops them after one of those has changed; true when they have just started.
    bool update_watching();
    // The session or the display changed: once the grid can be seen again, its placement and
    // the stacking are looked at and the pointer sampled at once.
    void on_session_change();

    // Application shell.
    void _close_app();
    // The session ends (sign-out, shutdown; WM_ENDSESSION): what Exit does, and a save still
    // waiting for a held file finished now, within the time the system gives before it ends
    // the process.
    void end_session();
    // Writes `config`, in which `changed_key` has just changed, to config.json. When another
    // program holds the file for a moment, tries again while the windows go on (`SaveRetry`); a
    // save still waiting when the windows have gone gets its remaining tries as the controller
    // ends.
    void save_settings(std::string_view changed_key);
    void _apply_window_icon(HWND window);
    // The logo, the large picture where it can be read, else the 100-pixel one; nothing without
    // either.
    std::optional<Logo> _load_logo_image() const;
    bool closed() const { return !root; }

    // Screen overlay.
    static std::vector<MonitorRecord> _get_monitors();
    // Every monitor's whole area and work area.
    static std::vector<MonitorAreas> monitor_areas();
    void _apply_monitor_geometry();
    // After the display configuration has changed (and settled): the monitors are found
    // again, the index clamped to the new list (the settings keep theirs) and the overlay
    // placed again.
    void on_display_change();
    void refresh_monitors();
    // Something moved or resized the overlay: once that has settled, it goes back onto its
    // monitor if it is not there.
    void on_overlay_moved();
    bool on_its_monitor() const;
    void check_placement();
    // While the grid is shown and kept on top: back above the taskbar and other programs'
    // topmost windows after they cover it, below the program's own windows.
    void watch_stacking();
    void unwatch_stacking();
    // The foreground window is `foreground` now: another than before, that is a switch of
    // programs, which is noted (true) and looked at a moment later (on_foreground_change).
    bool note_foreground(HWND foreground);
    void on_foreground_change(HWND foreground);
    // The foreground hook's callback, as the system calls it: another program's window came to
    // the foreground. From then on the system's word alone is taken (see overlay_stacking.cpp).
    static void CALLBACK on_foreground_event(HWINEVENTHOOK hook, DWORD event, HWND window,
                                             LONG object, LONG child, DWORD thread, DWORD time);
    HWINEVENTHOOK foreground_hook() const { return foreground_hook_.get(); }
    // The pointer sampler's look at the foreground window (see overlay_stacking.cpp).
    void look_at_foreground();
    void on_stacking_change();
    void check_stacking();
    // The windows that cover the overlay now (nothing when the system does not list it), and
    // noted for the pointer sampler: whether another program's topmost window lies on the
    // grid's monitor, above the overlay or below.
    std::optional<std::vector<WindowAbove>> look_at_topmost_windows();
    void put_overlay_on_top();
    void _enable_clickthrough();
    void _show_overlay();
    void _hide_overlay();
    void _draw_grid();
    void _redraw();
    void _track_mouse();
    std::optional<Point> _get_pointer_position() const;
    // Turns the keypad over the highlighted cell on or off, saves that, and draws the highlight
    // again at once.
    void toggle_keypad();
    // Turns the contrast edge around the grid's lines and names on or off, saves that, and
    // draws the grid again.
    void toggle_contrast_edge();
    static std::uint32_t _hex_to_colorref(std::string_view hex);

    // Control panel: the buttons' commands. Exit is `_close_app`.
    void toggle_grid();
    void change_grid_color();
    void change_screen();
    void show_about();
    std::string _monitor_button_text() const;
    // The notification icon's commands: hides the control window, or shows it (restored if
    // minimised) and brings it forward; turns `hide_from_share` on or off and saves that.
    void toggle_control_window();
    void toggle_hide_from_share();
    bool control_window_shown() const;  // shown, and not minimised

    // State shared by every part of the program.
    json::Value config;
    bool grid_visible = true;
    std::optional<grid::Cell> hovered_cell;
    // The keypad's ninth of `hovered_cell` under the pointer, 1 to 9, while the keypad is on;
    // none otherwise.
    std::optional<int> hovered_ninth;
    bool mouse_tracking_started = false;
    std::optional<Point> last_pointer_position;
    std::vector<MonitorRecord> monitors;
    std::size_t current_monitor_index = 0;
    WindowHandle root;
    std::unique_ptr<GridCanvas> canvas;
    WindowHandle controls;
    std::optional<Logo> logo_image;  // shown at the control window's left
    // The control window's buttons, left to right; children of `controls`, which destroys
    // them with itself.
    HWND toggle_button = nullptr;
    HWND color_button = nullptr;
    HWND screen_button = nullptr;
    HWND about_button = nullptr;
    HWND exit_button = nullptr;

    // Finds the monitors after a display change: `_get_monitors` unless a test puts a
    // stand-in here.
    std::function<std::vector<MonitorRecord>()> find_monitors = &ScreenGridOverlay::_get_monitors;

    // The DPI a window of the program is shown at: `window_dpi` unless a test puts a stand-in
    // here (Wine shows every window at one DPI).
    std::function<UINT(HWND)> find_window_dpi = &window_dpi;

    // The clock of the scheduled callbacks, the back-offs and every other wait: `now_ms` unless
    // a test puts a stand-in here (to let time pass without waiting).
    std::function<std::int64_t()> tick_clock = &now_ms;

    // Opens the colour dialog over `owner`; nothing when it is cancelled. The system dialog
    // unless a test puts a stand-in here.
    std::function<std::optional<Rgb>(HWND owner, Rgb initial)> choose_color;

    // The keyboard layouts the user has installed, and what one of them types for keys held
    // together: the system's answers unless a test puts stand-ins here.
    std::function<std::vector<HKL>()> list_keyboard_layouts = installed_keyboard_layouts;
    LayoutKeyTranslator translate_layout_key = translate_key;
    // When the installed layouts are no longer those the shortcuts were settled for (one added
    // or removed while the program runs), settles them again and says so in the tooltips.
    // Called by the slow stacking check and when the input language changes.
    void check_keyboard_layouts();
    // Asks the system for the foreground window: GetForegroundWindow unless a test puts a
    // stand-in here.
    std::function<HWND()> foreground_window = &GetForegroundWindow;
    // Opens the notification icon's menu for `owner` at `anchor`; the command chosen, or 0.
    // The system's menu unless a test puts a stand-in here.
    std::function<int(HWND owner, HMENU menu, POINT anchor)> choose_from_menu = &track_notify_menu;

    // Puts a save's new file in place of config.json: `replace_file` unless a test puts a
    // stand-in here.
    FileReplacer replace_settings_file = replace_file;

    // The open About window, or nullptr.
    HWND about_window() const { return about_window_.get(); }
    // The logo as the control window shows it now, at its DPI; nullptr without one.
    const PixelBuffer* logo_bitmap() const { return logo_bitmap_.get(); }
    // The DPI the control window is laid out for.
    UINT controls_dpi() const { return controls_dpi_; }
    // The tooltip control of the five buttons, or nullptr without one.
    HWND button_tooltips() const { return tooltips_.window(); }
    const NotifyIcon& notify_icon() const { return notify_icon_; }

    const AppPaths& paths() const { return paths_; }
    const CallbackScheduler& scheduler() const { return scheduler_; }
    CallbackScheduler& scheduler() { return scheduler_; }
    SaveRetry& save_retry() { return save_retry_; }

private:
    AppPaths paths_;
    DesktopCalls desktop_;
    SettingsFile settings_file_;
    CallbackScheduler scheduler_;
    bool running_callbacks_ = false;  // the timer is armed once they have run
    bool watching_ = false;
    SessionState session_;
    // Told to the overlay window, from just before the windows appear until it goes.
    std::optional<SessionNotifications> session_notifications_;
    PowerSettingNotification display_notification_;
    // The overlay's top-left corner on the screen, as its last move put it.
    POINT overlay_origin_{};
    SaveRetry save_retry_;
    BrushHandle control_background_;
    // The program's icon (none without favicon.ico): the icon of every window class below,
    // so every top-level window of the program shows it.
    IconHandle default_icon_big_;
    IconHandle default_icon_small_;
    RegisteredWindowClass overlay_class_;
    RegisteredWindowClass controls_class_;
    RegisteredWindowClass about_class_;
    UINT controls_dpi_ = kBaseDpi;
    FontHandle button_font_;  // at the control window's DPI
    std::unique_ptr<PixelBuffer> logo_bitmap_;
    // The About window's own, made when it opens and freed with it: the control window's
    // fonts are made again when its DPI changes, while the About window may be open.
    FontHandle about_text_font_;
    FontHandle about_button_font_;
    UINT about_dpi_ = kBaseDpi;
    // Its description and credit line, broken into lines as at 96 DPI, one '\n' between two.
    std::array<std::wstring, 2> about_lines_;
    AboutLayout about_layout_;
    CommandQueue commands_;
    ColorDialog color_dialog_;
    PanelLayout panel_layout_;       // where the logo and the buttons are now
    HWND focused_button_ = nullptr;  // given the focus again when the control window gets it
    Point control_window_corner_;    // where it opened, or was last kept
    bool in_move_loop_ = false;      // the system's move loop runs for the control window
    std::optional<std::int64_t> last_display_change_ms_;  // on the tick clock
    ModalLoopFilter modal_loop_filter_;  // for the control window's and the About window's
    WindowHandle about_window_;
    ButtonTooltips tooltips_;
    NotifyIcon notify_icon_;
    bool notify_menu_open_ = false;
    // The shortcuts of the commands that have one (control_window.cpp lists them), which work
    // from any program: what became of each, and those the system gave, registered for the
    // control window and released when it goes.
    std::vector<ShortcutState> shortcuts_;
    std::vector<GlobalShortcut> hotkeys_;
    std::vector<HKL> keyboard_layouts_;  // those the shortcuts were settled for
    // Keeping the overlay in sight, and in its place, without fighting.
    CoverWatch cover_watch_;
    Backoff placement_backoff_;
    WinEventHook foreground_hook_;
    HWND last_foreground_ = nullptr;
    bool foreground_told_ = false;  // the foreground hook has told of another program's switch
    bool others_topmost_on_monitor_ = false;  // as the last look at the stacking found
    UINT taskbar_created_message_ = 0;
    LibraryHandle dwmapi_;
    // DwmGetWindowAttribute where the system has it.
    DwmAttribute dwm_attribute_ = [](HWND, DWORD, void*, DWORD) -> HRESULT { return E_NOTIMPL; };

    ClassIcons default_icons() const;
    // The keypad's ninth to highlight for the pointer at `position` over `cell`: none unless
    // the keypad is on.
    std::optional<int> ninth_to_highlight(std::optional<grid::Cell> cell,
                                          std::optional<Point> position) const;
    // WS_EX_TOPMOST when the settings keep the windows on top.
    DWORD topmost_style() const;
    void create_overlay_window();
    void create_control_window();
    void put_own_windows_above_overlay();
    void create_panel_fonts();
    std::array<HWND, 5> control_buttons() const;  // left to right
    ControlWindowLayout measure_control_window(HFONT font, UINT dpi) const;
    void layout_control_window(std::optional<POINT> new_corner = std::nullopt);
    // Its outer size and its title bar's place in it, as laid out now.
    ControlWindowFrame control_window_frame() const;
    void update_logo_bitmap();
    void set_button_text(HWND button, std::string_view text);
    // Once a move of the control window has ended: its outer corner, kept in the settings
    // when it has changed. A move that did not end the system's move loop (`dragged`) is not
    // kept shortly after a display change: Windows moves windows off a monitor that went.
    void remember_control_window_position(bool dragged = false);
    // Takes the shortcuts the settings ask for that no layout of `layouts` types a character
    // with; settled again, keeps those that still work and lets go of those that do not.
    void settle_shortcuts_for(std::vector<HKL> layouts);
    ShortcutState shortcut_state(int command_id) const;  // "off" for a command without one
    // Each button's tooltip: what it does now, and its shortcut; and the notification icon's.
    void update_tooltips();
    void update_notify_icon_tip();
    // A message from the notification icon: `event` as version 4 of the icon tells it.
    void on_notify_icon_event(WPARAM anchor, LPARAM event);
    void open_notify_menu(POINT anchor);
    // Leaves `window` out of screen captures, or shows it in them, as `hide_from_share` says.
    void apply_share_exclusion(HWND window);
    // Runs the command of the control window's button `id` (or of the Enter key on it), after
    // the command that is running, if any.
    void press_button(int id);
    // The same for a press of the shortcut of command `id`, unless one waits already.
    void press_shortcut(int id);
    // Runs command `id` now, and paints what it changed.
    void run_command(int id);
    void paint_windows();
    // The About window's content and outer size at `dpi`, its texts in these fonts.
    AboutWindowLayout measure_about_window(HFONT text_font, HFONT button_font, UINT dpi) const;
    void create_about_fonts(UINT dpi);
    void arrange_about_window(std::optional<POINT> new_corner = std::nullopt);
    void close_about();
    // One timer stands for every pending callback: it is set for the earliest (or killed when
    // none is left), a single call whether a run of callbacks scheduled none or several.
    void arm_scheduler_timer();
    void run_due_callbacks();
    // Handles one message taken from the queue; false when it was WM_QUIT.
    bool dispatch(MSG& message);

    LRESULT on_overlay_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT on_controls_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT on_about_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};

}  // namespace tavrix
