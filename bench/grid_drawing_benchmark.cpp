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

#include "canvas_window.hpp"
#include "shell/app_paths.hpp"
#include "shell/screen_grid_overlay.hpp"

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

void time_size(ScreenGridOverlay& app, int width, int height) {
    const int runs = 300;
    {
        testing::PaintedWindow target(width, height, L"TavrixBenchFloor");
        PixelBuffer buffer;
        buffer.resize(width, height);
        target.on_paint = [&] {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(target.window(), &paint);
            std::fill(buffer.pixels(),
                      buffer.pixels() + static_cast<std::ptrdiff_t>(width) * height,
                      pixel_of(kKey));
            BitBlt(dc, 0, 0, width, height, buffer.dc(), 0, 0, SRCCOPY);
            EndPaint(target.window(), &paint);
        };
        report("floor", width, height, runs, [&] {
            InvalidateRect(target.window(), nullptr, FALSE);
            UpdateWindow(target.window());
        });
    }
    {
        testing::CanvasWindow canvas(width, height, stipple_form_for_this_system());
        const grid::GridStyle style = grid::grid_style_from_settings(default_settings());
        report("full_drawing", width, height, runs, [&] {
            canvas.canvas().set_items(canvas.drawing(style, grid::Cell{3, 4}));
            canvas.canvas().invalidate();
            UpdateWindow(canvas.window());
        });
        int run = 0;
        report("highlight_change", width, height, 4 * runs, [&] {
            // To the neighbour and back.
            canvas.canvas().set_items(canvas.drawing(style, grid::Cell{3 + run++ % 2, 4}));
            UpdateWindow(canvas.window());
        });
    }
    // The program's own sample, the pointer resting in one cell of an overlay of this size.
    SetWindowPos(app.root.get(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetCursorPos(width / 2, height / 2);
    app._track_mouse();
    SetCursorPos(width / 2 + 3, height / 2);
    app._track_mouse();
    app.scheduler().clear();
    report("still_sample", width, height, 20 * runs, [&] {
        app._track_mouse();
        app.scheduler().clear();  // the next sample it arms: one pending, as in the program
    });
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
