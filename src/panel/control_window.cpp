// The control window: a small captioned window 20 pixels in from the primary monitor's corner,
// or where the user left it, with the logo and five flat buttons in a bordered panel, and the
// commands behind them. Its close box, the Exit button and the Escape key end the program.
#include <algorithm>
#include <utility>

#include "panel/core/command_ids.hpp"
#include "panel/core/control_window_place.hpp"
#include "panel/core/panel_texts.hpp"
#include "panel/core/shortcut_choice.hpp"
#include "panel/keyboard_layouts.hpp"
#include "panel/panel_widgets.hpp"
#include "shell/core/settings.hpp"
#include "shell/dpi_awareness.hpp"
#include "shell/plausible_address.hpp"
#include "shell/screen_grid_overlay.hpp"
#include "shell/wide_text.hpp"

namespace tavrix {

namespace {

constexpr DWORD kControlWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The commands that have a shortcut, in the order they are given theirs (the first of two that
// the settings give the same keys has them). The command's id is its shortcut's id.
struct CommandShortcut {
    int id;
    std::string_view setting_key;
    Shortcut fallback;  // without the setting
};
constexpr std::array<CommandShortcut, 3> kCommandShortcuts{{
    {kToggleButtonId, kToggleGridShortcutKey, kToggleGridShortcut},
    {kScreenButtonId, kChangeScreenShortcutKey, kChangeScreenShortcut},
    {kToggleKeypadCommandId, kToggleKeypadShortcutKey, kToggleKeypadShortcut},
}};

// A move outside the system's move loop (a window manager's, another program's) comes as a run
// of steps: its end is when none has come for this long.
constexpr UINT_PTR kMoveSettledTimer = 1;
constexpr UINT kMoveSettledMs = 400;
// For this long after a display change, a move outside the move loop is taken for the system's:
// it moves windows off a monitor that went, and back when it returns, in several steps.
constexpr std::int64_t kSystemMovesAfterDisplayChangeMs = 3000;

bool has_shortcut(int command_id) {
    return std::any_of(
        kCommandShortcuts.begin(), kCommandShortcuts.end(),
        [command_id](const CommandShortcut& command) { return command.id == command_id; });
}

}  // namespace

void ScreenGridOverlay::create_control_window() {
    logo_image = _load_logo_image();
    const Point wanted = wanted_control_window_corner(config);
    controls.reset(CreateWindowExW(topmost_style(), controls_class_.name(), kWindowTitle.data(),
                                   kControlWindowStyle, wanted.x, wanted.y, 0, 0, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), this));
    controls_dpi_ = find_window_dpi(controls.get());
    apply_share_exclusion(controls.get());
    _apply_window_icon(controls.get());
    create_panel_fonts();

