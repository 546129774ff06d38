// The painter's pixels, read back from an off-screen target.
#include "overlay/grid_painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "canvas_window.hpp"
#include "shell/core/settings.hpp"
#include "shell/point_font.hpp"
#include "shell/wide_text.hpp"

namespace tavrix {
namespace {

// Paints grids into off-screen buffers over this background colour and compares single pixels,
// colour counts or whole buffers. PaintedGrid merges JSON settings over the defaults, lays out the
// drawing with text widths measured by its own painter, and paints it at 96 dpi. Other tests draw
// the keypad numbers directly with GDI, or paint one drawing with different band heights, and
// expect identical pixels. GDI may queue its drawing, so GdiFlush has to come before the pixels
// are read from memory.
constexpr Rgb kKey{0x01, 0x02, 0x03};

class PaintedGrid {
public:
    PaintedGrid(int width, int height, const char* settings, std::optional<grid::Cell> hovered,
                std::optional<int> ninth = std::nullopt, UINT dpi = 96)
        : width_(width), height_(height), dpi_(dpi) {
        target_.resize(width, height);
        pixels_ = target_.pixels();
        repaint(settings, hovered, ninth);
    }

    void repaint(const char* settings, std::optional<grid::Cell> hovered,
                 std::optional<int> ninth = std::nullopt) {
        const auto style =
            grid::grid_style_from_settings(merge_over_defaults(*json::parse(settings)), dpi_);
        items_ = grid::grid_drawing(width_, height_, style, hovered, text_measure(), ninth);
        testing::paint_whole_drawing(painter_, target_.dc(), width_, height_, kKey, items_, dpi_);
        GdiFlush();
    }
    const std::vector<grid::DrawItem>& items() const { return items_; }
    grid::TextMeasure text_measure() { return painter_.text_measure(dpi_); }
    const std::uint32_t* pixels() const { return pixels_; }

