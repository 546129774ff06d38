/*
 * Composes the overlay's picture as 32-bit pixels in memory, from flat runs of colour instead of
 * drawing calls. add_rows turns drawn rows of fixed lines and labels into a FixedLayer of runs,
 * fixed_edges lists the contrast edge of each element colour, and edge_layer derives a second
 * layer of those edges from the first. compose then builds an area from the background up: the
 * highlight's fill, all edges, the keypad and outline, and the fixed layer on top. When the
 * highlight or its hovered ninth changes, repaint_areas names the boxes to compose again.
 * Coordinates are canvas pixels throughout, also for a view that holds only some of the canvas's
 * rows, and the functions share no state beyond their arguments.
 */
#include "overlay/core/grid_composition.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tavrix::grid {

namespace {

// A box given by its edges, clipped to `clip`; nothing is left when it does not overlap.
struct Edges {
    // x1 and y1 lie one past the last pixel, so x1 - x0 is the width and boxes that meet at an
    // edge share no pixel.
    int x0, y0, x1, y1;

    // Boxes that do not overlap give crossed edges, not zeros: 0..4 clipped to 6..9 becomes 6..4.
    // Test empty() before handing such a range to std::fill, which needs its start at or before
    // its end.
    Edges clipped(const Edges& clip) const {
        return Edges{std::max(x0, clip.x0), std::max(y0, clip.y0), std::min(x1, clip.x1),
                     std::min(y1, clip.y1)};
    }
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    Edges grown(int by) const { return Edges{x0 - by, y0 - by, x1 + by, y1 + by}; }
};

Edges edges_of(const Box& box) {
    return Edges{box.left, box.top, box.left + box.width, box.top + box.height};
}

// The canvas area whose pixels `view` holds.
Edges rows_of(const PixelView& view) {
    // The view's rows are addressed by canvas y, so clipping to these edges keeps row(y) within
    // the rows it holds.
    return Edges{0, view.top, view.width, view.top + view.height};
}

// Which rows of each eight are painted when the form is `rows`: the tile's share of pixels (in
// sixteenths) spread evenly over the eight.
std::uint8_t row_pattern(const StippleMask& mask) {
    int painted = 0;
    for (std::uint8_t row : mask) painted += std::popcount(row);
    // The tile has sixteen pixels, so half the painted count is the number of rows to paint out of
    // eight; an odd count rounds down.
    const int eighths = painted / 2;
    std::uint8_t pattern = 0;
    for (int y = 0; y < 8; ++y) {
        // Picks exactly `eighths` rows, spaced as evenly as whole rows allow. With 4, y * 4 % 8 is
        // below 4 for rows 0, 2, 4 and 6; with 3, rows 0, 3 and 6 are picked; 0 picks none and 8
        // picks all.
        if ((y * eighths) % 8 < eighths) pattern = static_cast<std::uint8_t>(pattern | (1 << y));
    }
    return pattern;
}

// Fills `box`, clipped to `area`, in `target`: `painted(x, y)` says which pixels take `value`.
template <typename Painted>
void fill(PixelView target, const Edges& area, const Edges& box, std::uint32_t value,
          Painted painted) {
    const Edges part = box.clipped(area);
    if (part.empty()) return;
    for (int y = part.y0; y < part.y1; ++y) {
        std::uint32_t* row = target.row(y);
        for (int x = part.x0; x < part.x1; ++x) {
            if (painted(x, y)) row[x] = value;
        }
    }
}

// Sets every `period`-th pixel of the row from the first x >= x0 with x % period == phase.
void fill_every(std::uint32_t* row, int x0, int x1, int period, int phase, std::uint32_t value) {
    // The inner difference can be negative, so a period is added before the second modulo. For x0
    // = 6, period 4 and phase 1 the step is (1 - 2 + 4) % 4 = 3, giving x = 9. This relies on x0
    // not being negative, which clipping to the canvas ensures.
    int x = x0 + ((phase - x0 % period) + period) % period;
    for (; x < x1; x += period) row[x] = value;
}

// The highlight's rectangle in whole pixels.
Edges rectangle_of(const RectangleItem& highlight) {
    return Edges{to_pixel(highlight.x0), to_pixel(highlight.y0), to_pixel(highlight.x1),
                 to_pixel(highlight.y1)};
}

// The outline's four sides: top, bottom, left, right, each `outline_width` wide and centred on
// the rectangle's edge.
std::array<Edges, 4> outline_sides(const RectangleItem& highlight) {
    // For a width of 3, half is 1, so a left edge at 100 covers columns 99 to 101. The horizontal
    // sides run the full outer width and the vertical ones the full outer height, so the corners
    // are filled. highlight_bounds relies on top and bottom being the first two entries.
    const auto [x0, y0, x1, y1] = rectangle_of(highlight);
    const int w = highlight.outline_width;
    const int half = w / 2;
    return {Edges{x0 - half, y0 - half, x1 - half + w, y0 - half + w},
            Edges{x0 - half, y1 - half, x1 - half + w, y1 - half + w},
            Edges{x0 - half, y0 - half, x0 - half + w, y1 - half + w},
            Edges{x1 - half, y0 - half, x1 - half + w, y1 - half + w}};
}

// Lays the runs of `layer` with its origin at canvas pixel (left, top), clipped to `area`.
void lay_runs(PixelView target, const Edges& area, const FixedLayer& layer, int left, int top) {
    // No test for an empty part is needed here: crossed rows end the loop at once, and crossed
    // columns fail the x0 < x1 test below. Pixels between runs are left alone, so what was painted
    // earlier shows through.
    const Edges part = Edges{left, top, left + layer.width, top + layer.height}.clipped(area);
    for (int y = part.y0; y < part.y1; ++y) {
        std::uint32_t* row = target.row(y);
        const auto layer_row = static_cast<std::size_t>(y - top);
        const auto first = layer.spans.begin() + layer.row_start[layer_row];
        // row_start has one entry more than the layer has rows, so the last row finds its end here
        // too.
        const auto last = layer.spans.begin() + layer.row_start[layer_row + 1];
        for (auto span = first; span != last; ++span) {
            const int x0 = std::max(span->x0 + left, part.x0);
            const int x1 = std::min(span->x1 + left, part.x1);
            if (x0 < x1) std::fill(row + x0, row + x1, span->value);
        }
    }
}

// A line's pixels: `width` wide, centred on its position.
Edges line_edges(const LineItem& line) {
    const int half = line.width / 2;
    const int x0 = to_pixel(std::min(line.x0, line.x1));
    const int x1 = to_pixel(std::max(line.x0, line.x1));
    const int y0 = to_pixel(std::min(line.y0, line.y1));
    const int y1 = to_pixel(std::max(line.y0, line.y1));
    // The rounded x decides the direction: equal ends mean a vertical line, anything else is taken
    // as horizontal at the smaller y. Lines must therefore run along an axis. The width spreads to
    // both sides, but the ends are not lengthened.
    return x0 == x1 ? Edges{x0 - half, y0, x0 - half + line.width, y1}
                    : Edges{x0, y0 - half, x1, y0 - half + line.width};
}

const auto solid = [](int, int) { return true; };

// The highlight's stippled fill over `box`, clipped to `area`.
void paint_fill(PixelView target, const Edges& area, const Edges& box,
                const RectangleItem& highlight, StippleForm form) {
    const StippleMask mask = stipple_mask(highlight.stipple);
    const std::uint32_t fill_value = pixel_of(highlight.fill);
    // The empty test must come before the loop, since the std::fill calls below would be given
    // crossed columns otherwise.
    const Edges part = box.clipped(area);
    if (part.empty()) return;
    const std::uint8_t rows = row_pattern(mask);
    // Both patterns are counted from the canvas origin, not from the box. A part painted again
    // thus continues the pattern of the pixels around it, and the fill does not shift when the
    // highlight moves.
    for (int y = part.y0; y < part.y1; ++y) {
        std::uint32_t* row = target.row(y);
        if (form == StippleForm::rows) {
            if ((rows >> (y % 8)) & 1) std::fill(row + part.x0, row + part.x1, fill_value);
            continue;
        }
        // Row y paints the pixels whose column, modulo 4, is a set bit of its tile row.
        const std::uint8_t pattern = mask[static_cast<std::size_t>(y % 4)];
        // Gives the same pixels as four passes of fill_every, in one contiguous fill.
        if (pattern == 0xF) {
            std::fill(row + part.x0, row + part.x1, fill_value);
            continue;
        }
        for (int phase = 0; phase < 4; ++phase) {
            if ((pattern >> phase) & 1) fill_every(row, part.x0, part.x1, 4, phase, fill_value);
        }
    }
}

std::uint32_t edge_value(Rgb color) { return pixel_of(contrast_edge_color(color)); }

// The highlight's contrast edges: its keypad's, kept inside its cell, then its outline's.
void paint_highlight_edges(PixelView target, const Edges& area, const RectangleItem& highlight,
                           const KeypadPixels* keypad) {
    if (keypad != nullptr) {
        // A grown line or number edge may reach past the cell, so it is cut at the highlight's
        // rectangle.
        const Edges inside = rectangle_of(highlight).clipped(area);
        for (const LineItem& line : keypad->item->lines) {
            if (line.edge > 0) {
                fill(target, inside, line_edges(line).grown(line.edge), edge_value(line.color),
                     solid);
            }
        }
        // Number edges follow the line edges and cover them where the two meet. A number without a
        // layer is skipped.
        for (const PlacedLayer& edge : keypad->number_edges) {
            if (edge.layer != nullptr) lay_runs(target, inside, *edge.layer, edge.left, edge.top);
        }
    }
    if (highlight.outline_edge > 0) {
        const std::uint32_t edge = edge_value(highlight.outline);
        // Each side is grown in every direction, so the edge also lies under the outline itself;
        // paint_highlight has to run afterwards to cover that middle part.
        for (const Edges& side : outline_sides(highlight)) {
            fill(target, area, side.grown(highlight.outline_edge), edge, solid);
        }
    }
}

// The highlight over its fill and every edge: the keypad, kept inside the highlighted cell,
// then the outline.
void paint_highlight(PixelView target, const Edges& area, const RectangleItem& highlight,
                     const KeypadPixels* keypad) {
    if (keypad != nullptr) {
        // Whatever its fonts, the keypad never reaches beyond its cell, which is all a move
        // of the highlight paints again.
        const Edges inside = rectangle_of(highlight).clipped(area);
        for (const LineItem& line : keypad->item->lines) {
            fill(target, inside, line_edges(line), pixel_of(line.color), solid);
        }
        // Numbers go over the keypad's lines, and the outline below goes over both where they
        // reach the cell's border.
        for (const PlacedLayer& number : keypad->numbers) {
            if (number.layer != nullptr) {
                lay_runs(target, inside, *number.layer, number.left, number.top);
            }
        }
    }
    const std::uint32_t outline = pixel_of(highlight.outline);
    for (const Edges& side : outline_sides(highlight)) fill(target, area, side, outline, solid);
}

// The highlight's fill: over the cell, or with the keypad over its hovered ninth.
void paint_highlight_fill(PixelView target, const Edges& area, const RectangleItem& highlight,
                          StippleForm form, const KeypadPixels* keypad) {
    // With a keypad only one ninth is filled, in the same box that repaint_areas reports, so the
    // painted and the repainted pixels agree.
    const Edges box =
        keypad != nullptr ? edges_of(filled_ninth(*keypad->item)) : rectangle_of(highlight);
    paint_fill(target, area, box, highlight, form);
}

}  // namespace

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. Painting and the repaint boxes
// both round through this function, so they agree on where an item lies.
int to_pixel(double coordinate) { return static_cast<int>(std::lround(coordinate)); }