    // Created left to right, which is the order Tab follows.
    const HWND window = controls.get();
    const HFONT font = button_font_.get();
    toggle_button =
        create_flat_button(window, kToggleButtonId, toggle_button_text(grid_visible), font);
    color_button = create_flat_button(window, kColorButtonId, kChangeColourText, font);
    screen_button = create_flat_button(window, kScreenButtonId, _monitor_button_text(), font);
    about_button = create_flat_button(window, kAboutButtonId, kAboutText, font);
    exit_button = create_flat_button(window, kExitButtonId, kExitText, font);
    // Focus cues appear once the keyboard is used, as in any Windows dialog. The message
    // reaches the children there are, so it goes out once the buttons exist.
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS), 0);
    settle_shortcuts_for(list_keyboard_layouts());
    tooltips_.create(window);
    update_tooltips();
    layout_control_window();
    // Where its title bar can be reached, now that its size is known. Not a move of the user's:
    // the settings keep the place they hold, for when its monitor is back.
    control_window_corner_ = place_on_monitors(wanted, control_window_frame(), monitor_areas());
    if (control_window_corner_ != wanted) {
        SetWindowPos(window, nullptr, control_window_corner_.x, control_window_corner_.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

ControlWindowFrame ScreenGridOverlay::control_window_frame() const {
    const HWND window = controls.get();
    RECT outer{};
    GetWindowRect(window, &outer);
    // The caption row lies inside the frame, at its top.
    const RECT frame = window_rect_for_client(
        SIZE{0, 0}, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
        static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), controls_dpi_);
    const int left = static_cast<int>(-frame.left);
    const int top = static_cast<int>(-frame.top);
    const int caption = std::min(system_metric_for_dpi(SM_CYCAPTION, controls_dpi_), top);
    const Size size{static_cast<int>(outer.right - outer.left),
                    static_cast<int>(outer.bottom - outer.top)};
    return ControlWindowFrame{
        size, Box{left, top - caption, size.width - left - static_cast<int>(frame.right), caption}};
}

void ScreenGridOverlay::settle_shortcuts_for(std::vector<HKL> layouts) {
    keyboard_layouts_ = std::move(layouts);
    std::vector<std::optional<Shortcut>> wanted;
    for (const CommandShortcut& command : kCommandShortcuts) {
        wanted.push_back(shortcut_setting(config, command.setting_key, command.fallback));
    }
    hotkeys_.resize(kCommandShortcuts.size());
    shortcuts_ = settle_shortcuts(
        wanted,
        [this](const Shortcut& shortcut) {
            return typed_on_layouts(shortcut, keyboard_layouts_, translate_layout_key);
        },
        [this](std::size_t index, const Shortcut& shortcut) {
            hotkeys_[index] = GlobalShortcut(controls.get(), kCommandShortcuts[index].id, shortcut);
            return hotkeys_[index].registered();
        },
        shortcuts_);
    for (std::size_t index = 0; index < shortcuts_.size(); ++index) {
        if (shortcuts_[index].status != ShortcutState::Status::working) hotkeys_[index] = {};
    }
}

void ScreenGridOverlay::check_keyboard_layouts() {
    if (!controls) return;
    std::vector<HKL> layouts = list_keyboard_layouts();
    if (layouts == keyboard_layouts_) return;
    settle_shortcuts_for(std::move(layouts));
    update_tooltips();
}

ShortcutState ScreenGridOverlay::shortcut_state(int command_id) const {
    for (std::size_t index = 0; index < shortcuts_.size(); ++index) {
        if (kCommandShortcuts[index].id == command_id) return shortcuts_[index];
    }
    return {};
}

void ScreenGridOverlay::update_tooltips() {
    tooltips_.set(toggle_button, grid_button_tooltip(grid_visible, shortcut_state(kToggleButtonId),
                                                     optional_setting_truth(config, kKeypadKey),
                                                     shortcut_state(kToggleKeypadCommandId)));
    tooltips_.set(color_button, button_tooltip(kChangeColourTip));
    tooltips_.set(screen_button, button_tooltip(kScreenTip, shortcut_state(kScreenButtonId)));
    tooltips_.set(about_button, button_tooltip(kAboutTip));
    tooltips_.set(exit_button, button_tooltip(kExitTip));
    update_notify_icon_tip();
}

void ScreenGridOverlay::create_panel_fonts() {
    FontHandle button_font = create_ui_font(kButtonFontFamily, kPanelFontPoints, controls_dpi_);
    for (HWND button : {toggle_button, color_button, screen_button, about_button, exit_button}) {
        if (button != nullptr) {
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(button_font.get()), FALSE);
        }
    }
    button_font_ = std::move(button_font);  // no button refers to the old font any more
}

// Sizes every button from its text in `font`, a font for `dpi`, and the window from its content
// at `dpi`, whose outer size comes with it.
ControlWindowLayout ScreenGridOverlay::measure_control_window(HFONT font, UINT dpi) const {
    ControlWindowLayout layout;
    std::vector<Size> texts;
    for (HWND button : control_buttons()) {
        texts.push_back(measure_text(button, font, window_text(button)));
    }
    const ButtonRowLayout row = layout_button_row(texts, dpi);
    std::optional<Size> logo_size;
    if (logo_image) logo_size = Size{logo_image->width_at_96_dpi, logo_image->height_at_96_dpi};
    layout.panel = layout_control_panel(logo_size, row.size, dpi);
    for (const Box& button : row.buttons) {
        layout.buttons.push_back(Box{layout.panel.button_row.left + button.left,
                                     layout.panel.button_row.top + button.top, button.width,
                                     button.height});
    }
    const HWND window = controls.get();
    layout.window_size =
        window_size_for_client(SIZE{layout.panel.client.width, layout.panel.client.height},
                               static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
    return layout;
}

// Called again whenever a button's text or the DPI changes; the window keeps its place unless
// it is given a new corner.
void ScreenGridOverlay::layout_control_window(std::optional<POINT> new_corner) {
    const HWND window = controls.get();
    const ControlWindowLayout layout = measure_control_window(button_font_.get(), controls_dpi_);
    panel_layout_ = layout.panel;
    update_logo_bitmap();
    const std::array<HWND, 5> buttons = control_buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) place_child(buttons[i], layout.buttons[i]);
    // Size and place at once: a window sized first and moved after could lie on its old
    // monitor for a moment, which would tell it of a DPI change again.
    const POINT corner = new_corner.value_or(POINT{});
    SetWindowPos(window, nullptr, corner.x, corner.y, layout.window_size.cx, layout.window_size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (new_corner ? 0 : SWP_NOMOVE));
    InvalidateRect(window, nullptr, TRUE);
}

