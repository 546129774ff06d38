// What the overlay's drawing costs, against the floor of clearing a 32-bit buffer and copying it
// to a window, at two monitor sizes, all in one run. One line per figure:
//   NAME WIDTHxHEIGHT [edge=on|off] median_ms=M p10_ms=A p90_ms=B runs=N
//   floor             clearing a buffer and copying it to a real window of that size, in its
//                     WM_PAINT as the program copies
//   full_drawing      one whole drawing (the items worked out, composed from the prepared
//                     lines and labels, copied), as after a move of the overlay or on show
//   highlight_change  the highlight moved to a neighbouring cell, drawn and copied
//   ninth_change      with the keypad over the highlighted cell, the highlight moved to the
//                     neighbouring ninth of the same cell, drawn and copied
//   still_sample      one pointer sample that finds the pointer in the same cell
// The drawings are timed with the contrast edge (edge=on, as the program draws by default) and
// without it (edge=off), in the same rounds.
// A line starting with "#" is a reference beside a figure: `pointer_read` is the system's own
// pointer query, which a still sample has to make.
//
// The machine's speed drifts while the figures are taken, so the figures of one size are taken
// in rounds, each round running every figure in turn, and the floor and the drawings are copied
// to the same window: each figure sees the same conditions as the one it is compared with.
// Run under Wine by script/bench, on a virtual display large enough for 3840 x 2160.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "canvas_window.hpp"
#include "shell/app_paths.hpp"
#include "shell/screen_grid_overlay.hpp"

namespace {

using namespace tavrix;
using Clock = std::chrono::steady_clock;

constexpr Rgb kKey = TRANSPARENT_KEY;

// One figure: `runs_per_round` timed runs of `run` in every round, after one untimed run that
// leaves the state the figure times (a move between ninths starts in the cell that the figure
// before left).
struct Figure {
    std::string name;
    std::string label;  // after the size, such as "edge=on"; may be empty
    int runs_per_round;
    std::function<void()> run;
    std::vector<double> milliseconds;
};

void take_in_rounds(int rounds, std::vector<Figure>& figures) {
    for (Figure& figure : figures) figure.run();  // warm up: buffers, fonts, caches
    for (int round = 0; round < rounds; ++round) {
        for (Figure& figure : figures) {
            figure.run();
            for (int i = 0; i < figure.runs_per_round; ++i) {
                const auto start = Clock::now();
                figure.run();
                figure.milliseconds.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        }
    }
}

void report(const Figure& figure, int width, int height) {
    std::vector<double> sorted = figure.milliseconds;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double share) {
        return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
    };
    std::printf("%s %dx%d%s%s median_ms=%.3f p10_ms=%.3f p90_ms=%.3f runs=%zu\n",
                figure.name.c_str(), width, height, figure.label.empty() ? "" : " ",
                figure.label.c_str(), at(0.5), at(0.1), at(0.9), sorted.size());
    std::fflush(stdout);
}

void time_drawings(int width, int height) {
    const int rounds = 300;
    testing::CanvasWindow canvas(width, height, stipple_form_for_this_system());
    const auto style_with_edge = [](bool edge) {
        json::Value settings = default_settings();
        settings.set(kContrastEdgeKey, json::Value::from_bool(edge));
        return grid::grid_style_from_settings(settings);
    };
    PixelBuffer floor_buffer;
    floor_buffer.resize(width, height);
    const auto paint_floor = [&] {
        const PaintScope paint(canvas.window());
        std::fill(floor_buffer.pixels(),
                  floor_buffer.pixels() + static_cast<std::ptrdiff_t>(width) * height,
                  pixel_of(kKey));
        BitBlt(paint.dc(), 0, 0, width, height, floor_buffer.dc(), 0, 0, SRCCOPY);
    };
    {
        const grid::GridStyle style = style_with_edge(true);
        canvas.canvas().set_items(canvas.drawing(style, grid::Cell{3, 4}));
        UpdateWindow(canvas.window());
        canvas.canvas().set_items(canvas.drawing(style, grid::Cell{4, 4}));
        if (GetUpdateRect(canvas.window(), nullptr, FALSE)) {
            std::fputs("a highlight move left the window to be painted later\n", stderr);
            std::exit(1);
        }
    }
    std::vector<Figure> figures{{"floor",
                                 "",
                                 1,
                                 [&] {
                                     canvas.paint_instead(paint_floor);
                                     InvalidateRect(canvas.window(), nullptr, FALSE);
                                     UpdateWindow(canvas.window());
                                     canvas.paint_instead(nullptr);
                                 },
                                 {}}};
    // Each figure's untimed first run of a round prepares the lines and labels for its style.
    int move = 0;
    int ninth_move = 0;
    for (const bool edge : {true, false}) {
        const grid::GridStyle style = style_with_edge(edge);
        const std::string label = edge ? "edge=on" : "edge=off";
        figures.push_back({"full_drawing",
                           label,
                           1,
                           [&canvas, style] {
                               canvas.canvas().set_items(canvas.drawing(style, grid::Cell{3, 4}));
                               canvas.canvas().invalidate();
                               UpdateWindow(canvas.window());
                           },
                           {}});
        // To the neighbour and back; the canvas copies it to the window at once.
        figures.push_back(
            {"highlight_change",
             label,
             4,
             [&canvas, &move, style] {
                 canvas.canvas().set_items(canvas.drawing(style, grid::Cell{3 + move++ % 2, 4}));
             },
             {}});
        // From the middle ninth to its left neighbour and back, in D5.
        figures.push_back({"ninth_change",
                           label,
                           4,
                           [&canvas, &ninth_move, style] {
                               canvas.canvas().set_items(
                                   canvas.drawing(style, grid::Cell{3, 4}, 4 + ninth_move++ % 2));
                           },
                           {}});
    }
    take_in_rounds(rounds, figures);
    for (const Figure& figure : figures) report(figure, width, height);
}

// The program's own sample, the pointer resting in one cell of an overlay of this size.
void time_still_sample(ScreenGridOverlay& app, int width, int height) {
    SetWindowPos(app.root.get(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetCursorPos(width / 2, height / 2);
    app._track_mouse();
    SetCursorPos(width / 2 + 3, height / 2);
    app._track_mouse();
    POINT pointer{};
    std::vector<Figure> figures{
        {"still_sample", "", 20, [&] { app._track_mouse(); }, {}},
        {"# pointer_read", "", 20, [&] { GetCursorPos(&pointer); }, {}},
    };
    take_in_rounds(300, figures);
    for (const Figure& figure : figures) report(figure, width, height);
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
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        time_drawings(width, height);
        time_still_sample(app, width, height);
    }
    app._close_app();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
