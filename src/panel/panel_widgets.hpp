// What the control window and the About window are made of: flat owner-drawn buttons that are
// real BUTTON controls (screen readers and test tools find them by their text), fonts sized
// in points at the window's DPI, labels that keep the lines their text was broken into, and the
// border around each window's panel.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "panel/core/panel_layout.hpp"
#include "shell/core/hex_color.hpp"
#include "shell/core/program_colors.hpp"
#include "shell/point_font.hpp"
#include "shell/win32_handles.hpp"

namespace tavrix {

inline constexpr Rgb kPanelBorderColor = fixed_color("#E5E7EB");

struct FlatButtonColors {
    Rgb face;
    Rgb text;
    Rgb pressed_face;  // while held down
    Rgb pressed_text;
};

// The control window's buttons and the About window's Close button; Exit is orange.
inline constexpr FlatButtonColors kPlainButtonColors{fixed_color("#E5E7EB"), CONTROL_TEXT,
                                                     fixed_color("#FFFFFF"), CONTROL_TEXT};
inline constexpr FlatButtonColors kExitButtonColors{fixed_color("#F97316"), fixed_color("#FFFFFF"),
                                                    fixed_color("#FB923C"), fixed_color("#FFFFFF")};

inline constexpr std::wstring_view kButtonFontFamily = L"Segoe UI Semibold";
inline constexpr std::wstring_view kTextFontFamily = L"Segoe UI";
inline constexpr int kPanelFontPoints = 10;

// A panel font, smoothed as the system smooths text.
inline FontHandle create_ui_font(std::wstring_view family, int points, UINT dpi) {
    return create_point_font(family, points, dpi, CLEARTYPE_QUALITY);
}

// A flat button with `text` as its window text; its parent draws it (WM_DRAWITEM) with
// `paint_flat_button`, and destroys it with itself.
HWND create_flat_button(HWND parent, int id, std::string_view text, HFONT font);

// A label with `text` as its window text (screen readers and test tools read it there); its
// parent draws it (WM_DRAWITEM) with `paint_text_lines`, in the lines it chose for the text.
HWND create_text_label(HWND parent, int id, std::string_view text, HFONT font);

// A flat button at `dpi`, which places its focus cue.
void paint_flat_button(const DRAWITEMSTRUCT& item, const FlatButtonColors& colors, UINT dpi);

// A label's `lines` (one '\n' between two) one below the other from its top-left corner, in
// the label's font.
void paint_text_lines(const DRAWITEMSTRUCT& item, std::wstring_view lines, Rgb text,
                      Rgb background);

// The window's client area framed by the panel's border, `width` pixels wide.
void paint_panel_border(HDC dc, HWND window, int width);

// For WM_SETCURSOR in a button's parent: the pointing hand over its buttons. True when set.
bool set_pointing_hand_over_button(WPARAM cursor_window, LPARAM hit_test);

std::wstring window_text(HWND window);

// The text's size in `font`, its lines (one '\n' between two) one below the other.
Size measure_text(HWND window, HFONT font, std::wstring_view text);

// Moves and sizes a child window to `box` of its parent's client area.
void place_child(HWND child, const Box& box);

}  // namespace tavrix
