// The About window: what the program is for and who made it, with a Close button. It opens 20
// pixels right of and 60 below the control window's client corner (at 96 DPI, and as much
// farther as the DPI is higher), always on top, and holds the program's input while it is open:
// the control window is disabled until it closes. Escape does nothing in it.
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
constexpr int kDescriptionId = 202;
constexpr int kCreditId = 203;

// `text` broken into the lines it has at 96 DPI, one '\n' between two: the same words on each
// line at every DPI, since fonts of other sizes are not exactly as much wider.
std::wstring lines_at_base_dpi(HWND window, std::string_view text) {
    const FontHandle font = create_ui_font(kTextFontFamily, kPanelFontPoints, kBaseDpi);
    const auto measure = [window, &font](std::string_view line) {
        return measure_text(window, font.get(), wide(line)).width;
    };
    std::wstring lines;
    for (const std::string_view line : wrap_words(text, kAboutWrapWidth, measure)) {
        if (!lines.empty()) lines += L'\n';
        lines += wide(line);
    }
    return lines;
}

}  // namespace

void ScreenGridOverlay::show_about() {
    if (about_window_ || !controls) return;  // one at a time
    const HWND owner = controls.get();
    about_lines_ = {lines_at_base_dpi(owner, kAboutDescription),
                    lines_at_base_dpi(owner, kAboutCredit)};
    create_about_fonts(controls_dpi_);  // it opens beside the control window, most often at its DPI
    // Measured in the control window, so that the window is created where and as large as it
    // will stay: a window manager that reads the geometry of a newly created window late would
    // otherwise apply an empty one (seen under Wine with openbox).
    const AboutWindowLayout layout =
        measure_about_window(about_text_font_.get(), about_button_font_.get(), about_dpi_);
    about_layout_ = layout.content;
    POINT client_origin{0, 0};
    ClientToScreen(owner, &client_origin);
    const Point corner = about_window_position(Point{client_origin.x, client_origin.y}, about_dpi_);
    about_window_.reset(CreateWindowExW(kAboutWindowExStyle, about_class_.name(),
                                        wide(kAboutTitle).c_str(), kAboutWindowStyle, corner.x,
                                        corner.y, layout.window_size.cx, layout.window_size.cy,
                                        owner, nullptr, GetModuleHandleW(nullptr), this));
    const HWND about = about_window_.get();
    // Opened across the edge onto a monitor of another scale, it is shown at that one's DPI, and
    // no WM_DPICHANGED says so: its controls get fonts of that DPI, and it is laid out for it.
    if (const UINT dpi = find_window_dpi(about); dpi != about_dpi_) create_about_fonts(dpi);
    apply_share_exclusion(about);
    const HFONT text_font = about_text_font_.get();
    create_text_label(about, kDescriptionId, kAboutDescription, text_font);
    create_text_label(about, kCreditId, kAboutCredit, text_font);
    create_flat_button(about, kCloseButtonId, kCloseText, about_button_font_.get());
    arrange_about_window();
    ShowWindow(about, SW_SHOW);
    EnableWindow(owner, FALSE);
}

// Its fonts at `dpi`, handed to its controls when they exist.
void ScreenGridOverlay::create_about_fonts(UINT dpi) {
    about_dpi_ = dpi;
    FontHandle text_font = create_ui_font(kTextFontFamily, kPanelFontPoints, dpi);
    FontHandle button_font = create_ui_font(kButtonFontFamily, kPanelFontPoints, dpi);
    if (about_window_) {
        const HWND about = about_window_.get();
        for (const int id : {kDescriptionId, kCreditId}) {
            SendMessageW(GetDlgItem(about, id), WM_SETFONT,
                         reinterpret_cast<WPARAM>(text_font.get()), FALSE);
        }
        SendMessageW(GetDlgItem(about, kCloseButtonId), WM_SETFONT,
                     reinterpret_cast<WPARAM>(button_font.get()), FALSE);
    }
    // No control refers to the old fonts any more.
    about_text_font_ = std::move(text_font);
    about_button_font_ = std::move(button_font);
}

AboutWindowLayout ScreenGridOverlay::measure_about_window(HFONT text_font, HFONT button_font,
                                                          UINT dpi) const {
    const HWND window = controls.get();
    AboutWindowLayout layout;
    layout.content = layout_about_window(measure_text(window, text_font, about_lines_[0]),
                                         measure_text(window, text_font, about_lines_[1]),
                                         measure_text(window, button_font, wide(kCloseText)), dpi);
    layout.window_size =
        window_size_for_client(SIZE{layout.content.client.width, layout.content.client.height},
                               kAboutWindowStyle, kAboutWindowExStyle, dpi);
    return layout;
}

// At its DPI, with its fonts; the window keeps its place unless it is given a new corner.
void ScreenGridOverlay::arrange_about_window(std::optional<POINT> new_corner) {
    const HWND about = about_window_.get();
    const AboutWindowLayout layout =
        measure_about_window(about_text_font_.get(), about_button_font_.get(), about_dpi_);
    about_layout_ = layout.content;
    place_child(GetDlgItem(about, kDescriptionId), about_layout_.description);
    place_child(GetDlgItem(about, kCreditId), about_layout_.credit);
    place_child(GetDlgItem(about, kCloseButtonId), about_layout_.close_button);
    const POINT corner = new_corner.value_or(POINT{});
    SetWindowPos(about, nullptr, corner.x, corner.y, layout.window_size.cx, layout.window_size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (new_corner ? 0 : SWP_NOMOVE));
    InvalidateRect(about, nullptr, TRUE);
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
    modal_loop_filter_.note(message);
    switch (message) {
        case WM_PAINT: {
            const PaintScope paint(window);
            paint_panel_border(paint.dc(), window, about_layout_.border);
            return 0;
        }
        case WM_DRAWITEM: {
            const auto* item = plausible_pointer<DRAWITEMSTRUCT>(lparam);
            if (item == nullptr) return FALSE;
            if (item->CtlType == ODT_STATIC) {
                const bool credit = item->CtlID == kCreditId;
                paint_text_lines(*item, about_lines_[credit ? 1 : 0], CONTROL_TEXT, CONTROL_BG);
            } else {
                paint_flat_button(*item, kPlainButtonColors, about_dpi_);
            }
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
        case WM_GETDPISCALEDSIZE: {
            // Its content laid out at the new DPI, in fonts of that DPI, in the frame drawn there.
            const auto new_dpi = static_cast<UINT>(wparam);
            SIZE* size = dpi_scaled_size_answer(lparam);
            if (size == nullptr) return FALSE;
            const FontHandle text_font = create_ui_font(kTextFontFamily, kPanelFontPoints, new_dpi);
            const FontHandle button_font =
                create_ui_font(kButtonFontFamily, kPanelFontPoints, new_dpi);
            *size = measure_about_window(text_font.get(), button_font.get(), new_dpi).window_size;
            return TRUE;
        }
        case WM_DPICHANGED: {
            const DpiChange change = read_dpi_change(window, wparam, lparam);
            create_about_fonts(change.dpi);
            arrange_about_window(change.corner);
            return 0;
        }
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
