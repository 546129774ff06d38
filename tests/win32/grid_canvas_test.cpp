// The canvas in a real window: what a change of the drawing makes Windows paint again, and that
// painting area by area always leaves the window showing one whole drawing.
#include "overlay/grid_canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "canvas_window.hpp"

namespace tavrix {
namespace {

constexpr Rgb kKey = TRANSPARENT_KEY;

using testing::CanvasWindow;

RegionHandle region_of(const std::vector<Box>& boxes) {
    RegionHandle region(CreateRectRgn(0, 0, 0, 0));
    for (const Box& box : boxes) {
        const RegionHandle part(
            CreateRectRgn(box.left, box.top, box.left + box.width, box.top + box.height));
        CombineRgn(region.get(), region.get(), part.get(), RGN_OR);
    }
    return region;
}

bool inside(const Box& box, int x, int y) {
    return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
}

// A move of the highlight paints its old and its new place at once, and nothing else: marks
// left in the window elsewhere stay. Between ninths of one cell, the two ninths alone.
TEST(GridCanvas, AHighlightMovePaintsOnlyTheOldAndTheNewCellAgain) {
    CanvasWindow test(1400, 1000, grid::StippleForm::tile);
    GridCanvas& canvas = test.canvas();
    struct Move {
        std::optional<grid::Cell> from, to;
        std::optional<int> from_ninth = std::nullopt, to_ninth = std::nullopt;
    };
    const grid::Cell d4{3, 3};
    for (const Move& move :
         {Move{std::nullopt, d4},                                  // into the canvas
          Move{d4, grid::Cell{4, 3}},                              // to a neighbour
          Move{grid::Cell{4, 3}, grid::Cell{0, 9}},                // far away
          Move{grid::Cell{0, 9}, std::nullopt},                    // out again
          Move{d4, d4, 1, 9},                                      // between ninths
          Move{d4, d4, 5, 4},                                      // to a neighbouring one
          Move{d4, d4, std::nullopt, 5},                           // the keypad on
          Move{d4, d4, 5, std::nullopt},                           // and off again
          Move{d4, grid::Cell{4, 3}, 6, 4},                        // to the next cell's ninth
          Move{std::nullopt, grid::Cell{6, 9}, std::nullopt, 9}})  // into a cell with the keypad
    {
        const auto before = test.drawing("{}", move.from, move.from_ninth);
        canvas.set_items(before);
        UpdateWindow(test.window());
        // Marks all over the window, one every 50 pixels.
        {
            const WindowDc dc(test.window());
            for (int y = 5; y < 1000; y += 50) {
                for (int x = 5; x < 1400; x += 50) SetPixel(dc.get(), x, y, RGB(1, 255, 1));
            }
        }
        const auto after = test.drawing("{}", move.to, move.to_ninth);
        canvas.set_items(after);
        EXPECT_EQ(GetUpdateRgn(test.window(), test.invalid().get(), FALSE), NULLREGION);
        const std::vector<Box> changed = grid::repaint_areas(before, after, 1400, 1000);
        const std::vector<std::uint32_t> shown = test.pixels();
        for (int y = 5; y < 1000; y += 50) {
            for (int x = 5; x < 1400; x += 50) {
                const bool repainted =
                    std::any_of(changed.begin(), changed.end(),
                                [&](const Box& box) { return inside(box, x, y); });
                EXPECT_EQ(shown[static_cast<std::size_t>(y) * 1400 + x] == 0x01FF01u, !repainted)
                    << x << "," << y;
            }
        }
        InvalidateRect(test.window(), nullptr, FALSE);  // wipe the marks
        UpdateWindow(test.window());
    }
    // Something else than the highlight changes: all of it, on the next WM_PAINT.
    canvas.set_items(test.drawing(R"({"line_color": "#123456"})", grid::Cell{1, 1}));
    EXPECT_TRUE(EqualRgn(test.invalid().get(), region_of({Box{0, 0, 1400, 1000}}).get()));
    // So does turning the contrast edge off.
    UpdateWindow(test.window());
    canvas.set_items(
        test.drawing(R"({"line_color": "#123456", "contrast_edge": false})", grid::Cell{1, 1}));
    EXPECT_TRUE(EqualRgn(test.invalid().get(), region_of({Box{0, 0, 1400, 1000}}).get()));
}

// Whatever the path, the window shows exactly what one whole drawing of the last state shows,
// made in one band as large as the canvas, while the canvas paints in bands of its own size;
// the path goes between cells, between ninths of one cell, and turns the keypad on and off,
// and the contrast edge now and then.
// (The test display is large enough for a 4K window.)
TEST(GridCanvas, AfterAnyMovesTheWindowShowsAWholeDrawing) {
    std::mt19937 random(1218);
    const char* stipples[] = {"gray12", "gray25", "gray50", "gray75", ""};
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        for (grid::StippleForm form : {grid::StippleForm::tile, grid::StippleForm::rows}) {
            for (int line_width : {1, 2, 9}) {
                CanvasWindow test(width, height, form);
                GridPainter whole(height);
                PixelBuffer expected;
                expected.resize(width, height);
                std::optional<grid::Cell> cell;
                bool edge = true;
                for (int step = 0; step < 12; ++step) {
                    const int kind = static_cast<int>(random() % 6);
                    if (kind == 0) {
                        cell.reset();
                    } else if (kind < 4 || !cell) {
                        cell = grid::Cell{static_cast<int>(random() % 7),
                                          static_cast<int>(random() % 10)};
                    }
                    std::optional<int> ninth;
                    if (random() % 3 != 0) ninth = static_cast<int>(random() % 9) + 1;
                    if (random() % 6 == 0) edge = !edge;
                    const std::string settings =
                        "{\"line_width\": " + std::to_string(line_width) +
                        ", \"highlight_opacity_stipple\": \"" + stipples[random() % 5] +
                        "\", \"contrast_edge\": " + (edge ? "true" : "false") + "}";
                    const auto items = test.drawing(settings, cell, ninth);
                    test.canvas().set_items(items);
                    UpdateWindow(test.window());
                    testing::paint_whole_drawing(whole, expected.dc(), width, height, kKey, items,
                                                 96, form);
                    GdiFlush();
                    ASSERT_EQ(test.pixels(),
                              CanvasWindow::masked(expected.pixels(), width * height))
                        << width << "x" << height << " line_width " << line_width << " edge "
                        << edge << " step " << step;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tavrix
