// The control window: a small captioned window 20 pixels in from the primary monitor's corner,
// showing the logo in a bordered panel. Its close box and the Escape key end the program.
#include "panel/panel_layout.hpp"
#include "shell/screen_grid_overlay.hpp"
#include "shell/settings.hpp"

namespace tavrix {

namespace {

constexpr int kScreenOffset = 20;
constexpr std::string_view kPanelBorderColor = "#E5E7EB";
constexpr DWORD kControlWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

PanelLayout current_layout(const std::optional<LogoImage>& logo) {
    std::optional<Size> logo_size;
    if (logo) logo_size = Size{logo->width, logo->height};
    return layout_control_panel(logo_size, Size{0, 0});
}

}  // namespace

void ScreenGridOverlay::_create_control_window() {
    logo_image = _load_logo_image();
    const PanelLayout layout = current_layout(logo_image);
    const DWORD topmost = setting_truth(config, "always_on_top") ? WS_EX_TOPMOST : 0;
    RECT frame{0, 0, layout.client.width, layout.client.height};
    AdjustWindowRectEx(&frame, kControlWindowStyle, FALSE, topmost);
    controls.reset(CreateWindowExW(topmost, controls_class_.name(), kWindowTitle.data(),
                                   kControlWindowStyle, kScreenOffset, kScreenOffset,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), this));
    _apply_window_icon(controls.get());
}

LRESULT ScreenGridOverlay::on_controls_message(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client{};
            GetClientRect(window, &client);
            const BrushHandle border(CreateSolidBrush(_hex_to_colorref(kPanelBorderColor)));
            FrameRect(dc, &client, border.get());
            const PanelLayout layout = current_layout(logo_image);
            if (logo_image && layout.logo) {
                const MemoryDc source(CreateCompatibleDC(dc));
                const SelectionScope selected(source.get(), logo_image->bitmap.get());
                BitBlt(dc, layout.logo->left, layout.logo->top, layout.logo->width,
                       layout.logo->height, source.get(), 0, 0, SRCCOPY);
            }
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
