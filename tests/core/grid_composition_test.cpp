#include "overlay/core/grid_composition.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "shell/core/settings.hpp"

namespace tavrix::grid {
namespace {

constexpr std::uint32_t kKey = 0x010203;

// Every character 7 pixels wide and 12 high, whatever the font, at 96 DPI.
const TextMeasure fixed_width{96, [](const FontSpec&, std::string_view text) {
                                  return TextExtent{7.0 * static_cast<double>(text.size()), 12.0};
                              }};

GridStyle style_with(const std::string& overrides) {
    return grid_style_from_settings(merge_over_defaults(*json::parse(overrides)));
}

// A canvas-sized pixel array.
struct Pixels {
    Pixels(int w, int h) : width(w), height(h), data(static_cast<std::size_t>(w) * h, 0xDEADBEEF) {}
    PixelView view() { return PixelView{data.data(), width, height}; }
    int width;
    int height;
    std::vector<std::uint32_t> data;
};

FixedLayer fixed_layer_of(PixelView drawn, std::uint32_t background) {
    FixedLayer layer;
    add_rows(layer, drawn, background);
    return layer;
}

// The fixed items of a drawing laid into pixels without GDI, band by band through one buffer of
// `band_rows` rows (the whole canvas by default): the lines as they are, each text as a block of
// its colour (7 pixels a character, 12 high) at its anchor.
FixedLayer fixed_layer_for(const std::vector<DrawItem>& items, int width, int height,
                           int band_rows = 0) {
    if (band_rows == 0) band_rows = height;
    Pixels buffer(width, band_rows);
    FixedLayer layer;
    for (int top = 0; top < height; top += band_rows) {
        const PixelView band{buffer.data.data(), width, std::min(band_rows, height - top), top};
        std::fill(buffer.data.begin(), buffer.data.end(), kKey);
        for (const DrawItem& item : items) {
            if (const auto* line = std::get_if<LineItem>(&item)) paint_line(band, *line);
            if (const auto* text = std::get_if<TextItem>(&item)) {
                const int w = 7 * static_cast<int>(text->text.size());
                const int x =
                    static_cast<int>(text->x) - (text->anchor == Anchor::bottom_right ? w : 0);
                const int y =
                    static_cast<int>(text->y) - (text->anchor == Anchor::bottom_right ? 12 : 0);
                paint_line(
                    band, LineItem{double(x), y + 6.0, double(x + w), y + 6.0, text->color, 12, 0});
            }
        }
        add_rows(layer, band, kKey);
    }
    return layer;
}

// The fixed layer as above and the layer of its contrast edges, as the painter keeps them.
struct FixedLayers {
    FixedLayers(const std::vector<DrawItem>& items, int width, int height, int band_rows = 0)
        : elements(fixed_layer_for(items, width, height, band_rows)),
          edges(edge_layer(elements, fixed_edges(items))) {}
    FixedLayer elements;
    FixedLayer edges;
};

// A keypad's numbers as the painter lays them, without GDI: each drawn by itself as a block of
// its colour, 7 pixels a character and 12 high, with the layer's origin 3 pixels left of and
// above the text's box, and the block's corner pixel cleared so that a shifted copy shows.
struct KeypadLayers {
    explicit KeypadLayers(const KeypadItem* keypad) {
        if (keypad == nullptr) return;
        pixels.item = keypad;
        for (std::size_t n = 0; n < keypad->numbers.size(); ++n) {
            const TextItem& number = keypad->numbers[n];
            const int w = 7 * static_cast<int>(number.text.size());
            Pixels drawn(w + 6, 18);
            std::fill(drawn.data.begin(), drawn.data.end(), kKey);
            for (int y = 3; y < 15; ++y) {
                for (int x = 3; x < w + 3; ++x)
                    drawn.data[y * drawn.width + x] = pixel_of(number.color);
            }
            drawn.data[3 * drawn.width + 3] = kKey;
            layers[n] = fixed_layer_of(drawn.view(), kKey);
            const TextCorner corner = text_top_left(number, w, 12);
            pixels.numbers[n] = PlacedLayer{corner.left - 3, corner.top - 3, &layers[n]};
            if (number.edge > 0) {
                edges[n] = edge_layer(layers[n], {edge_of(number.color, number.edge)});
                pixels.number_edges[n] = PlacedLayer{corner.left - 3, corner.top - 3, &edges[n]};
            }
        }
    }
    const KeypadPixels* get() const { return pixels.item ? &pixels : nullptr; }

