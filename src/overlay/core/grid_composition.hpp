// Pixels of the grid, without GDI: the lines and the highlight laid into 32-bit pixel rows, the
// fixed layer (everything but the highlight) kept as runs of pixels with the layer of their
// contrast edges, and the composition of any area of the canvas from the background, the
// highlight and those layers.
//
// Lines, headers and labels change only with the settings, the canvas size and the DPI, while
// the highlight moves with the pointer. So the fixed layer is worked out once, and a move of
// the highlight recomposes just the two cells' areas, in the same order as a whole drawing:
// the highlight under the lines, headers and labels. Pixels are laid into a band of whole rows
// of the canvas at a time, so no buffer needs to be as large as the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "overlay/core/grid_drawing.hpp"
#include "shell/core/pixel_box.hpp"

namespace tavrix::grid {

// A band of `height` whole rows of a canvas `width` pixels wide, from canvas row `top` down:
// row(y) is canvas row y, for top <= y < top + height.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int top = 0;

    std::uint32_t* row(int y) const {
        return pixels + static_cast<std::ptrdiff_t>(y - top) * width;
    }
};

// How the highlight's stipple is laid down. `tile` repeats the 4 x 4 pattern from the canvas
// origin. `rows` paints the same share of the pixels in whole rows of the highlight, spread
// evenly over every eight rows; a colour-keyed window whose shape is built row by row from its
// pixels (Wine's) then needs a rectangle for each painted row instead of one per dot.
enum class StippleForm { tile, rows };

// A drawing's fractional position as a whole pixel: the nearest, halves away from zero.
int to_pixel(double coordinate);

// Where a text whose measured size is `width` x `height` pixels has its top-left pixel, from its
// position and anchor.
struct TextCorner {
    int left = 0;
    int top = 0;

    friend bool operator==(const TextCorner&, const TextCorner&) = default;
};
TextCorner text_top_left(const TextItem& text, int width, int height);

// Where a highlight paints: its rectangle widened by the outline, which is centred on the
// rectangle's edges, and by the outline's contrast edge.
Box highlight_bounds(const RectangleItem& highlight);

// The part of `box` inside a canvas of `width` x `height` (empty boxes have no width).
Box clipped_to_canvas(const Box& box, int width, int height);

// The pixels the fill covers under the keypad: its hovered ninth.
Box filled_ninth(const KeypadItem& keypad);

// The areas of a canvas of `width` x `height` whose pixels differ between two drawings with the
// same lines and texts: between ninths of one cell, just the two ninths; otherwise the old and
// the new highlight's places, each once.
std::vector<Box> repaint_areas(const std::vector<DrawItem>& before,
                               const std::vector<DrawItem>& after, int width, int height);

// The pixels a line covers.
Box line_box(const LineItem& line);

// Lays the part of a line (horizontal or vertical; `width` pixels, centred) that falls in
// `target`'s rows into them.
void paint_line(PixelView target, const LineItem& line);

// A run of pixels [x0, x1) of one row, all of one value.
struct Span {
    int x0 = 0;
    int x1 = 0;
    std::uint32_t value = 0;

    friend bool operator==(const Span&, const Span&) = default;
};

// What the lines and texts paint over the background, row by row.
struct FixedLayer {
    int width = 0;
    int height = 0;
    std::vector<int> row_start;  // row y's spans are spans[row_start[y], row_start[y + 1])
    std::vector<Span> spans;
};

// The contrast edge around the pixels of one value: `width` pixels of value `edge` around each.
struct EdgeOf {
    std::uint32_t element = 0;
    std::uint32_t edge = 0;
    int width = 0;

    friend bool operator==(const EdgeOf&, const EdgeOf&) = default;
};

// The edge `width` pixels wide around the pixels of `color`.
EdgeOf edge_of(Rgb color, int width);

// The edges of the lines and texts among `items` (not the highlight's), one for each colour in
// the order in which the colours first come: where two edges meet, the later lies above.
std::vector<EdgeOf> fixed_edges(const std::vector<DrawItem>& items);

// The contrast edges around the pixels of `elements`, as a layer of the same size: each pixel
// that lies within an edge's width of a pixel of its element's value (across a corner too) and
// is not itself a pixel of `elements` takes the edge's value, of the last such edge in `edges`.
// The edge is solid: a run of element pixels is a run of edge pixels wider in each row.
FixedLayer edge_layer(const FixedLayer& elements, const std::vector<EdgeOf>& edges);

// Where a layer of its own (a keypad number, drawn once by itself) lays its runs: its row 0
// and column 0 at canvas pixel (left, top).
struct PlacedLayer {
    int left = 0;
    int top = 0;
    const FixedLayer* layer = nullptr;
};

// A keypad ready to compose: its item and, in the item's order, its numbers' pixels and
// their edges.
struct KeypadPixels {
    const KeypadItem* item = nullptr;
    std::array<PlacedLayer, 9> numbers;
    std::array<PlacedLayer, 9> number_edges;
};

// Adds the pixels of `drawn` that are not `background` to `layer`, whose rows so far end where
// `drawn`'s begin: a layer is built band by band, from the top.
void add_rows(FixedLayer& layer, PixelView drawn, std::uint32_t background);

// Composes `area` of the canvas, clipped to the canvas (the fixed layer's size) and to
// `target`'s rows, into `target`: the background; the highlight's fill if there is one; every
// contrast edge, the highlight's (its keypad's, kept inside the highlighted cell, then its
// outline's) then `edges`, the fixed layer's; then the keypad, the outline and the fixed layer.
// So no edge lies over an element, and the fill lies under every edge.
void compose(PixelView target, Box area, std::uint32_t background, const RectangleItem* highlight,
             StippleForm form, const FixedLayer& layer, const FixedLayer& edges,
             const KeypadPixels* keypad = nullptr);

}  // namespace tavrix::grid