// The text's size is taken off before rounding, so the position is rounded once. Text 25 wide,
// anchored top_middle at x = 100, starts at 87.5 and so at pixel 88.
TextCorner text_top_left(const TextItem& text, int width, int height) {
    double left = text.x;
    double top = text.y;
    switch (text.anchor) {
        case Anchor::top_left: break;
        case Anchor::top_middle: left -= width / 2.0; break;
        case Anchor::middle_left: top -= height / 2.0; break;
        case Anchor::bottom_right:
            left -= width;
            top -= height;
            break;
    }
    return TextCorner{to_pixel(left), to_pixel(top)};
}

// Covers everything the highlight paints, including its outline's contrast edge. For a rectangle
// from x = 100 to 200 with outline 3 and edge 1, it runs from 98 to 203, a width of 105. If the
// outline is painted any wider, this must grow with it, or a move leaves stale pixels behind.
Box highlight_bounds(const RectangleItem& highlight) {
    // From the top side's top-left corner to the bottom side's bottom-right one.
    const std::array<Edges, 4> sides = outline_sides(highlight);
    const Edges top = sides[0].grown(highlight.outline_edge);
    const Edges bottom = sides[1].grown(highlight.outline_edge);
    return Box{top.x0, top.y0, bottom.x1 - top.x0, bottom.y1 - top.y0};
}

