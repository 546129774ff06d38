// What the overlay's drawing costs, against the floor of clearing a 32-bit buffer and copying it
// to a window, at two monitor sizes, all in one run. One line per figure:
//   NAME WIDTHxHEIGHT median_ms=M p10_ms=A p90_ms=B runs=N
//   floor             clearing a buffer and copying it to a real window of that size, in its
//                     WM_PAINT as the program copies
//   full_drawing      one whole drawing (the items worked out, composed from the prepared
//                     lines and labels, copied), as after a move of the overlay or on show
//   highlight_change  the highlight moved to a neighbouring cell, drawn and copied
//   still_sample      one pointer sample that finds the pointer in the same cell
// Run under Wine by script/bench, on a virtual display large enough for 3840 x 2160.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "overlay/grid_canvas.hpp"
#include "shell/app_paths.hpp"
#include "shell/screen_grid_overlay.hpp"
#include "shell/settings.hpp"
#include "shell/window_class.hpp"

namespace {

using namespace tavrix;
using Clock = std::chrono::steady_clock;

constexpr Rgb kKey = fixed_color(TRANSPARENT_KEY);

void report(const char* name, int width, int height, int runs, const std::function<void()>& run) {
    run();  // warm up: buffers, fonts, caches
    std::vector<double> milliseconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double share) {
        return milliseconds[static_cast<std::size_t>(share * static_cast<double>(runs - 1))];
    };
    std::printf("%s %dx%d median_ms=%.3f p10_ms=%.3f p90_ms=%.3f runs=%d\n", name, width, height,
                at(0.5), at(0.1), at(0.9), runs);
    std::fflush(stdout);
}

// A plain popup window of the given size.
class BenchWindow {
public:
    BenchWindow(int width, int height, const wchar_t* class_name)
        : class_(class_name, forward_to_owner<BenchWindow, &BenchWindow::on_message>, nullptr,
                 ClassIcons{}),
          window_(CreateWindowExW(WS_EX_TOPMOST, class_.name(), L"Bench", WS_POPUP | WS_VISIBLE, 0,
                                  0, width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  this)) {}
    HWND window() const { return window_.get(); }
    std::function<void()> on_paint;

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

// A window whose painting a canvas does, as the overlay's.
class CanvasWindow {
public:
    CanvasWindow(int width, int height)
        : class_(L"TavrixBenchCanvas", forward_to_owner<CanvasWindow, &CanvasWindow::on_message>,
                 nullptr, ClassIcons{}),
          window_(CreateWindowExW(WS_EX_TOPMOST, class_.name(), L"Bench", WS_POPUP | WS_VISIBLE, 0,
                                  0, width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  this)),
          canvas_(window_.get(), kKey, stipple_form_for_this_system()),
          width_(width),
          height_(height) {
        UpdateWindow(window_.get());
    }

    HWND window() const { return window_.get(); }

    void draw(std::optional<grid::Cell> cell) {
        canvas_.set_items(grid::grid_drawing(
            width_, height_, style_, cell, [this](const grid::FontSpec& font, std::string_view text) {
                return canvas_.text_width(font, text);
            }));
    }
    void draw_whole(std::optional<grid::Cell> cell) {
        draw(cell);
        canvas_.invalidate();
        UpdateWindow(window_.get());
    }
    void draw_change(std::optional<grid::Cell> cell) {
        draw(cell);
        UpdateWindow(window_.get());
    }

    LRESULT on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_PAINT) {
            canvas_.paint();
            return 0;
        }
        if (message == WM_ERASEBKGND) return 1;
        return DefWindowProcW(window, message, wparam, lparam);
    }

private:
    RegisteredWindowClass class_;
    WindowHandle window_;
    GridCanvas canvas_;
    grid::GridStyle style_ = grid::grid_style_from_settings(default_settings());
    int width_;
    int height_;
};

void time_size(ScreenGridOverlay& app, int width, int height) {
    const int runs = 100;
    {
        BenchWindow target(width, height, L"TavrixBenchFloor");
        PixelBuffer buffer;
        buffer.resize(width, height);
        target.on_paint = [&] {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(target.window(), &paint);
            std::fill(buffer.pixels(),
                      buffer.pixels() + static_cast<std::ptrdiff_t>(width) * height,
                      grid::pixel_of(kKey));
            BitBlt(dc, 0, 0, width, height, buffer.dc(), 0, 0, SRCCOPY);
            EndPaint(target.window(), &paint);
        };
        report("floor", width, height, runs, [&] {
            InvalidateRect(target.window(), nullptr, FALSE);
            UpdateWindow(target.window());
        });
    }
    {
        CanvasWindow canvas(width, height);
        report("full_drawing", width, height, runs, [&] { canvas.draw_whole(grid::Cell{3, 4}); });
        int run = 0;
        report("highlight_change", width, height, 4 * runs, [&] {
            canvas.draw_change(grid::Cell{3 + run++ % 2, 4});  // to the neighbour and back
        });
    }
    // The program's own sample, the pointer resting in one cell of an overlay of this size.
    SetWindowPos(app.root.get(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetCursorPos(width / 2, height / 2);
    app._track_mouse();
    SetCursorPos(width / 2 + 3, height / 2);
    app._track_mouse();
    report("still_sample", width, height, 20 * runs, [&] { app._track_mouse(); });
}

}  // namespace

int main() {
    wchar_t temporary[MAX_PATH];
    GetTempPathW(MAX_PATH, temporary);
    const std::filesystem::path folder = std::filesystem::path(temporary) / L"tavrix-bench";
    std::filesystem::create_directories(folder);
    ScreenGridOverlay app(AppPaths::for_directory(folder));
    for (int i = 0; i < 20; ++i) {
        app.process_pending_events();
        Sleep(10);
    }
    time_size(app, 1920, 1080);
    time_size(app, 3840, 2160);
    app._close_app();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