    std::array<FixedLayer, 9> layers;
    std::array<FixedLayer, 9> edges;
    KeypadPixels pixels;
};

// Composes `area` of `shown` as the painter does: band by band through a buffer of `band_rows`
// rows, each band copied to its place.
void compose_in_bands(Pixels& shown, Box area, int band_rows, const RectangleItem* highlight,
                      StippleForm form, const FixedLayers& layers,
                      const KeypadPixels* keypad = nullptr) {
    Pixels buffer(shown.width, band_rows);
    const Box part = clipped_to_canvas(area, shown.width, shown.height);
    for (int top = part.top; top < part.top + part.height; top += band_rows) {
        const int rows = std::min(band_rows, part.top + part.height - top);
        compose(PixelView{buffer.data.data(), shown.width, rows, top},
                Box{part.left, top, part.width, rows}, kKey, highlight, form, layers.elements,
                layers.edges, keypad);
        for (int y = top; y < top + rows; ++y) {
            const auto from = buffer.data.begin() + (y - top) * shown.width;
            std::copy(from + part.left, from + part.left + part.width,
                      shown.data.begin() + y * shown.width + part.left);
        }
    }
}

TEST(FixedLayer, KeepsEveryPixelThatIsNotTheBackgroundAsRuns) {
    Pixels drawn(6, 2);
    drawn.data = {kKey, 5, 5, 7, kKey, kKey, 9, kKey, kKey, kKey, kKey, 9};
    const FixedLayer layer = fixed_layer_of(drawn.view(), kKey);
    EXPECT_EQ(layer.row_start, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(layer.spans, (std::vector<Span>{{1, 3, 5}, {3, 4, 7}, {0, 1, 9}, {5, 6, 9}}));
}

TEST(TextCorner, EachAnchorPlacesTheMeasuredBoxAroundThePosition) {
    const struct {
        Anchor anchor;
        double x, y;
        TextCorner corner;
    } cases[] = {
        {Anchor::top_middle, 137.14, 9.0, {127, 9}},      // 137.14 - 10 = 127.14
        {Anchor::top_middle, 100.5, 9.0, {91, 9}},        // 90.5 rounds away from zero
        {Anchor::middle_left, 18.0, 54.0, {18, 47}},      // 54 - 7
        {Anchor::bottom_right, 264.29, 98.0, {244, 84}},  // 264.29 - 20, 98 - 14
        {Anchor::bottom_right, 10.0, 5.0, {-10, -9}},     // beyond the canvas's corner
    };
    for (const auto& c : cases) {
        const TextItem text{c.x, c.y, c.anchor, "A", Rgb{}, FontSpec{"Segoe UI", 16}, 0};
        EXPECT_EQ(text_top_left(text, 20, 14), c.corner) << c.x << "," << c.y;
    }
}

TEST(HighlightBounds, TheRectangleWidenedByItsCentredOutline) {
    const RectangleItem cell{274.3, 108.0, 548.6, 216.0, Rgb{}, "gray25", Rgb{}, 3, 0};
    EXPECT_EQ(highlight_bounds(cell), (Box{273, 107, 278, 111}));
    const RectangleItem edged{274.3, 108.0, 548.6, 216.0, Rgb{}, "gray25", Rgb{}, 3, 2};
    EXPECT_EQ(highlight_bounds(edged), (Box{271, 105, 282, 115}));
    const RectangleItem wide{0.0, 0.0, 100.0, 50.0, Rgb{}, "", Rgb{}, 9, 0};
    EXPECT_EQ(highlight_bounds(wide), (Box{-4, -4, 109, 59}));
    EXPECT_EQ(clipped_to_canvas(highlight_bounds(wide), 1920, 1080), (Box{0, 0, 105, 55}));
    EXPECT_EQ(clipped_to_canvas(Box{2000, 0, 10, 10}, 1920, 1080).width, 0);
}

TEST(StippleForms, RowsPaintTheTilesShareInWholeRows) {
    for (const auto& [name, sixteenths] : std::vector<std::pair<std::string, int>>{
             {"gray12", 2}, {"gray25", 4}, {"gray50", 8}, {"gray75", 12}, {"", 16}}) {
        const RectangleItem highlight{
            0.0, 0.0, 64.0, 32.0, Rgb{255, 214, 10}, name, Rgb{255, 214, 10}, 3, 1};
        for (StippleForm form : {StippleForm::tile, StippleForm::rows}) {
            Pixels canvas(80, 48);
            std::fill(canvas.data.begin(), canvas.data.end(), kKey);
            const FixedLayer none = fixed_layer_of(canvas.view(), kKey);
            compose(canvas.view(), Box{0, 0, 80, 48}, kKey, &highlight, form, none, none);
            int painted = 0;
            for (int y = 8; y < 24; ++y) {
                for (int x = 8; x < 56; ++x) painted += canvas.data[y * 80 + x] == 0xFFD60A;
            }
            EXPECT_EQ(painted, 16 * 48 * sixteenths / 16) << name;
            if (form == StippleForm::rows) {
                for (int y = 8; y < 24; ++y) {
                    const auto row = canvas.data.begin() + y * 80;
                    EXPECT_TRUE(std::all_of(row + 8, row + 56,
                                            [&](std::uint32_t pixel) { return pixel == row[8]; }))
                        << name << " row " << y;
                }
            }
        }
    }
}

// The edge around one value's pixels, of a given width, the later edge above where two meet;
// pixels of the layer itself, of any value, take none.
TEST(EdgeLayer, ASolidRingAroundEachValuesPixels) {
    constexpr std::uint32_t A = 0xA, B = 0xB, C = 0xC, a = 0x1A, b = 0x1B;
    const struct {
        const char* what;
        std::vector<std::uint32_t> drawn;  // 7 x 5
        std::vector<EdgeOf> edges;
        std::vector<std::uint32_t> edge;  // 0: none
    } cases[] = {
        {"one pixel, 1 wide: across its corners too",
         {0, 0, 0, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0,  //
          0, 0, 0, A, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0},
         {{A, a, 1}},
         {0, 0, 0, 0, 0, 0, 0,  //
          0, 0, a, a, a, 0, 0,  //
          0, 0, a, 0, a, 0, 0,  //
          0, 0, a, a, a, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0}},
        {"2 wide, cut by the layer's sides",
         {0, 0, 0, 0, 0, 0, 0,  //
          A, 0, 0, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0},
         {{A, a, 2}},
         {a, a, a, 0, 0, 0, 0,  //
          0, a, a, 0, 0, 0, 0,  //
          a, a, a, 0, 0, 0, 0,  //
          a, a, a, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0}},
        {"two values: the later edge lies above, none over a pixel of either or of C",
         {0, 0, 0, 0, 0, 0, 0,  //
          0, A, A, 0, B, 0, 0,  //
          0, 0, 0, C, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0},
         {{A, a, 1}, {B, b, 1}},
         {a, a, a, b, b, b, 0,  //
          a, 0, 0, b, 0, b, 0,  //
          a, a, a, 0, b, b, 0,  //
          0, 0, 0, 0, 0, 0, 0,  //
          0, 0, 0, 0, 0, 0, 0}},
        {"no edges",
         {0, A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {},
         std::vector<std::uint32_t>(35, 0)},
    };
    for (const auto& c : cases) {
        Pixels drawn(7, 5);
        drawn.data = c.drawn;
        const FixedLayer edges = edge_layer(fixed_layer_of(drawn.view(), 0), c.edges);
        EXPECT_EQ(edges.width, 7) << c.what;
        ASSERT_EQ(edges.height, 5) << c.what;
        Pixels laid(7, 5);
        std::fill(laid.data.begin(), laid.data.end(), 0);
        for (int y = 0; y < 5; ++y) {
            for (int i = edges.row_start[y]; i < edges.row_start[y + 1]; ++i) {
                const Span& span = edges.spans[static_cast<std::size_t>(i)];
                std::fill(laid.data.begin() + y * 7 + span.x0, laid.data.begin() + y * 7 + span.x1,
                          span.value);
            }
        }
        EXPECT_EQ(laid.data, c.edge) << c.what;
    }
}

// Over what lies beneath (the key) and under the highlight's fill, composed whole: every pixel of
// a line, header, label or outline has its edge all round, as wide as the edge, so none meets the
// key or the fill; every pixel of a line, header or label outside the highlight meets nothing but
// other elements and its edge, at 4.5:1 or more. Without the edge the same drawing shows the same
// elements in the same pixels: the edge only takes pixels of the key and of the fill.
TEST(Composition, TheEdgeKeepsEveryElementOffWhatLiesBeneath) {
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    const struct {
        int width, height;
        unsigned dpi;
        const char* colours;
        std::optional<Cell> cell;
        std::optional<int> ninth;
    } cases[] = {
        {1366, 768, 96, R"("line_color": "#00FF9C")", Cell{3, 3}, std::nullopt},
        {1366, 768, 96, R"("line_color": "#1030A0")", Cell{0, 0}, 5},
        {1920, 1080, 144, R"("line_color": "#00FF9C")", Cell{6, 9}, 9},
        {1920, 1080, 144, R"("line_color": "#1030A0", "line_width": 1)", Cell{3, 3}, std::nullopt},
        {1920, 1080, 288, R"("line_color": "#F8F8F8", "line_width": 9)", Cell{2, 0}, 1},
        {1280, 720, 96, R"("line_color": "#808080", "label_padding": 0)", std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.dpi) + ", " + c.colours);
        const auto composed = [&](bool edge) {
            const GridStyle style = grid_style_from_settings(
                merge_over_defaults(*json::parse(
                    std::string("{") + c.colours + R"(, "highlight_fill": "#203040", )" +
                    R"("highlight_opacity_stipple": "gray50", "contrast_edge": )" +
                    (edge ? "true}" : "false}"))),
                c.dpi);
            const auto items = grid_drawing(c.width, c.height, style, c.cell, fixed_width, c.ninth);
            const FixedLayers layers(items, c.width, c.height);
            const KeypadLayers keypad(keypad_of(items));
            Pixels canvas(c.width, c.height);
            compose(canvas.view(), Box{0, 0, c.width, c.height}, kKey, highlight_of(items),
                    StippleForm::tile, layers.elements, layers.edges, keypad.get());
            return std::pair{std::move(canvas), style};
        };
        const auto [with, style] = composed(true);
        const auto [without, plain] = composed(false);
        const int edge = style.edge_width;
        const std::uint32_t fill = 0x203040;
        const std::vector<Rgb> fixed_colours{style.line_color, style.header_color};
        const auto colour_at = [&](int x, int y) {
            const std::uint32_t p = with.data[static_cast<std::size_t>(y) * c.width + x];
            return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                       static_cast<std::uint8_t>(p)};
        };
        const Box highlight =
            c.cell
                ? clipped_to_canvas(Box{static_cast<int>(c.cell->column_index * c.width / 7) - 20,
                                        static_cast<int>(c.cell->row_index * c.height / 10) - 20,
                                        c.width / 7 + 40, c.height / 10 + 40},
                                    c.width, c.height)
                : Box{};
        const auto in_highlight = [&](int x, int y) {
            return x >= highlight.left && x < highlight.left + highlight.width &&
                   y >= highlight.top && y < highlight.top + highlight.height;
        };
        int touching = 0, low_contrast = 0, changed_element = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * c.width + x;
                const std::uint32_t before = without.data[at];
                const std::uint32_t after = with.data[at];
                if (before != after && !((before == kKey || before == fill) &&
                                         (after == pixel_of(black) || after == pixel_of(white)))) {
                    ++changed_element;
                }
                if (after == kKey || after == fill || after == pixel_of(black) ||
                    after == pixel_of(white)) {
                    continue;  // an element's pixel from here on
                }
                const Rgb colour = colour_at(x, y);
                const bool fixed = std::find(fixed_colours.begin(), fixed_colours.end(), colour) !=
                                   fixed_colours.end();
                for (int dy = -edge; dy <= edge; ++dy) {
                    for (int dx = -edge; dx <= edge; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= c.width || ny >= c.height) continue;
                        const std::uint32_t near =
                            with.data[static_cast<std::size_t>(ny) * c.width + nx];
                        if (near == kKey || near == fill) ++touching;
                        if (fixed && std::abs(dx) <= 1 && std::abs(dy) <= 1 &&
                            !in_highlight(x, y) &&
                            (near == pixel_of(black) || near == pixel_of(white)) &&
                            contrast_ratio(colour, colour_at(nx, ny)) < 4.5) {
                            ++low_contrast;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(touching, 0);
        EXPECT_EQ(low_contrast, 0);
        EXPECT_EQ(changed_element, 0);
        EXPECT_NE(with.data, without.data);
    }
}

// Whatever the bands a layer is laid in, it holds the same runs: a band boundary through a line,
// a label or between them changes nothing.
TEST(FixedLayer, LaidInBandsEqualsLaidWhole) {
    const int width = 1920;
    const int height = 1080;
    const auto items =
        grid_drawing(width, height, style_with(R"({"line_width": 9})"), std::nullopt, fixed_width);
    const FixedLayer whole = fixed_layer_for(items, width, height);
    // 1 row; 7 (through every label and line somewhere); 108, on the horizontal lines; 136, as a
    // 1920-pixel canvas's band; one row short of the canvas.
    for (int band_rows : {1, 7, 108, 136, height - 1}) {
        const FixedLayer banded = fixed_layer_for(items, width, height, band_rows);
        EXPECT_EQ(banded.width, whole.width) << band_rows;
        EXPECT_EQ(banded.height, whole.height) << band_rows;
        EXPECT_TRUE(banded.row_start == whole.row_start && banded.spans == whole.spans)
            << band_rows;
    }
}

// After any sequence of highlight moves, recomposing only the areas that `repaint_areas` names,
// band by band, leaves exactly the pixels of one whole composition of the last state, with the
// fixed layer laid in bands or whole, with the contrast edge and without.
TEST(Composition, MovingTheHighlightAreaByAreaEqualsAWholeDrawing) {
    const std::vector<std::string> stipples{"gray12", "gray25", "gray50", "gray75", ""};
    std::mt19937 random(20261218);
    // Without the edge, and with it at 96 and at 288 DPI, each in turn.
    const struct {
        const char* contrast_edge;
        unsigned dpi;
    } edges[] = {{"false", 96}, {"true", 96}, {"true", 288}};
    std::size_t combination = 0;
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{1920, 1080}, {3840, 2160}}) {
        for (int line_width : {1, 2, 9}) {
            for (StippleForm form : {StippleForm::tile, StippleForm::rows}) {
                const auto& edge = edges[combination++ % std::size(edges)];
                const GridStyle style = grid_style_from_settings(
                    merge_over_defaults(
                        *json::parse("{\"line_width\": " + std::to_string(line_width) +
                                     ", \"contrast_edge\": " + edge.contrast_edge + "}")),
                    edge.dpi);
                // The painter's band for the width, one through every highlight edge, one on
                // the horizontal lines.
                const int band_rows = line_width == 1   ? (1 << 20) / (4 * width)
                                      : line_width == 2 ? 7
                                                        : height / 10;
                const auto fixed = grid_drawing(width, height, style, std::nullopt, fixed_width);
                const FixedLayers layer(fixed, width, height, band_rows);
                const FixedLayers layer_whole(fixed, width, height);
                Pixels shown(width, height);
                compose_in_bands(shown, Box{0, 0, width, height}, band_rows, nullptr, form, layer);
                std::vector<DrawItem> shown_items = fixed;
                std::optional<Cell> cell;
                for (int step = 0; step < 24; ++step) {
                    // Neighbours, far cells, out of the canvas and back, other stipples; with
                    // the keypad on, ninths of the same cell too, and the keypad turned on and
                    // off over one cell.
                    const int kind = static_cast<int>(random() % 6);
                    if (kind == 0) {
                        cell.reset();
                    } else if (kind < 4 || !cell) {
                        cell =
                            Cell{static_cast<int>(random() % 7), static_cast<int>(random() % 10)};
                    }
                    std::optional<int> ninth;
                    if (random() % 3 != 0) ninth = static_cast<int>(random() % 9) + 1;
                    GridStyle step_style = style;
                    step_style.highlight_stipple = stipples[random() % stipples.size()];
                    const auto items =
                        grid_drawing(width, height, step_style, cell, fixed_width, ninth);
                    const RectangleItem* highlight = highlight_of(items);
                    const KeypadLayers keypad(keypad_of(items));
                    for (const Box& area : repaint_areas(shown_items, items, width, height)) {
                        compose_in_bands(shown, area, band_rows, highlight, form, layer,
                                         keypad.get());
                    }
                    shown_items = items;

                    Pixels whole(width, height);
                    compose(whole.view(), Box{0, 0, width, height}, kKey, highlight, form,
                            layer_whole.elements, layer_whole.edges, keypad.get());
                    ASSERT_TRUE(shown.data == whole.data)
                        << width << "x" << height << " line_width " << line_width << " bands of "
                        << band_rows << " edge " << edge.contrast_edge << " at " << edge.dpi
                        << " step " << step;
                }
            }
        }
    }
}

TEST(Composition, LinesAndLabelsLieOverTheHighlight) {
    const int width = 700;
    const int height = 500;
    const auto items =
        grid_drawing(width, height, style_with("{\"highlight_opacity_stipple\": \"\"}"), Cell{1, 1},
                     fixed_width);
    const FixedLayers layers(items, width, height);
    Pixels canvas(width, height);
    compose(canvas.view(), Box{0, 0, width, height}, kKey, highlight_of(items), StippleForm::tile,
            layers.elements, layers.edges);
    EXPECT_EQ(canvas.data[75 * width + 100],
              0x00FF9Cu);  // the line at B2's left edge, over the outline
    EXPECT_EQ(canvas.data[75 * width + 150], 0xFFD60Au);  // the solid fill
    EXPECT_EQ(canvas.data[75 * width + 350], kKey);       // outside the highlight
}

// What a move paints again, on a 700 x 500 canvas of cells 100 x 50 (ninths 33.3 x 16.7).
TEST(RepaintAreas, BetweenNinthsOfOneCellTheTwoNinthsElseBothHighlights) {
    const int width = 700;
    const int height = 500;
    const auto drawing = [&](std::optional<Cell> cell, std::optional<int> ninth,
                             const char* settings = "{}") {
        return grid_drawing(width, height, style_with(settings), cell, fixed_width, ninth);
    };
    // B2 with its outline, 1 pixel out and 2 in, and the outline's edge 1 pixel around that.
    const Box b2_bounds{98, 48, 105, 55};
    const struct {
        const char* what;
        std::vector<DrawItem> before, after;
        std::vector<Box> areas;
    } cases[] = {
        {"into the canvas",
         drawing(std::nullopt, std::nullopt),
         drawing(Cell{1, 1}, 5),
         {b2_bounds}},
        {"ninth 1 to 9",
         drawing(Cell{1, 1}, 1),
         drawing(Cell{1, 1}, 9),
         {Box{100, 50, 33, 17}, Box{167, 83, 33, 17}}},
        {"ninth 5 to 6",
         drawing(Cell{1, 1}, 5),
         drawing(Cell{1, 1}, 6),
         {Box{133, 67, 34, 16}, Box{167, 67, 33, 16}}},
        {"the same ninth", drawing(Cell{1, 1}, 5), drawing(Cell{1, 1}, 5), {Box{133, 67, 34, 16}}},
        {"keypad on", drawing(Cell{1, 1}, std::nullopt), drawing(Cell{1, 1}, 5), {b2_bounds}},
        {"keypad off", drawing(Cell{1, 1}, 5), drawing(Cell{1, 1}, std::nullopt), {b2_bounds}},
        {"another stipple",
         drawing(Cell{1, 1}, 5),
         drawing(Cell{1, 1}, 6, R"({"highlight_opacity_stipple": "gray50"})"),
         {b2_bounds}},
        {"to the next cell",
         drawing(Cell{1, 1}, 6),
         drawing(Cell{2, 1}, 4),
         {b2_bounds, Box{198, 48, 105, 55}}},
        {"out at the corner",
         drawing(Cell{0, 0}, 1),
         drawing(std::nullopt, std::nullopt),
         {Box{0, 0, 103, 53}}},
        {"without the edge",
         drawing(Cell{1, 1}, std::nullopt, R"({"contrast_edge": false})"),
         drawing(Cell{2, 1}, std::nullopt, R"({"contrast_edge": false})"),
         {Box{99, 49, 103, 53}, Box{199, 49, 103, 53}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(repaint_areas(c.before, c.after, width, height), c.areas) << c.what;
    }
}

// The keypad over B2 of a 1400 x 1000 canvas (x 200..400, y 100..200), ninth 5 filled solid:
// the fill only there, the inner lines and numbers over it, the outline over their ends, the
// grid's lines and labels over everything; nothing of the keypad outside its cell.
TEST(Composition, TheKeypadLiesBetweenTheFillAndTheOutline) {
    const int width = 1400;
    const int height = 1000;
    const auto items = grid_drawing(
        width, height, style_with(R"({"highlight_opacity_stipple": "", "contrast_edge": false})"),
        Cell{1, 1}, fixed_width, 5);
    const FixedLayers layers(items, width, height);
    KeypadLayers keypad(keypad_of(items));
    ASSERT_EQ(keypad_of(items)->numbers.size(), 9u);
    // Number 3 made far too large for its ninth: it must stop at the cell's edge.
    Pixels huge(600, 600);
    std::fill(huge.data.begin(), huge.data.end(), 0x0A0B0Cu);
    keypad.layers[2] = fixed_layer_of(huge.view(), kKey);
    Pixels canvas(width, height);
    compose(canvas.view(), Box{0, 0, width, height}, kKey, highlight_of(items), StippleForm::tile,
            layers.elements, layers.edges, keypad.get());
    const auto at = [&](int x, int y) { return canvas.data[y * width + x]; };
    const auto corner_of = [&](std::size_t n) {
        const TextItem& number = keypad_of(items)->numbers[n];
        return std::pair{static_cast<int>(number.x), static_cast<int>(number.y)};
    };
    EXPECT_EQ(at(300, 160), 0xFFD60Au);  // ninth 5 (x 266.7..333.3, y 133.3..166.7) is filled
    EXPECT_EQ(at(250, 160), kKey);       // ninth 4 is not
    EXPECT_EQ(at(300, 120), kKey);       // nor ninth 2
    EXPECT_EQ(at(267, 120), 0x00FF9Cu);  // the inner line at x 266.7, 1 pixel wide
    EXPECT_EQ(at(268, 120), kKey);
    EXPECT_EQ(at(267, 160), 0x00FF9Cu);  // over the fill
    EXPECT_EQ(at(240, 133), 0x00FF9Cu);  // the inner line at y 133.3
    EXPECT_EQ(at(267, 101), 0xFFD60Au);  // the outline over the inner line's end
    const auto [x1, y1] = corner_of(0);
    EXPECT_EQ(at(x1, y1), kKey);           // number 1's block has its corner pixel cleared
    EXPECT_EQ(at(x1 + 1, y1), 0x00FF9Cu);  // and lies at its place
    const auto [x5, y5] = corner_of(4);
    EXPECT_EQ(at(x5 + 1, y5 + 1), 0x00FF9Cu);  // number 5, over the fill
    EXPECT_EQ(at(380, 120), 0x0A0B0Cu);        // the huge number 3 inside the cell
    EXPECT_EQ(at(450, 120), kKey);             // and nothing of it beyond
    EXPECT_EQ(at(380, 250), kKey);
    EXPECT_EQ(at(200, 150), 0x00FF9Cu);  // the grid's line at B2's left edge, over the outline
}

}  // namespace
}  // namespace tavrix::grid
