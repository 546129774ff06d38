#include "overlay/core/keypad.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "overlay/core/grid_composition.hpp"

namespace tavrix::grid {

namespace {

// Whole pixels [from, to) along one side of the canvas.
struct Run {
    int from = 0;
    int to = 0;

    bool meets(const Run& other) const { return from < other.to && other.from < to; }
    Run widened(int by) const { return Run{from - by, to + by}; }
};

Run columns_of(const Box& box) { return Run{box.left, box.left + box.width}; }
Run rows_of(const Box& box) { return Run{box.top, box.top + box.height}; }

// A text's measured size in whole pixels, rounded up.
struct Extent {
    int width = 0;
    int height = 0;
};

Extent extent_of(const TextMeasure& measure, const FontSpec& font, std::string_view text) {
    const TextExtent size = measure.size(font, text);
    return Extent{static_cast<int>(std::ceil(size.width)),
                  static_cast<int>(std::ceil(size.height))};
}

// The box a text covers as the painter places it.
Box text_box(const TextItem& text, const TextMeasure& measure) {
    const Extent size = extent_of(measure, text.font, text.text);
    const TextCorner corner = text_top_left(text, size.width, size.height);
    return Box{corner.left, corner.top, size.width, size.height};
}

// The free pixels of a cell's three ninths along one side: the cell's free pixels from `start`
// to `end` (inside what bounds it at its edges), parted by the two inner lines.
std::array<Run, 3> free_runs(int start, int end, Run first_inner, Run second_inner) {
    return {Run{start, first_inner.from}, Run{first_inner.to, second_inner.from},
            Run{second_inner.to, end}};
}

// Where each keypad number goes, and whether it fits there at a size: in the top-left corner of
// its ninth's free pixels, `room` in from them, ending `room` short of their far sides; clear of
// `label` (the cell's label, widened by the room) as well.
class NumberFit {
public:
    NumberFit(const std::array<Run, 3>& columns, const std::array<Run, 3>& rows, Box label,
              int room, const FontSpec& font, const TextMeasure& measure)
        : columns_(columns),
          rows_(rows),
          label_(label),
          room_(room),
          font_(font),
          measure_(measure) {}

    static std::string digit(int n) { return std::string(1, static_cast<char>('0' + n)); }

    Extent size(int points, int n) const {
        return extent_of(measure_, FontSpec{font_.family, points}, digit(n));
    }
    // The corner of number `n`'s box.
    Point corner(int n) const {
        return Point{columns_[column(n)].from + room_, rows_[row(n)].from + room_};
    }
    bool inside_ninth(int points, int n) const {
        const Extent extent = size(points, n);
        const Point at = corner(n);
        return at.x + extent.width + room_ <= columns_[column(n)].to &&
               at.y + extent.height + room_ <= rows_[row(n)].to;
    }
    bool fits(int points, int n) const {
        if (!inside_ninth(points, n)) return false;
        const Extent extent = size(points, n);
        const Point at = corner(n);
        return !(Run{at.x, at.x + extent.width}.meets(columns_of(label_)) &&
                 Run{at.y, at.y + extent.height}.meets(rows_of(label_)));
    }

private:
    static std::size_t column(int n) { return static_cast<std::size_t>((n - 1) % 3); }
    static std::size_t row(int n) { return static_cast<std::size_t>((n - 1) / 3); }

