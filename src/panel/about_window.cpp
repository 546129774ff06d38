// The About window: what the program is for and who made it, with a Close button. It opens 20
// pixels right of and 60 below the control window's client corner, always on top, and holds
// the program's input while it is open: the control window is disabled until it closes.
// Escape does nothing in it.
#include <string>

#include "panel/core/panel_texts.hpp"
#include "panel/panel_widgets.hpp"
#include "shell/dpi_awareness.hpp"
#include "shell/plausible_address.hpp"
#include "shell/screen_grid_overlay.hpp"
#include "shell/wide_text.hpp"

namespace tavrix {

namespace {

constexpr DWORD kAboutWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kAboutWindowExStyle = WS_EX_TOPMOST;  // whatever always_on_top says
constexpr int kCloseButtonId = 201;

}  // namespace

void ScreenGridOverlay::show_about() {
    if (about_window_ || !controls) return;  // one at a time
    const HWND owner = controls.get();
    const UINT dpi = window_dpi(owner);  // it opens beside the control window
    about_text_font_ = create_ui_font(kTextFontFamily, kPanelFontPoints, dpi);
    about_button_font_ = create_ui_font(kButtonFontFamily, kPanelFontPoints, dpi);
    const HFONT text_font = about_text_font_.get();
    const HFONT button_font = about_button_font_.get();
    const std::wstring description_text = wide(kAboutDescription);
    const std::wstring credit_text = wide(kAboutCredit);
    const std::wstring close_text = wide(kCloseText);
    // Measured in the control window, at the same DPI, so that the window is created where and
    // as large as it will stay: a window manager that reads the geometry of a newly created
    // window late would otherwise apply an empty one (seen under Wine with openbox).
    const AboutLayout layout =
        layout_about_window(measure_text(owner, text_font, description_text, kAboutWrapWidth),
                            measure_text(owner, text_font, credit_text, kAboutWrapWidth),
                            measure_text(owner, button_font, close_text));
    const SIZE size = window_size_for_client(SIZE{layout.client.width, layout.client.height},
                                             kAboutWindowStyle, kAboutWindowExStyle, dpi);
    POINT client_origin{0, 0};
    ClientToScreen(owner, &client_origin);
    const Point corner = about_window_position(Point{client_origin.x, client_origin.y});
    about_window_.reset(CreateWindowExW(
        kAboutWindowExStyle, about_class_.name(), wide(kAboutTitle).c_str(), kAboutWindowStyle,
        corner.x, corner.y, size.cx, size.cy, owner, nullptr, GetModuleHandleW(nullptr), this));
    const HWND about = about_window_.get();
    place_child(create_static_text(about, kAboutDescription, text_font), layout.description);
    place_child(create_static_text(about, kAboutCredit, text_font), layout.credit);
    place_child(create_flat_button(about, kCloseButtonId, kCloseText, button_font),
                layout.close_button);
    ShowWindow(about, SW_SHOW);
    EnableWindow(owner, FALSE);
}

void ScreenGridOverlay::close_about() {
    // The control window takes input again before the About window goes, so that Windows
    // can hand the activation back to it; not every window manager does, hence the explicit
    // activation.
    if (controls) EnableWindow(controls.get(), TRUE);
    about_window_.reset();
    if (controls) SetForegroundWindow(controls.get());
}

LRESULT ScreenGridOverlay::on_about_message(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            const PaintScope paint(window);
            paint_panel_border(paint.dc(), window);
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            const auto dc = reinterpret_cast<HDC>(wparam);
            SetTextColor(dc, to_colorref(CONTROL_TEXT));
            SetBkColor(dc, to_colorref(CONTROL_BG));
            return reinterpret_cast<LRESULT>(control_background_.get());
        }
        case WM_DRAWITEM: {
            const auto* item = plausible_pointer<DRAWITEMSTRUCT>(lparam);
            if (item == nullptr) return FALSE;
            paint_flat_button(*item, kPlainButtonColors);
            return TRUE;
        }
        case WM_SETCURSOR:
            if (set_pointing_hand_over_button(wparam, lparam)) return TRUE;
            break;
        case WM_COMMAND:
            if (LOWORD(wparam) == kCloseButtonId &&
                (HIWORD(wparam) == BN_CLICKED || HIWORD(wparam) == BN_DOUBLECLICKED)) {
                close_about();
                return 0;
            }
            break;
        case WM_SETFOCUS: SetFocus(GetDlgItem(window, kCloseButtonId)); return 0;
        case WM_CLOSE: close_about(); return 0;
        case WM_NCDESTROY:
            // Its controls are gone by now, and with them the last use of its fonts.
            about_window_.release();
            about_text_font_.reset();
            about_button_font_.reset();
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tavrix
