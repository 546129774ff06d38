// The keypad's lines and numbers checked as a watcher would judge them, at every monitor size
// and DPI: each number inside its ninth, off every line and off the cell's own label, with room
// for an edge around each; nothing of the keypad over the label.
#include "overlay/core/keypad.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "overlay/core/grid_composition.hpp"
#include "shell/core/settings.hpp"

namespace tavrix::grid {
namespace {

// A font whose size follows its points and the DPI as a real one's does: each character 0.55 of
// its em wide, a line 1.33 em high.
TextMeasure scaled_font(int dpi) {
    return TextMeasure{dpi, [dpi](const FontSpec& font, std::string_view text) {
                           const double em = font.points * dpi / 72.0;
                           return TextExtent{
                               std::ceil(0.55 * em) * static_cast<double>(text.size()),
                               std::ceil(1.33 * em)};
                       }};
}

GridStyle style_with(const std::string& overrides, int dpi = 96) {
    return grid_style_from_settings(merge_over_defaults(*json::parse(overrides)),
                                    static_cast<unsigned>(dpi));
}

// Pixel boxes given by their edges.
struct Edges {
    int x0, y0, x1, y1;

    bool meets(const Edges& other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    Edges widened(int by) const { return Edges{x0 - by, y0 - by, x1 + by, y1 + by}; }
};

Edges edges_of(const Box& box) {
    return Edges{box.left, box.top, box.left + box.width, box.top + box.height};
}

Edges text_edges(const TextItem& text, const TextMeasure& measure) {
    const TextExtent size = measure.size(text.font, text.text);
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    const TextCorner corner = text_top_left(text, width, height);
    return Edges{corner.left, corner.top, corner.left + width, corner.top + height};
}

// What a keypad in cell `cell` of a drawing must stay clear of.
struct Surroundings {
    std::vector<Edges> lines;  // the grid's lines, the outline's four sides, the inner lines
    Edges label{};             // the cell's own label, its letter and number together
};

Surroundings surroundings(const std::vector<DrawItem>& items, const Cell& cell,
                          const TextMeasure& measure) {
    Surroundings around;
    const RectangleItem& highlight = *highlight_of(items);
    const Edges outer = edges_of(highlight_bounds(highlight));
    const int w = highlight.outline_width;
    around.lines = {Edges{outer.x0, outer.y0, outer.x1, outer.y0 + w},
                    Edges{outer.x0, outer.y1 - w, outer.x1, outer.y1},
                    Edges{outer.x0, outer.y0, outer.x0 + w, outer.y1},
                    Edges{outer.x1 - w, outer.y0, outer.x1, outer.y1}};
    for (const DrawItem& item : items) {
        if (const auto* line = std::get_if<LineItem>(&item)) {
            around.lines.push_back(edges_of(line_box(*line)));
        }
    }
    for (const LineItem& line : keypad_of(items)->lines) {
        around.lines.push_back(edges_of(line_box(line)));
    }
    // The label: the texts anchored at their bottom right within the cell, its letter and its
    // row's number.
    const std::string letter(COLUMNS[static_cast<std::size_t>(cell.column_index)]);
    const std::string number = std::to_string(ROWS[static_cast<std::size_t>(cell.row_index)]);
    const Edges cell_edges =
        edges_of(Box{static_cast<int>(highlight.x0), static_cast<int>(highlight.y0),
                     static_cast<int>(highlight.x1 - highlight.x0),
                     static_cast<int>(highlight.y1 - highlight.y0)});
    bool first = true;
    for (const DrawItem& item : items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (text == nullptr || text->anchor != Anchor::bottom_right ||
            (text->text != letter && text->text != number) || text->x < cell_edges.x0 ||
            text->x > cell_edges.x1 || text->y < cell_edges.y0 || text->y > cell_edges.y1) {
            continue;
        }
        const Edges box = text_edges(*text, measure);
        around.label =
            first ? box
                  : Edges{std::min(around.label.x0, box.x0), std::min(around.label.y0, box.y0),
                          std::max(around.label.x1, box.x1), std::max(around.label.y1, box.y1)};
        first = false;
    }
    EXPECT_FALSE(first) << "no label found";
    return around;
}

const std::vector<std::pair<int, int>> kMonitors = {
    {800, 600},   {1024, 768},  {1280, 720},  {1366, 768},  {1920, 1080}, {2560, 1440},
    {3840, 2160}, {5120, 2880}, {7680, 4320}, {600, 800},   {768, 1366},  {1080, 1920},
    {2160, 3840}, {4320, 7680}, {1920, 1200}, {1280, 1024}, {3440, 1440}};
const std::vector<int> kDpis = {96, 120, 144, 168, 192, 240, 288};
const std::vector<Cell> kCells = {{0, 0}, {3, 3}, {6, 9}, {1, 6}, {5, 2}, {6, 0}, {0, 9}};

// Inside its ninth, off the lines and off the label, both with room for an edge around each side
// of the gap; at a legible size; the label's own font or smaller. The inner
// lines, whatever remains of them, keep off the label too and stay inside the cell.
TEST(Keypad, EveryNumberStaysInsideItsNinthOffTheLinesAndTheLabel) {
    for (const char* settings :
         {"{}", R"({"line_width": 9})", R"({"font_size": 40})", R"({"line_width": 1})",
          R"({"label_padding": 60})", R"({"font_size": 12, "line_width": 4})"}) {
        for (const auto& [width, height] : kMonitors) {
            for (int dpi : kDpis) {
                const GridStyle style = style_with(settings, dpi);
                const TextMeasure measure = scaled_font(dpi);
                // Room for the contrast edge around the number and around what it keeps off.
                const int gap = 2 * style.edge_width;
                for (const Cell& cell : kCells) {
                    const auto items = grid_drawing(width, height, style, cell, measure, 5);
                    const KeypadItem& keypad = *keypad_of(items);
                    const Surroundings around = surroundings(items, cell, measure);
                    const std::string where =
                        std::string(settings) + " " + std::to_string(width) + "x" +
                        std::to_string(height) + " at " + std::to_string(dpi) + " DPI, cell " +
                        std::to_string(cell.column_index) + "," + std::to_string(cell.row_index);
                    const double cell_width = static_cast<double>(width) / kColumnCount;
                    const double cell_height = static_cast<double>(height) / kRowCount;
                    const FontSpec label_font{std::string(kCellLabelFontFamily),
                                              std::max(10, style.font_size - 6)};
                    for (const TextItem& number : keypad.numbers) {
                        SCOPED_TRACE(where + ", number " + number.text);
                        const int n = std::stoi(number.text);
                        const Edges box = text_edges(number, measure);
                        const int column = cell.column_index;
                        const int row = cell.row_index;
                        EXPECT_GE(box.x0, cell_third(column, (n - 1) % 3, cell_width));
                        EXPECT_LE(box.x1, cell_third(column, (n - 1) % 3 + 1, cell_width));
                        EXPECT_GE(box.y0, cell_third(row, (n - 1) / 3, cell_height));
                        EXPECT_LE(box.y1, cell_third(row, (n - 1) / 3 + 1, cell_height));
                        for (const Edges& line : around.lines) {
                            ASSERT_FALSE(box.widened(gap).meets(line));
                        }
                        EXPECT_FALSE(box.widened(gap).meets(around.label));
                        EXPECT_GE(box.y1 - box.y0, kSmallestNumberHeight);
                        EXPECT_EQ(number.font.family, label_font.family);
                        EXPECT_LE(number.font.points, label_font.points);
                    }
                    for (const LineItem& line : keypad.lines) {
                        SCOPED_TRACE(where);
                        const Edges pixels = edges_of(line_box(line));
                        EXPECT_FALSE(pixels.widened(gap).meets(around.label));
                        const Edges cell_pixels = edges_of(highlight_bounds(*highlight_of(items)));
                        EXPECT_TRUE(pixels.x0 >= cell_pixels.x0 && pixels.x1 <= cell_pixels.x1 &&
                                    pixels.y0 >= cell_pixels.y0 && pixels.y1 <= cell_pixels.y1);
                    }
                }
            }
        }
    }
}

// Which numbers a watcher sees, and which of them smaller than the cell's label: none smaller
// where the ninths are large enough for the label's font, all of them on a common laptop and at
// 150 %, just the one the label crowds in a tall cell; those whose corner the label takes are
// left out (6 and 9 beside a label taller than a ninth), and all where even a small legible
// digit does not fit the ninths, the lines and the fill staying.
TEST(Keypad, NumbersShrinkToFitAndAreLeftOutOnlyWhereNoneFits) {
    const struct {
        int width, height, dpi;
        Cell cell;
        const char* shown;
        const char* smaller;  // than the label's font
    } cases[] = {
        {3840, 2160, 96, {3, 3}, "123456789", ""},
        {7680, 4320, 288, {6, 9}, "123456789", ""},
        {1920, 1080, 96, {3, 3}, "123456789", "123456789"},
        {1366, 768, 96, {3, 3}, "123456789", "123456789"},
        {1920, 1080, 144, {3, 3}, "123456789", "123456789"},
        {1080, 1920, 96, {3, 3}, "123456789", "9"},
        {800, 600, 96, {3, 3}, "1234578", "1234578"},
        {1366, 768, 96, {6, 9}, "1234578", "1234578"},
        {800, 600, 288, {3, 3}, "", ""},
        {1366, 768, 288, {0, 0}, "", ""},
    };
    for (const auto& c : cases) {
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                  " at " + std::to_string(c.dpi);
        const auto items =
            grid_drawing(c.width, c.height, style_with("{}", c.dpi), c.cell, scaled_font(c.dpi), 7);
        const KeypadItem& keypad = *keypad_of(items);
        std::string shown;
        std::string smaller;
        for (const TextItem& number : keypad.numbers) {
            shown += number.text;
            if (number.font.points < 16) smaller += number.text;
        }
        EXPECT_EQ(shown, c.shown) << where;
        EXPECT_EQ(smaller, c.smaller) << where;
        EXPECT_GE(keypad.lines.size(), 2u) << where;
        EXPECT_LT(keypad.fill_x0, keypad.fill_x1) << where;
    }
}

}  // namespace
}  // namespace tavrix::grid