    std::array<Run, 3> columns_;
    std::array<Run, 3> rows_;
    Box label_;
    int room_;
    const FontSpec& font_;
    const TextMeasure& measure_;
};

// The largest of `low` to `high` for which `holds` is true, given that it holds for `low` and,
// if for any, for every size below that one.
template <typename Holds>
int largest_where(int low, int high, Holds holds) {
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (holds(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// What is drawn of a line's pixels [from, to) along its length: where it `crosses` `cut`, the
// part before it, if any; a stub beyond it would read as part of what it cuts.
std::optional<Run> before(Run line, Run cut, bool crosses) {
    if (!crosses || !line.meets(cut)) return line;
    if (line.from < cut.from) return Run{line.from, cut.from};
    return std::nullopt;
}

// The pixels kept free between a keypad number and whatever it stays clear of, and between the
// inner lines and the cell's label: room for the contrast edge around each of the two, and as
// much again between them. The same with the edge turned off, so that the keypad stays as it is.
int keypad_room(int dpi) { return 3 * contrast_edge_width(static_cast<unsigned>(dpi)); }

}  // namespace

KeypadItem cell_keypad(const KeypadCell& where, int ninth, const GridStyle& style,
                       const FontSpec& font, const TextMeasure& measure) {
    const int column = where.cell.column_index;
    const int row = where.cell.row_index;
    const auto x = [&](int k) { return cell_third(column, k, where.cell_width); };
    const auto y = [&](int k) { return cell_third(row, k, where.cell_height); };
    const int filled_column = (ninth - 1) % 3;
    const int filled_row = (ninth - 1) / 3;
    KeypadItem item{
        x(filled_column), y(filled_row), x(filled_column + 1), y(filled_row + 1), {}, {}};
    const int room = keypad_room(measure.dpi);

    // The label as drawn, and around it the room that keeps the keypad off it.
    const Box number_box = text_box(*where.label_number, measure);
    const Box letter_box = text_box(*where.label_letter, measure);
    const Run label_columns =
        Run{std::min(letter_box.left, number_box.left),
            std::max(letter_box.left + letter_box.width, number_box.left + number_box.width)}
            .widened(room);
    const Run label_rows =
        Run{std::min(letter_box.top, number_box.top),
            std::max(letter_box.top + letter_box.height, number_box.top + number_box.height)}
            .widened(room);
    const Box label{label_columns.from, label_rows.from, label_columns.to - label_columns.from,
                    label_rows.to - label_rows.from};

    // The inner lines run between the grid's own lines, which are rounded as they are, and stop
    // short of the label.
    const double top = round_half_even(y(0));
    const double bottom = round_half_even(y(3));
    const double left = round_half_even(x(0));
    const double right = round_half_even(x(3));
    const int width = std::max(1, style.line_width / 2);
    // Inner line `k` (1 or 2) along the cell, `vertical` or not: drawn up to the label if it
    // would cross it; its pixels across are returned.
    const auto inner_line = [&](bool vertical, int k) {
        const double at = round_half_even(vertical ? x(k) : y(k));
        const LineItem whole =
            vertical ? LineItem{at, top, at, bottom, style.line_color, width, style.edge_width}
                     : LineItem{left, at, right, at, style.line_color, width, style.edge_width};
        const Box pixels = line_box(whole);
        const Run across = vertical ? columns_of(pixels) : rows_of(pixels);
        const Run along = vertical ? rows_of(pixels) : columns_of(pixels);
        const Run label_across = vertical ? label_columns : label_rows;
        const Run label_along = vertical ? label_rows : label_columns;
        if (const std::optional<Run> part =
                before(along, label_along, across.meets(label_across))) {
            LineItem drawn = whole;
            (vertical ? drawn.y0 : drawn.x0) = part->from;
            (vertical ? drawn.y1 : drawn.x1) = part->to;
            item.lines.push_back(drawn);
        }
        return across;
    };
    const std::array<Run, 2> inner_columns{inner_line(true, 1), inner_line(true, 2)};
    const std::array<Run, 2> inner_rows{inner_line(false, 1), inner_line(false, 2)};

    // What bounds the ninths at the cell's edges: the grid's lines there and the outline, both
    // drawn over the keypad, whichever reaches further in.
    // The highlight's bounds take in the outline's contrast edge: its inner side lies the edge
    // and the outline's width in from them.
    const Box outline = highlight_bounds(*where.highlight);
    const int outline_reach = where.highlight->outline_edge + where.highlight->outline_width;
    const Box left_line = line_box(LineItem{left, top, left, bottom, {}, style.line_width, 0});
    const Box right_line = line_box(LineItem{right, top, right, bottom, {}, style.line_width, 0});
    const Box top_line = line_box(LineItem{left, top, right, top, {}, style.line_width, 0});
    const Box bottom_line =
        line_box(LineItem{left, bottom, right, bottom, {}, style.line_width, 0});
    const Run outline_columns = columns_of(outline);
    const Run outline_rows = rows_of(outline);
    const std::array<Run, 3> columns =
        free_runs(std::max(columns_of(left_line).to, outline_columns.from + outline_reach),
                  std::min(columns_of(right_line).from, outline_columns.to - outline_reach),
                  inner_columns[0], inner_columns[1]);
    const std::array<Run, 3> rows =
        free_runs(std::max(rows_of(top_line).to, outline_rows.from + outline_reach),
                  std::min(rows_of(bottom_line).from, outline_rows.to - outline_reach),
                  inner_rows[0], inner_rows[1]);

    // The numbers' size: the label font's where it fits every ninth, otherwise the largest
    // smaller one that does, if a legible one does. A number that this size would put into the
    // label is drawn as large as it fits beside it, or left out.
    const NumberFit fit(columns, rows, label, room, font, measure);
    const auto legible = [&](int p) { return fit.size(p, 8).height >= kSmallestNumberHeight; };
    if (font.points < 1 || !legible(font.points)) return item;
    std::optional<int> smallest_legible;
    const auto smallest = [&] {
        if (!smallest_legible) {
            // One more than the largest size that is not legible.
            smallest_legible =
                legible(1) ? 1
                           : largest_where(1, font.points, [&](int p) { return !legible(p); }) + 1;
        }
        return *smallest_legible;
    };
    const auto fits_every_ninth = [&](int p) {
        for (int n = 1; n <= 9; ++n) {
            if (!fit.inside_ninth(p, n)) return false;
        }
        return true;
    };
    int points = font.points;
    if (!fits_every_ninth(points)) {
        if (!fits_every_ninth(smallest())) return item;
        points = largest_where(smallest(), points, fits_every_ninth);
    }
    for (int n = 1; n <= 9; ++n) {
        int number_points = points;
        if (!fit.fits(points, n)) {
            if (!fit.fits(smallest(), n)) continue;
            number_points =
                largest_where(smallest(), points, [&](int p) { return fit.fits(p, n); });
        }
        const Point at = fit.corner(n);
        item.numbers.push_back(TextItem{static_cast<double>(at.x), static_cast<double>(at.y),
                                        Anchor::top_left, NumberFit::digit(n), style.line_color,
                                        FontSpec{font.family, number_points}, style.edge_width});
    }
    return item;
}

}  // namespace tavrix::grid
