// What the control window and the About window are made of: flat owner-drawn buttons that are
// real BUTTON controls (screen readers and test tools find them by their text), fonts sized
// in points at the window's DPI, and the 1-pixel border around each window's panel.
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

// A static text control showing `text`, wrapped at word breaks to its width.
HWND create_static_text(HWND parent, std::string_view text, HFONT font);

void paint_flat_button(const DRAWITEMSTRUCT& item, const FlatButtonColors& colors);

// The window's client area framed by the panel's border.
void paint_panel_border(HDC dc, HWND window);

// For WM_SETCURSOR in a button's parent: the pointing hand over its buttons. True when set.
bool set_pointing_hand_over_button(WPARAM cursor_window, LPARAM hit_test);

std::wstring window_text(HWND window);

// The text's size in `font`; with a `wrap_width`, wrapped at word breaks to that width.
Size measure_text(HWND window, HFONT font, std::wstring_view text, int wrap_width = 0);

// Moves and sizes a child window to `box` of its parent's client area.
void place_child(HWND child, const Box& box);

}  // namespace tavrix
