// The grid as a list of drawing items, worked out from the canvas size, the settings and the
// highlighted cell. The Win32 painter turns the items into pixels; nothing here knows about
// windows, so every position can be checked exactly.
//
// Lines, texts and the highlight's outline carry the width of their contrast edge: a ring of
// black or white, whichever stands out more from the element's colour (`contrast_edge_color`),
// laid under every element, so that on any page each element meets its edge instead of what
// lies beneath. The stippled fill has none: it lets the page show through.
//
// Items come in painting order: the highlight (when a cell is hovered) and, with the keypad on,
// its keypad (overlay/core/keypad.hpp), eight vertical and eleven horizontal lines, seven column
// letters along the top, ten row numbers along the left, then for each column and each of its rows
// the cell's number and, left of it, its letter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/core/dpi_scale.hpp"
#include "shell/core/hex_color.hpp"
#include "shell/core/json.hpp"

namespace tavrix::grid {

inline constexpr std::array<std::string_view, 7> COLUMNS = {"A", "B", "C", "D", "E", "F", "G"};
inline constexpr std::array<int, 10> ROWS = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
inline constexpr int kColumnCount = static_cast<int>(COLUMNS.size());
inline constexpr int kRowCount = static_cast<int>(ROWS.size());

// The cell-label font is fixed; the header font comes from the settings.
inline constexpr std::string_view kCellLabelFontFamily = "Segoe UI";

struct Cell {
    int column_index = 0;
    int row_index = 0;

    friend bool operator==(const Cell&, const Cell&) = default;
};

struct FontSpec {
    std::string family;
    int points = 0;  // weight is always normal

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Where the text's position lies on its bounding box.
enum class Anchor { top_left, top_middle, middle_left, bottom_right };

struct LineItem {
    double x0, y0, x1, y1;
    Rgb color;
    int width;
    int edge;  // the contrast edge's width in pixels; 0 without one

    friend bool operator==(const LineItem&, const LineItem&) = default;
};

struct RectangleItem {
    double x0, y0, x1, y1;
    Rgb fill;
    std::string stipple;  // pattern name, see `stipple_mask`
    Rgb outline;
    int outline_width;
    int outline_edge;  // around the outline

    friend bool operator==(const RectangleItem&, const RectangleItem&) = default;
};

struct TextItem {
    double x, y;
    Anchor anchor;
    std::string text;
    Rgb color;
    FontSpec font;
    int edge;

    friend bool operator==(const TextItem&, const TextItem&) = default;
};

// The keypad over the highlighted cell, its ninths at the cell's thirds (overlay/core/keypad.hpp
// places them): the highlight's fill then covers only the hovered ninth, while its outline
// stays around the whole cell and over the keypad.
// Its lines and numbers are held apart from the item itself: every item of a drawing takes the
// room of the largest kind, and a whole keypad in each would make every drawing some ten times
// larger, and every move of the highlight slower.
struct KeypadItem {
    double fill_x0, fill_y0, fill_x1, fill_y1;  // the hovered ninth
    std::vector<LineItem> lines;    // the vertical inner lines, then the horizontal ones
    std::vector<TextItem> numbers;  // those of "1" to "9" that fit, in that order

    friend bool operator==(const KeypadItem&, const KeypadItem&) = default;
};

using DrawItem = std::variant<RectangleItem, LineItem, TextItem, KeypadItem>;

// The settings a drawing reads, each already converted; an unusable stored value has been
// replaced by its default, and a colour equal to the transparent key moved one step off it.
struct GridStyle {
    Rgb line_color;
    Rgb header_color;  // the inverse of the line colour
    Rgb highlight_color;
    Rgb highlight_fill;
    std::string highlight_stipple;
    int line_width;
    std::string font_family;
    int font_size;
    int label_padding;
    int edge_width;  // of the contrast edge, in pixels; 0 with `contrast_edge` off
};

// The width of the contrast edge on a monitor of `dpi`: 1 pixel at 96 DPI, in proportion above.
int contrast_edge_width(unsigned dpi);

// For the grid on a monitor of `dpi`.
GridStyle grid_style_from_settings(const json::Value& config, unsigned dpi = kBaseDpi);

// How text comes out on the canvas: its DPI, and the size in pixels of `text` drawn in `font`
// there (the height is the font's line height, whatever the text).
struct TextExtent {
    double width = 0.0;
    double height = 0.0;
};
struct TextMeasure {
    int dpi = 96;
    std::function<TextExtent(const FontSpec& font, std::string_view text)> size;
};

// Where third `k` (0 to 3) of cell `index` begins along one side, the cells `cell_size` long:
// 0 is the cell's first edge, 3 its last. The keypad's lines and the pointer's ninth both
// follow it.
constexpr double cell_third(int index, int k, double cell_size) {
    return index * cell_size + k * cell_size / 3.0;
}

// A canvas with a side of 1 pixel or less has not been laid out yet: it has no cells, and
// nothing is drawn on it.
constexpr bool laid_out(int width, int height) { return width > 1 && height > 1; }

// Empty when the canvas is not laid out. With `hovered_ninth` (1 to 9) the hovered cell shows
// the keypad, that ninth filled.
std::vector<DrawItem> grid_drawing(int width, int height, const GridStyle& style,
                                   std::optional<Cell> hovered_cell, const TextMeasure& measure,
                                   std::optional<int> hovered_ninth = std::nullopt);

// The highlight and its keypad among a drawing's items, if there are.
const RectangleItem* highlight_of(const std::vector<DrawItem>& items);
const KeypadItem* keypad_of(const std::vector<DrawItem>& items);

// Whether two drawings hold the same lines and texts in the same order, their highlights and
// keypads aside.
bool same_fixed_items(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b);

// Nearest whole number, halves to the even neighbour (108.5 gives 108, 325.5 gives 326).
double round_half_even(double value);

// A 4 x 4 stipple tile, one row per element, bit x set where pixel x of that row is painted;
// tiles repeat from the canvas origin. "gray12", "gray25", "gray50" and "gray75" paint an
// eighth, a quarter, half and three quarters of the pixels; "" paints all of them; any other
// name paints as "gray25".
using StippleMask = std::array<std::uint8_t, 4>;
StippleMask stipple_mask(std::string_view pattern_name);

}  // namespace tavrix::grid