    // Pixels lie row by row from the top, each as 0x00RRGGBB. The coordinates are not checked, so
    // they must be inside the canvas.
    Rgb at(int x, int y) const {
        const std::uint32_t p = pixels_[y * width_ + x];
        return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                   static_cast<std::uint8_t>(p)};
    }
    // The right and bottom edges are not included. The top byte is masked off because it is no
    // part of the colour. A colour that does not occur has no entry, which is why callers ask
    // count() before at().
    std::map<std::uint32_t, int> colour_counts(int x0, int y0, int x1, int y1) const {
        std::map<std::uint32_t, int> counts;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ++counts[pixels_[y * width_ + x] & 0xFFFFFF];
        return counts;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    UINT dpi_;
    PixelBuffer target_;
    const std::uint32_t* pixels_ = nullptr;
    GridPainter painter_;
    std::vector<grid::DrawItem> items_;
};

constexpr Rgb kLine{0x00, 0xFF, 0x9C};
constexpr Rgb kHeader{0xFF, 0x00, 0x63};
constexpr Rgb kHighlight{0xFF, 0xD6, 0x0A};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// A line is its width centred on its position, with its edge of 1 pixel at 96 DPI (2 at 144)
// beside it, or with none.
TEST(GridPainter, LinesAreTheirWidthCentredOnTheirPosition) {
    const struct {
        const char* settings;
        UINT dpi;
        int edge;
    } cases[] = {{"{}", 96, 1}, {"{}", 144, 2}, {R"({"contrast_edge": false})", 96, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " at " + std::to_string(c.dpi));
        const PaintedGrid grid(1920, 1080, c.settings, std::nullopt, std::nullopt, c.dpi);
        EXPECT_EQ(grid.at(273, 500), kLine);
        EXPECT_EQ(grid.at(274, 500), kLine);
        EXPECT_EQ(grid.at(500, 107), kLine);
        EXPECT_EQ(grid.at(500, 108), kLine);
        for (int k = 1; k <= c.edge; ++k) {
            EXPECT_EQ(grid.at(274 + k, 500), kBlack);
            EXPECT_EQ(grid.at(273 - k, 500), kBlack);
            EXPECT_EQ(grid.at(500, 108 + k), kBlack);
        }
        EXPECT_EQ(grid.at(275 + c.edge, 500), kKey);
        EXPECT_EQ(grid.at(272 - c.edge, 500), kKey);
        EXPECT_EQ(grid.at(500, 109 + c.edge), kKey);
        EXPECT_EQ(grid.at(0, 500), kLine);
        EXPECT_EQ(grid.at(1919, 500), kLine);
        EXPECT_EQ(grid.at(600, 600), kKey);
    }
}

// With the edge, real text drawn by the system comes out as without it, pixel for pixel, and
// only pixels of the key around the lines, texts and outline turn black or white: every pixel
// of an element has its edge all round, as wide as the edge, and no element pixel meets the key.
TEST(GridPainter, TheEdgeTakesOnlyTheKeyAndRingsEveryElement) {
    const struct {
        const char* settings;
        UINT dpi;
        int edge;
    } cases[] = {
        {R"({"line_color": "#00FF9C"})", 96, 1},
        {R"({"line_color": "#1030A0", "font_size": 30})", 144, 2},
        {R"({"line_color": "#808080", "line_width": 1})", 192, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " at " + std::to_string(c.dpi));
        const int width = 1366;
        const int height = 768;
        const std::string edgeless =
            std::string(c.settings)
                .replace(std::string(c.settings).size() - 1, 1, R"(, "contrast_edge": false})");
        const PaintedGrid with(width, height, c.settings, grid::Cell{2, 3}, 5, c.dpi);
        const PaintedGrid without(width, height, edgeless.c_str(), grid::Cell{2, 3}, 5, c.dpi);
        const auto fill = pixel_of(kHighlight);
        int changed_element = 0;
        int edge_pixels = 0;
        int touching = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb before = without.at(x, y);
                const Rgb after = with.at(x, y);
                if (before != after) {
                    // The highlight's fill has the outline's colour: under an edge it is not
                    // an element.
                    const bool beneath = before == kKey || pixel_of(before) == fill;
                    if (!beneath || (after != kBlack && after != kWhite)) ++changed_element;
                    ++edge_pixels;
                }
                // An element of the drawing without the edge: its pixels, with it, see no key.
                if (before == kKey || before == kHighlight) continue;
                for (int dy = -c.edge; dy <= c.edge; ++dy) {
                    for (int dx = -c.edge; dx <= c.edge; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                            with.at(nx, ny) == kKey) {
                            ++touching;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(changed_element, 0);
        EXPECT_EQ(touching, 0);
        EXPECT_GT(edge_pixels, 10000);
    }
}

TEST(GridPainter, OnlyExactColoursSoTheColourKeyLeavesNoFringe) {
    const PaintedGrid grid(1400, 1000, "{}", grid::Cell{2, 3});
    const auto counts = grid.colour_counts(0, 0, grid.width(), grid.height());
    const std::set<std::uint32_t> allowed = {0x010203, 0x00FF9C, 0xFF0063, 0xFFD60A, 0x000000};
    for (const auto& [colour, count] : counts) {
        EXPECT_TRUE(allowed.count(colour)) << std::hex << colour << " x" << std::dec << count;
    }
    // Headers and cell labels are there: the top-left cell holds the header colour (letter A,
    // number 1) and the line colour's label in its corner.
    const auto a1 = grid.colour_counts(3, 3, 198, 98);
    EXPECT_GT(a1.count(0xFF0063) ? a1.at(0xFF0063) : 0, 20);
    EXPECT_GT(a1.count(0x00FF9C) ? a1.at(0x00FF9C) : 0, 20);
}

TEST(GridPainter, HighlightStippleCoversItsShareOfTheCell) {
    // Each pattern's 4 x 4 tile, repeating from the canvas origin: row y % 4, column x % 4.
    const struct {
        const char* settings;
        int painted_of_16;
        const char* tile[4];
    } cases[] = {
        {"{}", 4, {"#...", "..#.", "#...", "..#."}},
        {R"({"highlight_opacity_stipple": "gray50"})", 8, {"#.#.", ".#.#", "#.#.", ".#.#"}},
        {R"({"highlight_opacity_stipple": "gray75"})", 12, {".###", "##.#", ".###", "##.#"}},
        {R"({"highlight_opacity_stipple": "gray12"})", 2, {"#...", "....", "..#.", "...."}},
        {R"({"highlight_opacity_stipple": ""})", 16, {"####", "####", "####", "####"}},
        {R"({"highlight_opacity_stipple": "checkers"})", 4, {"#...", "..#.", "#...", "..#."}},
    };
    for (const auto& c : cases) {
        // Cell (3, 4) of a 700 x 1000 grid spans x 300..400 and y 400..500. A patch in its
        // middle holds neither lines nor labels.
        const PaintedGrid grid(700, 1000, c.settings, grid::Cell{3, 4});
        const auto counts = grid.colour_counts(320, 420, 352, 452);
        const int painted = counts.count(0xFFD60A) ? counts.at(0xFFD60A) : 0;
        // The patch is 32 pixels each way, a multiple of 4, so it holds whole tiles only: with 4
        // of 16 painted, 1024 * 4 / 16 = 256 pixels. The sum on the next line then rules out a
        // third colour.
        EXPECT_EQ(painted, 32 * 32 * c.painted_of_16 / 16) << c.settings;
        EXPECT_EQ(painted + (counts.count(0x010203) ? counts.at(0x010203) : 0), 32 * 32);
        // The outline is 3 pixels wide on the cell's edge, in the highlight colour.
        EXPECT_EQ(grid.at(350, 401), kHighlight) << c.settings;
        for (int y = 420; y < 452; ++y) {
            for (int x = 320; x < 352; ++x) {
                // The tile is indexed by canvas position, not by position in the cell. For the
                // default at (322, 421), row 421 % 4 = 1 and column 322 % 4 = 2 pick the '#' in
                // "..#.", so that pixel is painted.
                const bool painted_here = c.tile[y % 4][x % 4] == '#';
                ASSERT_EQ(grid.at(x, y), painted_here ? kHighlight : kKey)
                    << c.settings << " at " << x << "," << y;
            }
        }
    }
}

// Each keypad number, drawn once by itself and laid at its place, has exactly the pixels that
// drawing it there directly gives; the filled ninth's number lies over the fill.
TEST(GridPainter, KeypadNumbersAreTheirTextAtTheirPlace) {
    const PaintedGrid grid(1400, 1000, "{}", grid::Cell{3, 4}, 5);
    const grid::KeypadItem& keypad = *grid::keypad_of(grid.items());
    ASSERT_EQ(keypad.numbers.size(), 9u);
    PixelBuffer direct;
    direct.resize(1400, 1000);
    std::fill(direct.pixels(), direct.pixels() + 1400 * 1000, pixel_of(kKey));
    SetBkMode(direct.dc(), TRANSPARENT);
    SetTextColor(direct.dc(), to_colorref(kLine));
    for (const grid::TextItem& number : keypad.numbers) {
        const FontHandle handle = create_point_font(wide(number.font.family), number.font.points,
                                                    96, NONANTIALIASED_QUALITY);
        const SelectionScope selected(direct.dc(), handle.get());
        const std::wstring text = wide(number.text);
        SIZE size{};
        GetTextExtentPoint32W(direct.dc(), text.c_str(), 1, &size);
        const grid::TextCorner corner = grid::text_top_left(number, size.cx, size.cy);
        TextOutW(direct.dc(), corner.left, corner.top, text.c_str(), 1);
        GdiFlush();
        int drawn = 0;
        for (int y = corner.top - 1; y <= corner.top + size.cy; ++y) {
            for (int x = corner.left - 1; x <= corner.left + size.cx; ++x) {
                const bool text_here = (direct.pixels()[y * 1400 + x] & 0xFFFFFF) == 0x00FF9C;
                drawn += text_here;
                ASSERT_EQ(grid.at(x, y) == kLine, text_here)
                    << number.text << " at " << x << "," << y;
            }
        }
        EXPECT_GT(drawn, 10) << number.text;
    }
    // Around number 5, in the filled ninth, the fill shows.
    const auto middle = grid.colour_counts(
        static_cast<int>(keypad.fill_x0) + 2, static_cast<int>(keypad.fill_y0) + 2,
        static_cast<int>(keypad.fill_x1) - 2, static_cast<int>(keypad.fill_y1) - 2);
    EXPECT_GT(middle.count(0xFFD60A) ? middle.at(0xFFD60A) : 0, 100);
    EXPECT_GT(middle.count(0x00FF9C) ? middle.at(0x00FF9C) : 0, 10);
}

// With the system's own fonts, at the sizes and DPIs of a laptop, a desktop, a portrait and a
// 4K monitor: the keypad changes nothing outside its cell and nothing of the cell's label (its
// measured box and room for an edge around it); each pixel it adds in the line colour belongs to
// an inner line or to a number's measured box, so the number's glyphs stay where the box is
// placed. The fill, which differs with the keypad, is left out of the comparison.
TEST(GridPainter, TheKeypadLeavesTheLabelAndAllOutsideItsCellAsTheyAre) {
    const struct {
        int width, height;
        UINT dpi;
        bool drawn;  // whether anything of the keypad shows but its fill
    } cases[] = {{1366, 768, 96, true},
                 {1920, 1080, 144, true},
                 {1920, 1080, 96, true},
                 {1080, 1920, 120, true},
                 {3840, 2160, 192, true},
                 {1366, 768, 144, true},
                 // The cell's label, taller than the cell, leaves the keypad no room.
                 {800, 600, 288, false}};
    const std::uint32_t line = pixel_of(kLine);
    const std::uint32_t fill = pixel_of(kHighlight);
    for (const auto& c : cases) {
        for (const grid::Cell cell : {grid::Cell{3, 3}, grid::Cell{6, 9}, grid::Cell{0, 0}}) {
            const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                      " at " + std::to_string(c.dpi) + ", cell " +
                                      std::to_string(cell.column_index) + "," +
                                      std::to_string(cell.row_index);
            PaintedGrid on(c.width, c.height, "{}", cell, 5, c.dpi);
            const PaintedGrid off(c.width, c.height, "{}", cell, std::nullopt, c.dpi);
            const grid::KeypadItem& keypad = *grid::keypad_of(on.items());
            const grid::TextMeasure measure = on.text_measure();
            const auto box_of = [&](const grid::TextItem& text) {
                const grid::TextExtent size = measure.size(text.font, text.text);
                const grid::TextCorner corner = grid::text_top_left(
                    text, static_cast<int>(size.width), static_cast<int>(size.height));
                return RECT{corner.left, corner.top, corner.left + static_cast<LONG>(size.width),
                            corner.top + static_cast<LONG>(size.height)};
            };
            // The cell's label: the two texts anchored at their bottom right inside the cell.
            const Box bounds = grid::highlight_bounds(*grid::highlight_of(on.items()));
            const RECT cell_rect{bounds.left, bounds.top, bounds.left + bounds.width,
                                 bounds.top + bounds.height};
            RECT label{};
            for (const grid::DrawItem& item : on.items()) {
                const auto* text = std::get_if<grid::TextItem>(&item);
                if (text == nullptr || text->anchor != grid::Anchor::bottom_right) continue;
                const POINT anchor{static_cast<LONG>(text->x), static_cast<LONG>(text->y)};
                if (!PtInRect(&cell_rect, anchor)) continue;
                const RECT box = box_of(*text);
                UnionRect(&label, &label, &box);
            }
            ASSERT_FALSE(IsRectEmpty(&label)) << where;
            const int edge = grid::contrast_edge_width(c.dpi);
            InflateRect(&label, 2 * edge, 2 * edge);
            std::vector<RECT> allowed;
            for (const grid::LineItem& inner : keypad.lines) {
                const Box pixels = grid::line_box(inner);
                allowed.push_back(RECT{pixels.left, pixels.top, pixels.left + pixels.width,
                                       pixels.top + pixels.height});
            }
            for (const grid::TextItem& number : keypad.numbers) allowed.push_back(box_of(number));
            int added = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * c.width + x;
                    std::uint32_t with = on.pixels()[at] & 0xFFFFFF;
                    std::uint32_t without = off.pixels()[at] & 0xFFFFFF;
                    const POINT p{x, y};
                    if (!PtInRect(&cell_rect, p)) {
                        ASSERT_EQ(with, without)
                            << where << ": outside the cell at " << x << "," << y;
                        continue;
                    }
                    if (with == fill) with = pixel_of(kKey);
                    if (without == fill) without = pixel_of(kKey);
                    if (PtInRect(&label, p)) {
                        ASSERT_EQ(with, without) << where << ": in the label at " << x << "," << y;
                    }
                    if (with == line && without != line) {
                        ++added;
                        ASSERT_TRUE(std::any_of(allowed.begin(), allowed.end(),
                                                [&](const RECT& r) { return PtInRect(&r, p); }))
                            << where << ": a keypad pixel astray at " << x << "," << y;
                    }
                }
            }
            EXPECT_EQ(added > 0, c.drawn) << where;
        }
    }
}

// The same pixels whatever the band: boundaries through labels (non-anti-aliased text drawn in
// two bands comes out whole), through lines and through the highlight's outline and fill, with
// the contrast edge and without.
TEST(GridPainter, PaintingInBandsEqualsPaintingWhole) {
    const int width = 1400;
    const int height = 1000;
    for (const char* settings : {R"({"line_width": 5, "font_size": 40})",
                                 R"({"line_width": 5, "font_size": 40, "contrast_edge": false})"}) {
        const auto style =
            grid::grid_style_from_settings(merge_over_defaults(*json::parse(settings)));
        const auto paint = [&](int band_rows, std::optional<grid::Cell> cell,
                               grid::StippleForm form, std::optional<int> ninth = std::nullopt) {
            GridPainter painter(band_rows);
            const auto items =
                grid::grid_drawing(width, height, style, cell, painter.text_measure(96), ninth);
            PixelBuffer target;
            target.resize(width, height);
            testing::paint_whole_drawing(painter, target.dc(), width, height, kKey, items, 96,
                                         form);
            GdiFlush();
            return testing::CanvasWindow::masked(target.pixels(), width * height);
        };
        for (grid::StippleForm form : {grid::StippleForm::tile, grid::StippleForm::rows}) {
            const auto whole = paint(height, grid::Cell{2, 4}, form);
            const auto with_keypad = paint(height, grid::Cell{2, 4}, form, 8);
            for (int band_rows : {1, 7, 33, 100, 187}) {
                EXPECT_TRUE(paint(band_rows, grid::Cell{2, 4}, form) == whole)
                    << settings << " " << band_rows;
                EXPECT_TRUE(paint(band_rows, grid::Cell{2, 4}, form, 8) == with_keypad)
                    << settings << " " << band_rows;
            }
        }
    }
}

TEST(GridPainter, EachPaintStartsFromAClearBuffer) {
    PaintedGrid grid(700, 1000, "{}", grid::Cell{3, 4});
    const auto with_highlight = grid.colour_counts(0, 0, 700, 1000);
    // The same painter and buffer again, now without a highlight: any highlight pixel still there
    // would come from the paint before.
    grid.repaint("{}", std::nullopt);
    EXPECT_EQ(grid.colour_counts(0, 0, 700, 1000).count(0xFFD60A), 0u);
    grid.repaint("{}", grid::Cell{3, 4});
    EXPECT_EQ(grid.colour_counts(0, 0, 700, 1000), with_highlight);
}

}  // namespace
}  // namespace tavrix
