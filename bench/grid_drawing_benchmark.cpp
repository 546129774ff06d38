// Times one full drawing of the grid, as the overlay makes it on every change of the
// highlighted cell: the drawing items worked out from the settings, then painted with GDI into
// an off-screen buffer and copied to a target bitmap. Prints the median and quartiles of many
// runs at two screen sizes. Run under Wine by script/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "overlay/grid_drawing.hpp"
#include "overlay/grid_painter.hpp"
#include "shell/settings.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void time_drawing(int width, int height, int runs) {
    using namespace tavrix;
    const MemoryDc target(CreateCompatibleDC(nullptr));
    HDC screen = GetDC(nullptr);
    const BitmapHandle bitmap(CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(nullptr, screen);
    const SelectionScope selected(target.get(), bitmap.get());

    GridPainter painter;
    const grid::GridStyle style = grid::grid_style_from_settings(default_settings());
    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        const grid::Cell hovered{run % 7, run % 10};  // a new cell each time, as the pointer moves
        const auto start = Clock::now();
        const auto items = grid::grid_drawing(
            width, height, style, hovered, [&painter](const grid::FontSpec& f, std::string_view t) {
                return painter.text_width(f, t, 96);
            });
        painter.paint(target.get(), width, height, Rgb{1, 2, 3}, items, 96);
        GdiFlush();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("%dx%d: median %.2f ms (quartiles %.2f to %.2f) over %d drawings\n", width, height,
                percentile(milliseconds, 0.5), percentile(milliseconds, 0.25),
                percentile(milliseconds, 0.75), runs);
}

}  // namespace

int main() {
    time_drawing(1920, 1080, 200);
    time_drawing(3840, 2160, 100);
    return 0;
}