// A box wholly outside the canvas comes back as a default Box, which repaint_areas drops by its
// width.
Box clipped_to_canvas(const Box& box, int width, int height) {
    const Edges part = edges_of(box).clipped(Edges{0, 0, width, height});
    if (part.empty()) return Box{};
    return Box{part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0};
}

// The size is the difference of two rounded edges, so ninths that share a coordinate meet without
// a gap. From 33.3 to 66.7 gives 67 - 33 = 34, where rounding the width of 33.4 would give 33.
Box filled_ninth(const KeypadItem& keypad) {
    const int left = to_pixel(keypad.fill_x0);
    const int top = to_pixel(keypad.fill_y0);
    return Box{left, top, to_pixel(keypad.fill_x1) - left, to_pixel(keypad.fill_y1) - top};
}

// Gives at most two boxes, clipped to the canvas. Only the highlight and the keypad are compared:
// a change to the fixed lines or labels adds no area, so it needs a wider repaint by the caller.
std::vector<Box> repaint_areas(const std::vector<DrawItem>& before,
                               const std::vector<DrawItem>& after, int width, int height) {
    std::vector<Box> areas;
    const auto add = [&](const Box& box) {
        const Box part = clipped_to_canvas(box, width, height);
        // An unchanged highlight yields the same box twice, which is kept once. Boxes that merely
        // overlap, as those of neighbouring cells do through their outlines, both stay.
        if (part.width > 0 && std::find(areas.begin(), areas.end(), part) == areas.end()) {
            areas.push_back(part);
        }
    };
    const RectangleItem* old_highlight = highlight_of(before);
    const RectangleItem* new_highlight = highlight_of(after);
    const KeypadItem* old_keypad = keypad_of(before);
    const KeypadItem* new_keypad = keypad_of(after);
    // Only the fill moved: the lines and numbers over it, and the outline, stay as they were.
    if (old_highlight && new_highlight && *old_highlight == *new_highlight && old_keypad &&
        new_keypad && old_keypad->lines == new_keypad->lines &&
        old_keypad->numbers == new_keypad->numbers) {
        add(filled_ninth(*old_keypad));
        add(filled_ninth(*new_keypad));
        return areas;
    }
    // The old place is repainted to remove the highlight and the new one to show it; either may be
    // missing, as when the highlight appears or goes.
    if (old_highlight) add(highlight_bounds(*old_highlight));
    if (new_highlight) add(highlight_bounds(*new_highlight));
    return areas;
}