// The logo drawn at the size the layout gives it, whenever that changes.
void ScreenGridOverlay::update_logo_bitmap() {
    if (!logo_image || !panel_layout_.logo) return;
    const Box& place = *panel_layout_.logo;
    if (logo_bitmap_ && logo_bitmap_->width() == place.width &&
        logo_bitmap_->height() == place.height) {
        return;
    }
    logo_bitmap_ = draw_scaled_image(logo_image->picture, place.width, place.height, CONTROL_BG);
}

std::array<HWND, 5> ScreenGridOverlay::control_buttons() const {
    return {toggle_button, color_button, screen_button, about_button, exit_button};
}

void ScreenGridOverlay::set_button_text(HWND button, std::string_view text) {
    SetWindowTextW(button, wide(text).c_str());
    update_tooltips();
    layout_control_window();
}

std::string ScreenGridOverlay::_monitor_button_text() const {
    return monitor_button_text(current_monitor_index);
}

void ScreenGridOverlay::remember_control_window_position(bool dragged) {
    const HWND window = controls.get();
    if (window == nullptr) return;
    KillTimer(window, kMoveSettledTimer);
    if (!dragged && last_display_change_ms_ &&
        tick_clock() - *last_display_change_ms_ <= kSystemMovesAfterDisplayChangeMs) {
        return;  // the place the user chose stays kept, for when the monitor is back
    }
    if (IsIconic(window)) return;  // a minimized window lies far off every monitor
    RECT outer{};
    if (!GetWindowRect(window, &outer)) return;
    const Point corner{outer.left, outer.top};
    if (corner == control_window_corner_) return;
    control_window_corner_ = corner;
    config.set(kControlWindowPositionKey, control_window_position_value(corner));
    save_settings(kControlWindowPositionKey);
}

void ScreenGridOverlay::press_button(int id) {
    commands_.run_or_defer([this, id] { run_command(id); });
}

void ScreenGridOverlay::press_shortcut(int id) {
    commands_.run_or_defer_once(id, [this, id] { run_command(id); });
}

void ScreenGridOverlay::run_command(int id) {
    // A press counts while the control window takes input: not once the program has ended,
    // nor while the About window or the colour dialog holds the input.
    if (closed() || !controls || !IsWindowEnabled(controls.get())) return;
    switch (id) {
        case kToggleButtonId: toggle_grid(); break;
        case kColorButtonId: change_grid_color(); break;
        case kScreenButtonId: change_screen(); break;
        case kAboutButtonId: show_about(); break;
        case kExitButtonId: _close_app(); break;
        case kToggleKeypadCommandId:
            toggle_keypad();
            update_tooltips();  // the keypad's shortcut now does the opposite
            break;
        case kToggleContrastEdgeCommandId: toggle_contrast_edge(); break;
        case kToggleHideFromShareCommandId: toggle_hide_from_share(); break;
        case kToggleControlWindowCommandId: toggle_control_window(); break;
        default: break;
    }
    paint_windows();
}

