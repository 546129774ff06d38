// The control window: a small captioned window 20 pixels in from the primary monitor's corner.
// Its close box and the Escape key end the program.
#include "shell/hex_color.hpp"
#include "shell/screen_grid_overlay.hpp"
#include "shell/settings.hpp"

namespace tavrix {

namespace {

constexpr int kScreenOffset = 20;
constexpr int kPanelPadding = 10;
constexpr int kPanelBorder = 1;
constexpr std::string_view kPanelBorderColor = "#E5E7EB";
constexpr DWORD kControlWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

COLORREF colorref_of(std::string_view hex) { return *hex_to_colorref(hex); }

}  // namespace

void ScreenGridOverlay::_create_control_window() {
    const DWORD topmost = setting_truth(config, "always_on_top") ? WS_EX_TOPMOST : 0;
    // The window takes its size from the panel: padding and border around the content.
    const int panel_side = 2 * (kPanelPadding + kPanelBorder);
    RECT frame{0, 0, panel_side, panel_side};
    AdjustWindowRectEx(&frame, kControlWindowStyle, FALSE, topmost);
    controls.reset(CreateWindowExW(topmost, controls_class_.name(), kWindowTitle.data(),
                                   kControlWindowStyle, kScreenOffset, kScreenOffset,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), this));
    _apply_window_icon(controls.get());
}

LRESULT CALLBACK ScreenGridOverlay::controls_procedure(HWND window, UINT message, WPARAM wparam,
                                                       LPARAM lparam) {
    auto* self = window_owner<ScreenGridOverlay>(window, message, lparam);
    return self ? self->on_controls_message(window, message, wparam, lparam)
                : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT ScreenGridOverlay::on_controls_message(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client{};
            GetClientRect(window, &client);
            const BrushHandle border(CreateSolidBrush(colorref_of(kPanelBorderColor)));
            FrameRect(dc, &client, border.get());
            EndPaint(window, &paint);
            return 0;
        }
        case WM_CLOSE: _close_app(); return 0;
        case WM_NCDESTROY: controls.release(); break;
        default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tavrix