Box line_box(const LineItem& line) {
    const Edges edges = line_edges(line);
    return Box{edges.x0, edges.y0, edges.x1 - edges.x0, edges.y1 - edges.y0};
}

// Paints the line alone, without its contrast edge, which edge_layer works out from the runs.
void paint_line(PixelView target, const LineItem& line) {
    fill(target, rows_of(target), line_edges(line), pixel_of(line.color), solid);
}

// Appends the rows of `drawn` below those already in the layer, so a tall picture can be taken in
// strips. The strips must come from top to bottom and share one width, because a layer row is
// numbered by order of arrival, not by drawn.top.
void add_rows(FixedLayer& layer, PixelView drawn, std::uint32_t background) {
    background &= 0xFFFFFF;  // GDI leaves the top byte as it pleases
    layer.width = drawn.width;
    // Gives a new layer a closing entry as well, so that the pop below is valid on the first call.
    if (layer.row_start.empty()) layer.row_start.push_back(0);
    // With two rows of three runs each, row_start is 0, 3, 6; the 6 is taken off and pushed again
    // as the start of the next row.
    layer.row_start.pop_back();  // the end of the last row, which the next row starts at
    for (int y = drawn.top; y < drawn.top + drawn.height; ++y) {
        layer.row_start.push_back(static_cast<int>(layer.spans.size()));
        const std::uint32_t* row = drawn.row(y);
        int x = 0;
        while (x < drawn.width) {
            const std::uint32_t value = row[x] & 0xFFFFFF;
            int end = x + 1;
            while (end < drawn.width && (row[end] & 0xFFFFFF) == value) ++end;
            // Background pixels are stored as gaps, which is what lets the highlight show between
            // the lines and labels.
            if (value != background) layer.spans.push_back(Span{x, end, value});
            x = end;
        }
    }
    layer.row_start.push_back(static_cast<int>(layer.spans.size()));
    layer.height = static_cast<int>(layer.row_start.size()) - 1;
}