void ScreenGridOverlay::paint_windows() {
    // Commands that waited run one after another without a turn of the event loop, which
    // paints only once no other message is left.
    if (controls) RedrawWindow(controls.get(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (root) UpdateWindow(root.get());
}

void ScreenGridOverlay::toggle_grid() {
    grid_visible = !grid_visible;
    set_button_text(toggle_button, toggle_button_text(grid_visible));
    if (grid_visible) {
        _show_overlay();
    } else {
        _hide_overlay();
    }
}

void ScreenGridOverlay::change_grid_color() {
    const Rgb current = *parse_hex_color(setting_color(config, "line_color"));
    const std::optional<Rgb> chosen = choose_color(controls.get(), current);
    if (closed() || !chosen) return;  // cancelled, or the program ended meanwhile
    config.set("line_color", json::Value::from_string(format_hex_color(*chosen)));
    save_settings("line_color");
    if (grid_visible) _draw_grid();
}

void ScreenGridOverlay::change_screen() {
    current_monitor_index = next_monitor_index(current_monitor_index, monitors.size());
    config.set("monitor_index",
               json::Value::from_integer(static_cast<long long>(current_monitor_index)));
    save_settings("monitor_index");
    set_button_text(screen_button, _monitor_button_text());
    _apply_monitor_geometry();
    if (grid_visible) _show_overlay();  // which finds it in place already
}

LRESULT ScreenGridOverlay::on_controls_message(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
    modal_loop_filter_.note(message);
    switch (message) {
        case WM_PAINT: {
            const PaintScope paint(window);
            paint_panel_border(paint.dc(), window, panel_layout_.border);
            if (logo_bitmap_ && panel_layout_.logo) {
                const Box& logo = *panel_layout_.logo;
                BitBlt(paint.dc(), logo.left, logo.top, logo.width, logo.height, logo_bitmap_->dc(),
                       0, 0, SRCCOPY);
            }
            return 0;
        }
        case WM_DRAWITEM: {
            const auto* item = plausible_pointer<DRAWITEMSTRUCT>(lparam);
            if (item == nullptr) return FALSE;
            paint_flat_button(*item,
                              item->CtlID == kExitButtonId ? kExitButtonColors : kPlainButtonColors,
                              controls_dpi_);
            return TRUE;
        }
        case WM_SETCURSOR:
            if (set_pointing_hand_over_button(wparam, lparam)) return TRUE;
            break;
        case WM_COMMAND:
            // An owner-drawn button reports the second click of a double click as a double
            // click; it is a press like any other.
            if (lparam != 0 &&
                (HIWORD(wparam) == BN_CLICKED || HIWORD(wparam) == BN_DOUBLECLICKED)) {
                press_button(LOWORD(wparam));
                return 0;
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wparam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window, focus)) focused_button_ = focus;
            }
            break;
        case WM_SETFOCUS:
            // Like a dialog: the focus goes back to the button that had it.
            SetFocus(focused_button_ != nullptr ? focused_button_ : toggle_button);
            return 0;
        case WM_GETDPISCALEDSIZE: {
            // The window's size at the new DPI: its content laid out there, with the texts
            // measured in fonts of that DPI, and the frame the system draws there. Told that size,
            // Windows keeps the window where the user put it.
            const auto new_dpi = static_cast<UINT>(wparam);
            SIZE* size = dpi_scaled_size_answer(lparam);
            if (size == nullptr) return FALSE;
            const FontHandle font = create_ui_font(kButtonFontFamily, kPanelFontPoints, new_dpi);
            *size = measure_control_window(font.get(), new_dpi).window_size;
            return TRUE;
        }
        case WM_DPICHANGED: {
            const DpiChange change = read_dpi_change(window, wparam, lparam);
            controls_dpi_ = change.dpi;
            create_panel_fonts();
            layout_control_window(change.corner);
            return 0;
        }
        case WM_ENTERSIZEMOVE:
            in_move_loop_ = true;
            KillTimer(window, kMoveSettledTimer);  // this move ends with the loop
            break;
        case WM_EXITSIZEMOVE:
            in_move_loop_ = false;
            remember_control_window_position(true);
            break;
        case WM_MOVE:
            if (!in_move_loop_) SetTimer(window, kMoveSettledTimer, kMoveSettledMs, nullptr);
            break;
        case WM_TIMER:
            if (wparam == kMoveSettledTimer) {
                remember_control_window_position();
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            // Alt+F4 while the About window or the colour dialog holds the input.
            if ((wparam & 0xFFF0) == SC_CLOSE && !IsWindowEnabled(window)) return 0;
            break;
        case WM_INPUTLANGCHANGE: check_keyboard_layouts(); break;
        case WM_HOTKEY: {
            // A shortcut is a press of its command's button, whose id it has: taken as a press
            // then would be (nothing while the About window is open, after the colour dialog
            // while that is open), also for the command that has no button.
            const int id = static_cast<int>(wparam);
            if (has_shortcut(id)) press_shortcut(id);
            return 0;
        }
        case kNotifyIconMessage:
            // The notification area sends it from its own thread (SendNotifyMessage). A command
            // run within it would run as that thread's message: the windows it destroys would
            // take their WM_DESTROY for another program's. It runs once taken from the queue.
            if (sent_from_another_thread()) {
                PostMessageW(window, message, wparam, lparam);
            } else {
                on_notify_icon_event(wparam, lparam);
            }
            return 0;
        case WM_CLOSE: _close_app(); return 0;
        case WM_ENDSESSION:
            if (wparam) end_session();
            return 0;
        case WM_DESTROY:
            hotkeys_.clear();
            notify_icon_.remove();
            break;
        case WM_NCDESTROY:
            controls.release();
            toggle_button = color_button = screen_button = about_button = exit_button = nullptr;
            focused_button_ = nullptr;
            tooltips_.forget();  // destroyed with the window it belongs to
            break;
        default:
            // The taskbar was made anew (Explorer started again, or the DPI changed): the icon
            // is added to it again, at the new size.
            if (message == notify_icon_.taskbar_created_message() && message != 0) {
                notify_icon_.add(window);
                return 0;
            }
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tavrix
