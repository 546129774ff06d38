/*
 * Turns settings, canvas size and the hovered cell into an ordered list of drawing items, and
 * answers questions about such lists. grid_style_from_settings first gathers converted settings
 * into a GridStyle, which grid_drawing then reads together with a text measurer. The order of the
 * list is the painting order, so the highlight and its keypad are pushed before the lines and
 * texts that must lie over them. The lookups and same_fixed_items depend on the item kinds alone
 * to tell the moving part from the fixed one. No function here keeps state between calls.
 */
#include "overlay/core/grid_drawing.hpp"

#include <algorithm>
#include <cmath>

#include "overlay/core/keypad.hpp"
#include "shell/core/program_colors.hpp"
#include "shell/core/settings.hpp"

namespace tavrix::grid {

namespace {

// Beyond these the grid cannot be drawn sensibly; such a stored value counts as unusable.
constexpr long long kMaxLineWidth = 200;
// The limits fit easily in an int, which the narrowing casts in grid_style_from_settings rely on.
constexpr long long kMaxFontSize = 400;
constexpr long long kMaxLabelPadding = 2000;

// The parse result is dereferenced unchecked, so setting_color has to return text that
// parse_hex_color accepts.
Rgb color_setting(const json::Value& config, std::string_view key) {
    return *parse_hex_color(setting_color(config, key));
}

// The transparent key itself would be cut out with the background: such a colour is drawn
// one step off it, a difference no eye sees.
Rgb visible_over_the_key(Rgb color) {
    return color == TRANSPARENT_KEY ? Rgb{TRANSPARENT_KEY.red, TRANSPARENT_KEY.green,
                                          static_cast<std::uint8_t>(TRANSPARENT_KEY.blue + 1)}
                                    : color;
}

}  // namespace

// The floor of 1 keeps a scaled edge from vanishing, as a width of 0 means that the edge is turned
// off.
int contrast_edge_width(unsigned dpi) { return std::max(1, scale_to_dpi(1, dpi)); }

GridStyle grid_style_from_settings(const json::Value& config, unsigned dpi) {
    GridStyle style;
    const Rgb line_color = color_setting(config, "line_color");
    style.line_color = visible_over_the_key(line_color);
    // Inverted from the colour as stored, not from the one already moved off the key. The inverse
    // needs its own check, since a line colour unlike the key can still have the key as its
    // inverse.
    style.header_color = visible_over_the_key(inverted(line_color));
    style.highlight_color = visible_over_the_key(color_setting(config, "highlight_color"));
    style.highlight_fill = visible_over_the_key(color_setting(config, "highlight_fill"));
    style.highlight_stipple = setting_string(config, "highlight_opacity_stipple");
    style.line_width =
        static_cast<int>(setting_whole_number(config, "line_width", 1, kMaxLineWidth));
    style.font_family = setting_string(config, "font_family");
    style.font_size = static_cast<int>(setting_whole_number(config, "font_size", 1, kMaxFontSize));
    style.label_padding =
        static_cast<int>(setting_whole_number(config, "label_padding", 0, kMaxLabelPadding));
    // The DPI affects the edge alone; line width, font size and padding are taken from the
    // settings unscaled.
    style.edge_width = contrast_edge_on(config) ? contrast_edge_width(dpi) : 0;
    return style;
}

// Works for negative values too: -2.5 has floor -3 and fraction 0.5, fmod gives -1, so -3 counts
// as odd and the result is -2.
double round_half_even(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) return lower + 1.0;
    if (fraction < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// A hovered ninth without a hovered cell has no effect. The hovered cell's indices must lie inside
// the grid, because they index the label arrays unchecked.
std::vector<DrawItem> grid_drawing(int width, int height, const GridStyle& style,
                                   std::optional<Cell> hovered_cell, const TextMeasure& measure,
                                   std::optional<int> hovered_ninth) {
    std::vector<DrawItem> items;
    if (!laid_out(width, height)) return items;

    const double cell_width = static_cast<double>(width) / kColumnCount;
    const double cell_height = static_cast<double>(height) / kRowCount;
    const FontSpec header_font{style.font_family, style.font_size - 1};
    // Labels are 6 points below the headers' setting but at least 10: a setting of 20 gives 14,
    // one of 12 gives 10.
    const FontSpec cell_label_font{std::string(kCellLabelFontFamily),
                                   std::max(10, style.font_size - 6)};
    const int padding = style.label_padding;
    const int cell_label_padding = std::max(10, padding / 2);
    const int column_label_y = std::max(4, padding / 2);
    const int kerning_gap = std::max(10, style.font_size / 3);

    // Room for the fullest drawing: 2 + 8 + 11 + 7 + 10 + 140 = 178 items, so the list is never
    // moved while it grows.
    items.reserve(2 + (kColumnCount + 1) + (kRowCount + 1) + kColumnCount + kRowCount +
                  2 * kColumnCount * kRowCount);

    // Every column has the same row numbers: each is measured once.
    std::array<std::string, kRowCount> numbers;
    std::array<double, kRowCount> number_widths{};
    for (std::size_t j = 0; j < ROWS.size(); ++j) {
        numbers[j] = std::to_string(ROWS[j]);
        number_widths[j] = measure.size(cell_label_font, numbers[j]).width;
    }
    // Cell (i, j)'s label: its number, and left of it its letter.
    const auto cell_label = [&](std::size_t i, std::size_t j) {
        // Both texts are anchored by their bottom right corner, so the letter's place follows from
        // the measured width of its row's number: a wider number pushes it further left.
        const double cell_right = static_cast<double>(i + 1) * cell_width - cell_label_padding;
        const double cell_bottom = static_cast<double>(j + 1) * cell_height - cell_label_padding;
        return std::array<TextItem, 2>{
            TextItem{cell_right, cell_bottom, Anchor::bottom_right, numbers[j], style.line_color,
                     cell_label_font, style.edge_width},
            TextItem{cell_right - number_widths[j] - kerning_gap, cell_bottom, Anchor::bottom_right,
                     std::string(COLUMNS[i]), style.line_color, cell_label_font, style.edge_width}};
    };

    if (hovered_cell) {
        const double x0 = hovered_cell->column_index * cell_width;
        const double y0 = hovered_cell->row_index * cell_height;
        // The corners stay fractional here, unlike the grid lines, which are rounded below. The
        // outline is at least 3 pixels wide even where the lines are thinner.
        const RectangleItem highlight{x0,
                                      y0,
                                      x0 + cell_width,
                                      y0 + cell_height,
                                      style.highlight_fill,
                                      style.highlight_stipple,
                                      style.highlight_color,
                                      std::max(style.line_width, 3),
                                      style.edge_width};
        items.push_back(highlight);
        if (hovered_ninth) {
            const auto label = cell_label(static_cast<std::size_t>(hovered_cell->column_index),
                                          static_cast<std::size_t>(hovered_cell->row_index));
            // Holds pointers to the local highlight and label, which outlive the cell_keypad call;
            // the list has its own copy of the highlight.
            const KeypadCell where{*hovered_cell, cell_width, cell_height,
                                   &highlight,    &label[0],  &label[1]};
            items.push_back(cell_keypad(where, *hovered_ninth, style, cell_label_font, measure));
        }
    }
    // One line more than there are columns, to close the last one. Each position is rounded from
    // the exact product, so errors don't add up: at width 1000 the last line is at 1000, where
    // seven rounded cells of 143 would reach 1001.
    for (int i = 0; i <= kColumnCount; ++i) {
        const double x = round_half_even(i * cell_width);
        items.push_back(LineItem{x, 0.0, x, static_cast<double>(height), style.line_color,
                                 style.line_width, style.edge_width});
    }
    for (int j = 0; j <= kRowCount; ++j) {
        const double y = round_half_even(j * cell_height);
        items.push_back(LineItem{0.0, y, static_cast<double>(width), y, style.line_color,
                                 style.line_width, style.edge_width});
    }
    for (std::size_t i = 0; i < COLUMNS.size(); ++i) {
        items.push_back(TextItem{(static_cast<double>(i) + 0.5) * cell_width,
                                 static_cast<double>(column_label_y), Anchor::top_middle,
                                 std::string(COLUMNS[i]), style.header_color, header_font,
                                 style.edge_width});
    }
    for (std::size_t j = 0; j < ROWS.size(); ++j) {
        items.push_back(TextItem{static_cast<double>(padding),
                                 (static_cast<double>(j) + 0.5) * cell_height, Anchor::middle_left,
                                 std::to_string(ROWS[j]), style.header_color, header_font,
                                 style.edge_width});
    }
    for (std::size_t i = 0; i < COLUMNS.size(); ++i) {
        for (std::size_t j = 0; j < ROWS.size(); ++j) {
            // Each call builds a fresh pair of texts, so their strings can be moved out.
            for (TextItem& text : cell_label(i, j)) items.push_back(std::move(text));
        }
    }
    return items;
}

namespace {

// The first item of kind `Item`; the highlight and its keypad come first.
template <typename Item>
const Item* first_of(const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
        if (const auto* found = std::get_if<Item>(&item)) return found;
    }
    return nullptr;
}

}  // namespace

// The pointer leads into `items` and holds only as long as that list is neither changed nor
// destroyed.
const RectangleItem* highlight_of(const std::vector<DrawItem>& items) {
    return first_of<RectangleItem>(items);
}

const KeypadItem* keypad_of(const std::vector<DrawItem>& items) {
    return first_of<KeypadItem>(items);
}

// Walks both lists in step, skipping highlights and keypads in each separately, so a drawing with
// a highlight can match one without although their lengths differ.
bool same_fixed_items(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
    const auto is_highlight = [](const DrawItem& item) {
        return std::holds_alternative<RectangleItem>(item) ||
               std::holds_alternative<KeypadItem>(item);
    };
    auto i = a.begin();
    auto j = b.begin();
    while (true) {
        while (i != a.end() && is_highlight(*i)) ++i;
        while (j != b.end() && is_highlight(*j)) ++j;
        // With either list used up, they match only if the other has nothing fixed left either.
        if (i == a.end() || j == b.end()) return i == a.end() && j == b.end();
        if (!(*i == *j)) return false;
        ++i;
        ++j;
    }
}

StippleMask stipple_mask(std::string_view pattern_name) {
    if (pattern_name.empty()) return {0xF, 0xF, 0xF, 0xF};
    if (pattern_name == "gray12") return {0x1, 0x0, 0x4, 0x0};
    if (pattern_name == "gray50") return {0x5, 0xA, 0x5, 0xA};
    if (pattern_name == "gray75") return {0xE, 0xB, 0xE, 0xB};
    // Bits 0 and 2 take turns by row, giving 4 of 16 pixels; unknown names end up here as well.
    return {0x1, 0x4, 0x1, 0x4};  // gray25
}

}  // namespace tavrix::grid
