// Windows for the tests and benchmarks of the painting: a plain topmost popup painted by a
// function, and one painted by a canvas, as the overlay is; and one whole drawing, what such a
// window must show.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "overlay/grid_canvas.hpp"
#include "shell/core/program_colors.hpp"
#include "shell/core/settings.hpp"
#include "shell/pixel_buffer.hpp"
#include "shell/window_class.hpp"

namespace tavrix::testing {

// One whole drawing of `items` by `painter`, copied to `target`: the fixed items prepared, the
// whole canvas composed with the highlight among them.
inline void paint_whole_drawing(GridPainter& painter, HDC target, int width, int height,
                                Rgb background, const std::vector<grid::DrawItem>& items, UINT dpi,
                                grid::StippleForm form = grid::StippleForm::tile) {
    if (!painter.prepare(width, height, background, items, dpi)) return;
    painter.paint(target, Box{0, 0, width, height}, grid::highlight_of(items), form,
                  grid::keypad_of(items));
}

class PaintedWindow {
public:
    PaintedWindow(int width, int height, const wchar_t* class_name)
        : class_(class_name, forward_to_owner<PaintedWindow, &PaintedWindow::on_message>, nullptr,
                 ClassIcons{}),
          window_(CreateWindowExW(WS_EX_TOPMOST, class_.name(), L"Painting", WS_POPUP | WS_VISIBLE,
                                  0, 0, width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  this)) {}

    HWND window() const { return window_.get(); }
    std::function<void()> on_paint;  // for WM_PAINT

    LRESULT on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_PAINT && on_paint) {
            on_paint();
            return 0;
        }
        if (message == WM_ERASEBKGND) return 1;
        return DefWindowProcW(window, message, wparam, lparam);
    }

private:
    RegisteredWindowClass class_;
    WindowHandle window_;
};

class CanvasWindow {
public:
    CanvasWindow(int width, int height, grid::StippleForm form)
        : window_(width, height, L"TavrixCanvasWindow"),
          canvas_(window_.window(), TRANSPARENT_KEY, form) {
        window_.on_paint = [this] { painter_instead_ ? painter_instead_() : canvas_.paint(); };
        UpdateWindow(window_.window());
    }

    GridCanvas& canvas() { return canvas_; }
    // While `painter` is set, WM_PAINT runs it instead of the canvas's painting.
    void paint_instead(std::function<void()> painter) { painter_instead_ = std::move(painter); }
    HWND window() const { return window_.window(); }

    // With `ninth`, the cell's keypad shown and that ninth filled.
    std::vector<grid::DrawItem> drawing(const grid::GridStyle& style,
                                        std::optional<grid::Cell> cell,
                                        std::optional<int> ninth = std::nullopt) {
        RECT client{};
        GetClientRect(window(), &client);
        return grid::grid_drawing(client.right, client.bottom, style, cell, canvas_.text_measure(),
                                  ninth);
    }
    std::vector<grid::DrawItem> drawing(const std::string& settings, std::optional<grid::Cell> cell,
                                        std::optional<int> ninth = std::nullopt) {
        return drawing(grid::grid_style_from_settings(merge_over_defaults(*json::parse(settings))),
                       cell, ninth);
    }

    // The part of the window that is waiting to be painted.
    RegionHandle invalid() const {
        RegionHandle region(CreateRectRgn(0, 0, 0, 0));
        GetUpdateRgn(window(), region.get(), FALSE);
        return region;
    }

    // What the window shows, read back from its device context.
    std::vector<std::uint32_t> pixels() const {
        RECT client{};
        GetClientRect(window(), &client);
        PixelBuffer copy;
        copy.resize(client.right, client.bottom);
        const WindowDc dc(window());
        BitBlt(copy.dc(), 0, 0, client.right, client.bottom, dc.get(), 0, 0, SRCCOPY);
        GdiFlush();
        return masked(copy.pixels(), client.right * client.bottom);
    }

    // Pixels without the top byte, which GDI leaves as it pleases.
    static std::vector<std::uint32_t> masked(const std::uint32_t* pixels, int count) {
        std::vector<std::uint32_t> values(pixels, pixels + count);
        for (std::uint32_t& value : values) value &= 0xFFFFFF;
        return values;
    }

private:
    PaintedWindow window_;
    GridCanvas canvas_;
    std::function<void()> painter_instead_;
};

}  // namespace tavrix::testing
