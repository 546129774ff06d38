/*
 * Checks the list of items that grid_drawing builds for a grid of 7 columns and 10 rows, together
 * with the style, stipple patterns and rounding behind it. Settings start as JSON text, are merged
 * over the defaults and become a GridStyle; the style, canvas size, hovered cell, hovered ninth
 * and a text measure with made-up sizes then go into grid_drawing. Many tests index the returned
 * list directly, so its order is part of what is checked: the highlight if there is one, then the
 * keypad if there is one, then the fixed items. Among the texts, 7 column letters precede 10 row
 * numbers, and a number and a letter for each of the 70 cells follow.
 */
#include "overlay/core/grid_drawing.hpp"

#include <gtest/gtest.h>

#include <type_traits>

#include "shell/core/settings.hpp"

namespace tavrix::grid {
namespace {

using json::Value;

// Every character 7 pixels wide and 12 high, whatever the font, at 96 DPI.
const TextMeasure fixed_width{96, [](const FontSpec&, std::string_view text) {
                                  // The width counts bytes, which equals characters for the ASCII
                                  // labels used here: "7" is 7 wide and "10" is 14. Expected
                                  // positions can therefore be worked out by hand, without any
                                  // real font.
                                  return TextExtent{7.0 * static_cast<double>(text.size()), 12.0};
                              }};

// Dereferences the parse result unchecked, so the argument must be valid JSON; "{}" gives the pure
// defaults. No DPI is passed on, so the style takes the default one of grid_style_from_settings.
GridStyle style_with(const char* overrides_json) {
    return grid_style_from_settings(merge_over_defaults(*json::parse(overrides_json)));
}

// Copies the items of one type out of the mixed list and keeps their order, which the index
// arithmetic on texts relies on. Lines and numbers nested inside a KeypadItem are not found, since
// the keypad is a single item of its own type. Tests that compare addresses must use the original
// list, not these copies.
template <typename Item>
std::vector<Item> items_of(const std::vector<DrawItem>& items) {
    std::vector<Item> found;
    for (const DrawItem& item : items) {
        if (const Item* typed = std::get_if<Item>(&item)) found.push_back(*typed);
    }
    return found;
}

std::vector<double> vertical_line_xs(const std::vector<DrawItem>& items) {
    std::vector<double> xs;
    for (const LineItem& line : items_of<LineItem>(items)) {
        // Exact comparison is enough, because a vertical line is expected to hold the very same x
        // at both ends.
        if (line.x0 == line.x1) xs.push_back(line.x0);
    }
    return xs;
}

std::vector<double> horizontal_line_ys(const std::vector<DrawItem>& items) {
    std::vector<double> ys;
    for (const LineItem& line : items_of<LineItem>(items)) {
        if (line.y0 == line.y1) ys.push_back(line.y0);
    }
    return ys;
}

TEST(GridDrawing, DefaultsOnFullHdCanvas) {
    const auto items = grid_drawing(1920, 1080, style_with("{}"), std::nullopt, fixed_width);
    // 8 vertical and 11 horizontal lines make 19; 7 + 10 headings and 2 x 70 cell labels make 157
    // texts; together 176.
    ASSERT_EQ(items.size(), 176u);
    // Multiples of 1920 / 7 = 274.2857 rounded to whole pixels, each from its own product: 2 x
    // 274.2857 = 548.57 gives 549, whereas adding up a rounded 274 would give 548 and drift
    // further with each column.
    EXPECT_EQ(vertical_line_xs(items),
              (std::vector<double>{0, 274, 549, 823, 1097, 1371, 1646, 1920}));
    EXPECT_EQ(horizontal_line_ys(items),
              (std::vector<double>{0, 108, 216, 324, 432, 540, 648, 756, 864, 972, 1080}));
    for (const LineItem& line : items_of<LineItem>(items)) {
        EXPECT_EQ(line.color, (Rgb{0x00, 0xFF, 0x9C}));
        EXPECT_EQ(line.width, 2);
        EXPECT_TRUE((line.x0 == line.x1 && line.y0 == 0 && line.y1 == 1080) ||
                    (line.y0 == line.y1 && line.x0 == 0 && line.x1 == 1920));
    }
    const auto texts = items_of<TextItem>(items);
    ASSERT_EQ(texts.size(), 157u);
    // Column letters: centred in their column, 9 pixels below the top, inverse colour, 21 pt.
    for (int i = 0; i < 7; ++i) {
        const TextItem& letter = texts[static_cast<std::size_t>(i)];
        EXPECT_EQ(letter.text, COLUMNS[static_cast<std::size_t>(i)]);
        EXPECT_DOUBLE_EQ(letter.x, (i + 0.5) * 1920.0 / 7);
        EXPECT_EQ(letter.y, 9);
        EXPECT_EQ(letter.anchor, Anchor::top_middle);
        // Each channel is 255 minus that of the line colour: 00 FF 9C becomes FF 00 63.
        EXPECT_EQ(letter.color, (Rgb{0xFF, 0x00, 0x63}));
        EXPECT_EQ(letter.font, (FontSpec{"Segoe UI Semibold", 21}));
    }
    EXPECT_NEAR(texts[0].x, 137.142857, 1e-6);
    EXPECT_NEAR(texts[1].x, 411.428571, 1e-6);
    // Row numbers: 18 pixels from the left edge, centred in their row.
    for (int j = 0; j < 10; ++j) {
        // The first 7 texts are the column letters, so row j + 1 is at index 7 + j.
        const TextItem& number = texts[7 + static_cast<std::size_t>(j)];
        EXPECT_EQ(number.text, std::to_string(j + 1));
        EXPECT_EQ(number.x, 18);
        EXPECT_DOUBLE_EQ(number.y, (j + 0.5) * 108);
        EXPECT_EQ(number.anchor, Anchor::middle_left);
    }
}

TEST(GridDrawing, CellLabelsSitInTheBottomRightCornerOfTheirCell) {
    const auto texts =
        items_of<TextItem>(grid_drawing(1920, 1080, style_with("{}"), std::nullopt, fixed_width));
    // Column B (outer loop), row 7 (inner loop): number first, then the letter left of it.
    const std::size_t first_label = 17;
    // Each cell takes two texts, and a column's 10 cells come before the next column: B7 is cell 1
    // x 10 + 6 = 16, so its number is at 17 + 32 = 49 and its letter at 50.
    const std::size_t b7 = first_label + 2 * (1 * 10 + 6);
    const TextItem& number = texts[b7];
    const TextItem& letter = texts[b7 + 1];
    EXPECT_EQ(number.text, "7");
    EXPECT_EQ(letter.text, "B");
    // The right edge of column B is 548.57, so the number ends at 538.57, 10 pixels inside the
    // cell.
    EXPECT_DOUBLE_EQ(number.x, 2 * 1920.0 / 7 - 10);
    EXPECT_DOUBLE_EQ(number.y, 7 * 108.0 - 10);
    // Both labels are anchored at their bottom right, so the letter ends where the number begins,
    // less a gap: 538.57 - 7 (the width of "7") - 10 = 521.57.
    EXPECT_DOUBLE_EQ(letter.x, number.x - 7 - 10);
    EXPECT_EQ(letter.y, number.y);
    EXPECT_EQ(number.anchor, Anchor::bottom_right);
    EXPECT_EQ(letter.anchor, Anchor::bottom_right);
    EXPECT_EQ(number.font, (FontSpec{"Segoe UI", 16}));
    EXPECT_EQ(number.color, (Rgb{0x00, 0xFF, 0x9C}));
    // Two-digit numbers push the letter further left.
    const TextItem& g10_letter = texts[first_label + 2 * (6 * 10 + 9) + 1];
    EXPECT_EQ(g10_letter.text, "G");
    // "10" measures 14 instead of 7, which puts the letter at 1886. This is the last of the 157
    // texts, at index 156.
    EXPECT_DOUBLE_EQ(g10_letter.x, 1920.0 - 10 - 14 - 10);
}

// Rows are 108.5 high here, so every odd row line falls on a half: 108.5 goes down to 108 but
// 325.5 goes up to 326. Rounding halves upwards would give 109 and fail at the first inner line.
TEST(GridDrawing, OddHeightRoundsHalvesToEven) {
    const auto items = grid_drawing(1920, 1085, style_with("{}"), std::nullopt, fixed_width);
    EXPECT_EQ(horizontal_line_ys(items),
              (std::vector<double>{0, 108, 217, 326, 434, 542, 651, 760, 868, 976, 1085}));
}

TEST(GridDrawing, PaddingFontSizeAndLineWidthRules) {
    // The cases are filled in by position, so a new field has to go into every row at the same
    // place. The values show the rules: font_size 12 gives headings of 11 points and cell labels
    // of 10, while 40 gives 39 and 34, so labels lose six points but stop at 10. A line width of
    // 2.9 is cut to 2 and the text "4" is read as 4, while zero, negative, huge or non-numeric
    // values give the same results as "{}".
    const struct {
        const char* settings;
        double column_label_y;
        double row_label_x;
        // Distance from the cell's right and bottom edges to the number. It follows half of
        // label_padding, 30 giving 15, but stays at 10 when label_padding is 4.
        int cell_label_padding;
        int header_points;
        int label_points;
        // Space between the left edge of the number and the right edge of the letter; it grows
        // with the label font, from 10 at 16 points to 13 at 34.
        int gap;
        int line_width;
        // The highlight's outline follows the line width but is never thinner than 3 in these
        // cases: line widths 1 and 2 give 3, while 4 and 5 are taken as they are.
        int outline_width;
    } cases[] = {
        {"{}", 9, 18, 10, 21, 16, 10, 2, 3},
        {R"({"label_padding": 30})", 15, 30, 15, 21, 16, 10, 2, 3},
        {R"({"label_padding": 4})", 4, 4, 10, 21, 16, 10, 2, 3},
        {R"({"font_size": 12})", 9, 18, 10, 11, 10, 10, 2, 3},
        {R"({"font_size": 40})", 9, 18, 10, 39, 34, 13, 2, 3},
        {R"({"line_width": 1})", 9, 18, 10, 21, 16, 10, 1, 3},
        {R"({"line_width": 5})", 9, 18, 10, 21, 16, 10, 5, 5},
        {R"({"line_width": 2.9})", 9, 18, 10, 21, 16, 10, 2, 3},
        {R"({"line_width": "4"})", 9, 18, 10, 21, 16, 10, 4, 4},
        {R"({"line_width": 0})", 9, 18, 10, 21, 16, 10, 2, 3},
        {R"({"line_width": 1e9})", 9, 18, 10, 21, 16, 10, 2, 3},
        {R"({"line_width": "99999999999999999999"})", 9, 18, 10, 21, 16, 10, 2, 3},
        {R"({"font_size": 1e30})", 9, 18, 10, 21, 16, 10, 2, 3},
        {R"({"label_padding": -1e30})", 9, 18, 10, 21, 16, 10, 2, 3},
        {R"({"font_size": -3})", 9, 18, 10, 21, 16, 10, 2, 3},
        {R"({"label_padding": "wide"})", 9, 18, 10, 21, 16, 10, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // 700 x 1000 makes every cell exactly 100 x 100, so the expected corners carry no
        // fractions. A hovered cell is passed to get the rectangle whose outline width is checked;
        // it shifts the whole list by one, hence 177.
        const auto items = grid_drawing(700, 1000, style_with(c.settings), Cell{3, 4}, fixed_width);
        ASSERT_EQ(items.size(), 177u);
        const auto rectangle = std::get<RectangleItem>(items[0]);
        EXPECT_EQ(rectangle.outline_width, c.outline_width);
        const auto lines = items_of<LineItem>(items);
        EXPECT_EQ(lines[0].width, c.line_width);
        const auto texts = items_of<TextItem>(items);
        EXPECT_EQ(texts[0].y, c.column_label_y);
        EXPECT_EQ(texts[7].x, c.row_label_x);
        EXPECT_EQ(texts[0].font.points, c.header_points);
        // The first cell's pair follows the 17 headings. Its number is "1", 7 wide, which is the 7
        // subtracted from the letter's x below.
        const TextItem& a1_number = texts[17];
        const TextItem& a1_letter = texts[18];
        EXPECT_EQ(a1_number.font.points, c.label_points);
        EXPECT_DOUBLE_EQ(a1_number.x, 100.0 - c.cell_label_padding);
        EXPECT_DOUBLE_EQ(a1_number.y, 100.0 - c.cell_label_padding);
        EXPECT_DOUBLE_EQ(a1_letter.x, a1_number.x - 7 - c.gap);
    }
}

TEST(GridDrawing, HighlightComesFirstAndCoversTheHoveredCell) {
    const auto items = grid_drawing(1920, 1080, style_with(R"({"highlight_fill": "#102030"})"),
                                    Cell{6, 9}, fixed_width);
    ASSERT_EQ(items.size(), 177u);
    const auto& highlight = std::get<RectangleItem>(items[0]);
    // The rectangle keeps the fractional cell edge 1645.71, although the grid line there is drawn
    // at 1646.
    EXPECT_DOUBLE_EQ(highlight.x0, 6 * 1920.0 / 7);
    EXPECT_DOUBLE_EQ(highlight.y0, 972);
    EXPECT_DOUBLE_EQ(highlight.x1, 1920);
    EXPECT_DOUBLE_EQ(highlight.y1, 1080);
    // Only the fill was overridden, so the outline still has the default highlight colour.
    EXPECT_EQ(highlight.fill, (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(highlight.outline, (Rgb{0xFF, 0xD6, 0x0A}));
    EXPECT_EQ(highlight.stipple, "gray25");
    EXPECT_TRUE(std::holds_alternative<LineItem>(items[1]));
    // highlight_of returns a pointer into the list it is given, not a copy, so the result must not
    // outlive that list.
    EXPECT_EQ(highlight_of(items), &highlight);
    EXPECT_EQ(highlight_of(grid_drawing(1920, 1080, style_with("{}"), std::nullopt, fixed_width)),
              nullptr);
}

// The keypad over the hovered cell, at its thirds: D4 of a 1920 x 1080 canvas spans
// x 822.86..1097.14 and y 324..432, its ninths 91.43 x 36.
TEST(Keypad, LiesOverTheHoveredCellAndFillsOneNinth) {
    const auto items =
        grid_drawing(1920, 1080, style_with("{}"), Cell{3, 3}, fixed_width, /*hovered_ninth=*/6);
    ASSERT_EQ(items.size(), 178u);
    const auto& highlight = std::get<RectangleItem>(items[0]);
    EXPECT_DOUBLE_EQ(highlight.x0, 3 * 1920.0 / 7);  // the outline stays around the whole cell
    EXPECT_DOUBLE_EQ(highlight.y1, 432);
    const auto& keypad = std::get<KeypadItem>(items[1]);
    EXPECT_EQ(keypad_of(items), &keypad);
    // Ninth 6: the right third of the middle row.
    EXPECT_DOUBLE_EQ(keypad.fill_x0, 3 * 1920.0 / 7 + 2 * 1920.0 / 21);
    // The ninths are thirds of the exact cell, not of the rounded lines: the fill runs from 822.86
    // + 2 x 91.43 = 1005.71 to 1097.14.
    EXPECT_DOUBLE_EQ(keypad.fill_x1, 4 * 1920.0 / 7);
    EXPECT_DOUBLE_EQ(keypad.fill_y0, 360);
    EXPECT_DOUBLE_EQ(keypad.fill_y1, 396);
    // Inner lines at 914.29 and 1005.71, rounded, from the cell's top line to its bottom one,
    // and at 360 and 396 from its left line to its right one; half the grid's width.
    const Rgb line_color{0x00, 0xFF, 0x9C};
    // The two vertical lines come first, then the two horizontal ones; other tests rely on that
    // order. The last two values are the width, half of 2, and the contrast edge.
    EXPECT_EQ(keypad.lines[0], (LineItem{914, 324, 914, 432, line_color, 1, 1}));
    EXPECT_EQ(keypad.lines[1], (LineItem{1006, 324, 1006, 432, line_color, 1, 1}));
    EXPECT_EQ(keypad.lines[2], (LineItem{823, 360, 1097, 360, line_color, 1, 1}));
    EXPECT_EQ(keypad.lines[3], (LineItem{823, 396, 1097, 396, line_color, 1, 1}));
    // All nine numbers in reading order, in the cell labels' font and colour, which fit these
    // ninths; where each stands, keypad_test.cpp checks at every size and DPI.
    ASSERT_EQ(keypad.numbers.size(), 9u);
    for (int n = 1; n <= 9; ++n) {
        const TextItem& number = keypad.numbers[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(number.text, std::to_string(n));
        EXPECT_EQ(number.anchor, Anchor::top_left);
        EXPECT_EQ(number.color, line_color);
        EXPECT_EQ(number.font, (FontSpec{"Segoe UI", 16}));
    }
    // The keypad goes between the highlight and the first grid line, so the fixed items start at
    // index 2 here and at index 1 without a keypad.
    EXPECT_TRUE(std::holds_alternative<LineItem>(items[2]));
    // With the keypad off, the drawing is the one without a keypad.
    const auto plain = grid_drawing(1920, 1080, style_with("{}"), Cell{3, 3}, fixed_width);
    EXPECT_EQ(plain.size(), 177u);
    EXPECT_EQ(keypad_of(plain), nullptr);
    // The lists hold 177 and 178 items and still count as equal, because neither the highlight nor
    // the keypad is compared.
    EXPECT_TRUE(same_fixed_items(plain, items));
    EXPECT_EQ(keypad_of(grid_drawing(1920, 1080, style_with("{}"), std::nullopt, fixed_width, 5)),
              nullptr);  // nothing hovered, no keypad
}

TEST(Keypad, LinesRoundAsTheGridsAndTakeHalfItsWidth) {
    const struct {
        const char* settings;
        int height;
        Cell cell;
        double ys[2];  // the horizontal inner lines
        // Half the line width, rounded down but at least 1: 1 gives 1, 5 gives 2 and 9 gives 4.
        int width;
    } cases[] = {
        // 1005 / 30 = 33.5 and 7 x 33.5 = 234.5 round to the even neighbour; 67 and 268 exact.
        {"{}", 1005, {0, 0}, {34, 67}, 1},
        {"{}", 1005, {0, 2}, {234, 268}, 1},
        {R"({"line_width": 1})", 1080, {6, 9}, {1008, 1044}, 1},
        {R"({"line_width": 5})", 1080, {6, 9}, {1008, 1044}, 2},
        {R"({"line_width": 9})", 1080, {0, 0}, {36, 72}, 4},
    };
    for (const auto& c : cases) {
        const auto items =
            grid_drawing(1920, c.height, style_with(c.settings), c.cell, fixed_width, 1);
        // Dereferencing is fine only because both a cell and a ninth are passed; keypad_of gives
        // null if either is absent.
        const KeypadItem& keypad = *keypad_of(items);
        EXPECT_EQ(keypad.lines[2].y0, c.ys[0]) << c.settings << " " << c.height;
        EXPECT_EQ(keypad.lines[3].y0, c.ys[1]) << c.settings << " " << c.height;
        for (const LineItem& line : keypad.lines) EXPECT_EQ(line.width, c.width) << c.settings;
        // The vertical ones run between the horizontal grid lines around the cell.
        const auto grid_ys = horizontal_line_ys(items);
        // The ends must match the rounded grid lines, not the exact cell edges. In row index 2 at
        // height 1005 the exact bottom is 301.5, and the line has to end at 302, where the grid
        // line is.
        EXPECT_EQ(keypad.lines[0].y0, grid_ys[static_cast<std::size_t>(c.cell.row_index)]);
        EXPECT_EQ(keypad.lines[0].y1, grid_ys[static_cast<std::size_t>(c.cell.row_index) + 1]);
    }
}

// What decides whether the lines and labels must be drawn again: the highlight does not count.
TEST(GridDrawing, FixedItemsCompareWithoutTheHighlight) {
    const auto drawing = [](const char* settings, std::optional<Cell> cell, int height = 1080) {
        return grid_drawing(1920, height, style_with(settings), cell, fixed_width);
    };
    const auto plain = drawing("{}", std::nullopt);
    EXPECT_TRUE(same_fixed_items(plain, drawing("{}", Cell{3, 4})));
    EXPECT_TRUE(same_fixed_items(drawing("{}", Cell{0, 0}), drawing("{}", Cell{6, 9})));
    // Whatever changes the look or position of lines and labels must count as a difference:
    // colour, canvas height and the contrast edge each do so on their own.
    EXPECT_FALSE(same_fixed_items(plain, drawing(R"({"line_color": "#123456"})", std::nullopt)));
    EXPECT_FALSE(same_fixed_items(plain, drawing("{}", Cell{3, 4}, 1085)));
    EXPECT_FALSE(same_fixed_items(plain, drawing(R"({"contrast_edge": false})", std::nullopt)));
    EXPECT_TRUE(same_fixed_items(
        plain, grid_drawing(1920, 1080, style_with("{}"), Cell{3, 4}, fixed_width, 9)));
    // Tried in both directions, so a comparison that walks just one list and ignores leftovers in
    // the other would fail.
    auto one_label_less = plain;
    one_label_less.pop_back();
    EXPECT_FALSE(same_fixed_items(plain, one_label_less));
    EXPECT_FALSE(same_fixed_items(one_label_less, plain));
    EXPECT_TRUE(same_fixed_items({}, {}));
}

// The contrast edge is 1 pixel at 96 DPI and grows with the DPI, on every line, text and the
// outline alike, the keypad's too; `contrast_edge` false takes it away.
TEST(GridDrawing, EveryElementCarriesTheEdgeForTheMonitorsDpi) {
    const struct {
        const char* settings;
        unsigned dpi;
        int edge;
    } cases[] = {
        {"{}", 96, 1},
        {"{}", 120, 1},
        {"{}", 144, 2},
        {"{}", 192, 2},
        {"{}", 240, 3},
        {"{}", 288, 3},
        {R"({"contrast_edge": true})", 96, 1},
        {R"({"contrast_edge": "no"})", 144, 2},
        {R"({"contrast_edge": false})", 96, 0},
        {R"({"contrast_edge": 0})", 288, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " at " + std::to_string(c.dpi));
        // The DPI reaches the drawing through the style alone; fixed_width keeps reporting 96, so
        // text sizes do not vary between the cases.
        const GridStyle style =
            grid_style_from_settings(merge_over_defaults(*json::parse(c.settings)), c.dpi);
        const auto items = grid_drawing(1920, 1080, style, Cell{3, 3}, fixed_width, 5);
        EXPECT_EQ(highlight_of(items)->outline_edge, c.edge);
        // The keypad's own lines and numbers need separate loops, because items_of does not look
        // inside the keypad.
        for (const LineItem& line : keypad_of(items)->lines) EXPECT_EQ(line.edge, c.edge);
        for (const TextItem& text : keypad_of(items)->numbers) EXPECT_EQ(text.edge, c.edge);
        for (const LineItem& line : items_of<LineItem>(items)) EXPECT_EQ(line.edge, c.edge);
        for (const TextItem& text : items_of<TextItem>(items)) EXPECT_EQ(text.edge, c.edge);
        // Nothing else changes with it: without their edges, the items are those drawn without.
        auto edgeless = items;
        for (DrawItem& item : edgeless) {
            // The lambda takes each element by reference and clears its edge in place. The
            // branches must be if constexpr, since the edge has a different name in RectangleItem
            // and is nested in KeypadItem; a plain if would not compile for every type.
            std::visit(
                [](auto& element) {
                    using Item = std::decay_t<decltype(element)>;
                    if constexpr (std::is_same_v<Item, RectangleItem>) element.outline_edge = 0;
                    if constexpr (std::is_same_v<Item, LineItem> || std::is_same_v<Item, TextItem>)
                        element.edge = 0;
                    if constexpr (std::is_same_v<Item, KeypadItem>) {
                        for (LineItem& line : element.lines) line.edge = 0;
                        for (TextItem& text : element.numbers) text.edge = 0;
                    }
                },
                item);
        }
        // Built at the same DPI as the case, so the contrast edge is the only setting that differs
        // between the two drawings.
        const GridStyle without = grid_style_from_settings(
            merge_over_defaults(*json::parse(R"({"contrast_edge": false})")), c.dpi);
        EXPECT_TRUE(edgeless == grid_drawing(1920, 1080, without, Cell{3, 3}, fixed_width, 5));
    }
}

// One dimension below 2 is enough for an empty list, even with a cell hovered: 500 x 1 draws
// nothing.
TEST(GridDrawing, NothingBeforeTheCanvasIsLaidOut) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{0, 500}, std::pair{500, 1}, std::pair{-5, 9}}) {
        EXPECT_TRUE(grid_drawing(w, h, style_with("{}"), Cell{0, 0}, fixed_width).empty());
    }
    // 2 x 2 is the smallest canvas that is drawn. Many lines then share a pixel, yet none are
    // merged or dropped, so the count stays at 176.
    EXPECT_EQ(grid_drawing(2, 2, style_with("{}"), std::nullopt, fixed_width).size(), 176u);
}

TEST(GridDrawing, UnusableColoursFallBackToDefaults) {
    const GridStyle style = style_with(R"({"line_color": "#zzzzzz", "highlight_color": 3})");
    EXPECT_EQ(style.line_color, (Rgb{0x00, 0xFF, 0x9C}));
    // The header colour is derived from the line colour after the fallback, so it is the inverse
    // of the default and not of the unusable text.
    EXPECT_EQ(style.header_color, (Rgb{0xFF, 0x00, 0x63}));
    EXPECT_EQ(style.highlight_color, (Rgb{0xFF, 0xD6, 0x0A}));
    EXPECT_EQ(style_with(R"({"line_color": "#ff8000"})").header_color, (Rgb{0x00, 0x7F, 0xFF}));
}

// The key is 01 02 03, and a colour that hits it gets one more in blue, 01 02 04. The header is
// the inverse of the line colour as set, before that step: line #010203 gives header FE FD FC, not
// FB. The header is then tested against the key itself, as #fefdfc shows, whose inverse is the
// key. Neighbours such as 01 02 02 are left alone.
TEST(GridDrawing, AColourEqualToTheTransparentKeyIsDrawnOneStepOff) {
    const struct {
        const char* settings;
        // The highlight fill follows the highlight colour unless it is set, so the first two cases
        // expect the same value twice.
        Rgb line, header, highlight, fill;
    } cases[] = {
        {R"({"line_color": "#010203"})",
         {1, 2, 4},
         {0xFE, 0xFD, 0xFC},
         {0xFF, 0xD6, 0x0A},
         {0xFF, 0xD6, 0x0A}},
        {R"({"line_color": "#fefdfc"})",
         {0xFE, 0xFD, 0xFC},
         {1, 2, 4},
         {0xFF, 0xD6, 0x0A},
         {0xFF, 0xD6, 0x0A}},
        {R"({"highlight_color": "#010203", "highlight_fill": "#010203"})",
         {0x00, 0xFF, 0x9C},
         {0xFF, 0x00, 0x63},
         {1, 2, 4},
         {1, 2, 4}},
        {R"({"line_color": "#010204", "highlight_fill": "#010202"})",
         {1, 2, 4},
         {0xFE, 0xFD, 0xFB},
         {0xFF, 0xD6, 0x0A},
         {1, 2, 2}},
    };
    for (const auto& c : cases) {
        const Value stored = *json::parse(c.settings);
        const Value config = merge_over_defaults(stored);
        const GridStyle style = grid_style_from_settings(config);
        EXPECT_EQ(style.line_color, c.line) << c.settings;
        EXPECT_EQ(style.header_color, c.header) << c.settings;
        EXPECT_EQ(style.highlight_color, c.highlight) << c.settings;
        EXPECT_EQ(style.highlight_fill, c.fill) << c.settings;
        // The settings keep what the user chose.
        for (const json::Member& member : stored.members()) {
            // The step off the key happens only in the style; the merged settings still hold the
            // stored value, so saving them would not alter the colour.
            EXPECT_EQ(*config.find(member.key), member.value) << c.settings;
        }
    }
}

TEST(Stipple, PatternsCoverTheirShareOfPixels) {
    const struct {
        const char* name;
        // Painted pixels in a 4 x 4 tile: gray12 paints 2 of 16, which is 12.5 percent. An unknown
        // name is expected to paint as many as gray25.
        int painted_of_16;
    } cases[] = {{"gray12", 2},  {"gray25", 4}, {"gray50", 8},
                 {"gray75", 12}, {"", 16},      {"bogus", 4}};
    for (const auto& c : cases) {
        int painted = 0;
        for (std::uint8_t row : stipple_mask(c.name)) {
            // Each row of the mask keeps its four pixels in the low four bits, one bit per pixel.
            for (int x = 0; x < 4; ++x) painted += (row >> x) & 1;
        }
        EXPECT_EQ(painted, c.painted_of_16) << c.name;
    }
    // The count alone could match with a different arrangement, so the fallback is also compared
    // row by row.
    EXPECT_EQ(stipple_mask("bogus"), stipple_mask("gray25"));
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(round_half_even(108.5), 108);
    EXPECT_EQ(round_half_even(325.5), 326);
    EXPECT_EQ(round_half_even(274.2857), 274);
    EXPECT_EQ(round_half_even(548.5714), 549);
    EXPECT_EQ(round_half_even(0.5), 0);
    EXPECT_EQ(round_half_even(1.5), 2);
}

}  // namespace
}  // namespace tavrix::grid