EdgeOf edge_of(Rgb color, int width) { return EdgeOf{pixel_of(color), edge_value(color), width}; }

// Each colour appears once, with the width of the first item that has a positive one; later widths
// for that colour are ignored. The order of the list matters, since edge_layer lets later entries
// win.
std::vector<EdgeOf> fixed_edges(const std::vector<DrawItem>& items) {
    std::vector<EdgeOf> edges;
    const auto add = [&](Rgb color, int width) {
        const std::uint32_t element = pixel_of(color);
        if (width <= 0 || std::any_of(edges.begin(), edges.end(), [&](const EdgeOf& edge) {
                return edge.element == element;
            })) {
            return;
        }
        edges.push_back(edge_of(color, width));
    };
    for (const DrawItem& item : items) {
        if (const auto* line = std::get_if<LineItem>(&item)) add(line->color, line->edge);
        if (const auto* text = std::get_if<TextItem>(&item)) add(text->color, text->edge);
    }
    return edges;
}

// Returns a layer of the same size that holds only the edge pixels around the elements. An edge
// reaches its width both across and down, so corners are square: with width 1, a run over columns
// 10 and 11 in row 5 covers columns 9 to 12 in rows 4 to 6.
FixedLayer edge_layer(const FixedLayer& elements, const std::vector<EdgeOf>& edges) {
    FixedLayer layer;
    layer.width = elements.width;
    layer.height = elements.height;
    layer.row_start.push_back(0);
    // The widest edge limits how many rows above and below can affect a row; each run's own width
    // is tested further down.
    int reach = 0;
    for (const EdgeOf& edge : edges) reach = std::max(reach, edge.width);
    // Which edge covers each pixel of the row being worked out: 1 + its index, 0 for none.
    std::vector<std::size_t> covering(static_cast<std::size_t>(std::max(elements.width, 0)));
    const auto spans_of = [&](int y) {
        return std::pair{
            elements.spans.begin() + elements.row_start[static_cast<std::size_t>(y)],
            elements.spans.begin() + elements.row_start[static_cast<std::size_t>(y) + 1]};
    };
    for (int y = 0; y < elements.height; ++y) {
        std::fill(covering.begin(), covering.end(), 0);
        for (int near = std::max(0, y - reach); near <= std::min(elements.height - 1, y + reach);
             ++near) {
            const auto [first, last] = spans_of(near);
            for (auto span = first; span != last; ++span) {
                const auto found =
                    std::find_if(edges.rbegin(), edges.rend(),
                                 [&](const EdgeOf& edge) { return edge.element == span->value; });
                // A run whose colour has no entry gets no edge, and a run too many rows away for
                // its own edge is passed over.
                if (found == edges.rend() || std::abs(near - y) > found->width) continue;
                // The distance from a reverse iterator to rend() is the forward index plus one,
                // the form that covering stores: the last of three entries gives 3.
                const std::size_t which = static_cast<std::size_t>(edges.rend() - found);
                const int x0 = std::max(0, span->x0 - found->width);
                const int x1 = std::min(elements.width, span->x1 + found->width);
                for (int x = x0; x < x1; ++x) {
                    std::size_t& at = covering[static_cast<std::size_t>(x)];
                    // Where edges of different colours overlap, the later entry in `edges` wins,
                    // whatever the order in which the runs are met.
                    at = std::max(at, which);
                }
            }
        }
        const auto [first, last] = spans_of(y);
        for (auto span = first; span != last; ++span) {
            // Pixels of the elements themselves are cleared last, after the edges of all nearby
            // runs, so that no element carries a neighbour's edge.
            std::fill(covering.begin() + span->x0, covering.begin() + span->x1, 0);
        }
        int x = 0;
        while (x < elements.width) {
            const std::size_t which = covering[static_cast<std::size_t>(x)];
            int end = x + 1;
            while (end < elements.width && covering[static_cast<std::size_t>(end)] == which) ++end;
            if (which != 0) layer.spans.push_back(Span{x, end, edges[which - 1].edge});
            x = end;
        }
        layer.row_start.push_back(static_cast<int>(layer.spans.size()));
    }
    return layer;
}

void compose(PixelView target, Box area, std::uint32_t background, const RectangleItem* highlight,
             StippleForm form, const FixedLayer& layer, const FixedLayer& edges,
             const KeypadPixels* keypad) {
    // Nothing outside `area` is written, so separate boxes can be composed one after another. The
    // limit to the layer's size also keeps pixels beyond the fixed picture untouched.
    const Edges part =
        edges_of(area).clipped(Edges{0, 0, layer.width, layer.height}).clipped(rows_of(target));
    if (part.empty()) return;
    // The whole part is wiped first, so the result does not depend on what the buffer held before.
    for (int y = part.y0; y < part.y1; ++y) {
        std::uint32_t* row = target.row(y);
        std::fill(row + part.x0, row + part.x1, background);
    }
    // Without a highlight the keypad is not painted either, even if one is passed.
    if (highlight != nullptr) {
        paint_highlight_fill(target, part, *highlight, form, keypad);
        paint_highlight_edges(target, part, *highlight, keypad);
    }
    // All edges are down before any keypad line, outline or fixed element is painted, so an edge
    // cannot cover one of them. Moving this call after paint_highlight would let a grid line's
    // edge cut into the outline.
    lay_runs(target, part, edges, 0, 0);
    if (highlight != nullptr) paint_highlight(target, part, *highlight, keypad);
    lay_runs(target, part, layer, 0, 0);
}

}  // namespace tavrix::grid
