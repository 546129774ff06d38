#include "overlay/grid_painter.hpp"

#include <algorithm>
#include <optional>
#include <variant>

#include "shell/point_font.hpp"
#include "shell/wide_text.hpp"

namespace tavrix {

namespace {

// Fonts and measured sizes beyond these many are let go all at once; a drawing uses two fonts
// and some twenty texts, and fitting the keypad's numbers a few sizes of nine more.
constexpr std::size_t kMaxCachedFonts = 8;
constexpr std::size_t kMaxCachedSizes = 512;
constexpr std::size_t kMaxDrawnTexts = 64;  // a keypad has nine

// A text placed on the canvas: its item, its text as the system takes it and the box it covers.
struct PlacedText {
    const grid::TextItem* item;
    std::wstring text;
    grid::TextCorner corner;
    SIZE size;
};

}  // namespace

GridPainter::GridPainter(int band_rows)
    : measure_dc_(CreateCompatibleDC(nullptr)), band_rows_(band_rows) {}

int GridPainter::band_rows(int width) const {
    if (band_rows_ > 0) return band_rows_;
    return std::max(1, kBandBytes / (4 * std::max(width, 1)));
}

grid::PixelView GridPainter::band_view(int top, int rows) const {
    return grid::PixelView{band_.pixels(), band_.width(), rows, top};
}

HFONT GridPainter::font_for(const grid::FontSpec& font, UINT dpi) {
    const auto key = std::make_tuple(font.family, font.points, dpi);
    if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second.get();
    if (fonts_.size() >= kMaxCachedFonts) {
        // None of them is selected anywhere between paints, so all can go.
        fonts_.clear();
    }
    FontHandle created =
        create_point_font(wide(font.family), font.points, dpi, NONANTIALIASED_QUALITY);
    const HFONT handle = created.get();
    fonts_.emplace(key, std::move(created));
    return handle;
}

grid::TextMeasure GridPainter::text_measure(UINT dpi) {
    return grid::TextMeasure{static_cast<int>(dpi),
                             [this, dpi](const grid::FontSpec& font, std::string_view text) {
                                 return text_size(font, text, dpi);
                             }};
}

grid::TextExtent GridPainter::text_size(const grid::FontSpec& font, std::string_view text,
                                        UINT dpi) {
    if (!measure_dc_) return {};
    const auto found =
        text_sizes_.find(std::make_tuple(std::string_view(font.family), font.points, dpi, text));
    if (found != text_sizes_.end()) return found->second;
    if (text_sizes_.size() >= kMaxCachedSizes) text_sizes_.clear();
    const std::wstring wide_text = wide(text);
    const SelectionScope selected(measure_dc_.get(), font_for(font, dpi));
    SIZE size{};
    GetTextExtentPoint32W(measure_dc_.get(), wide_text.c_str(), static_cast<int>(wide_text.size()),
                          &size);
    const grid::TextExtent extent{static_cast<double>(size.cx), static_cast<double>(size.cy)};
    text_sizes_.emplace(std::make_tuple(font.family, font.points, dpi, std::string(text)), extent);
    return extent;
}

bool GridPainter::prepare(int width, int height, Rgb background,
                          const std::vector<grid::DrawItem>& items, UINT dpi) {
    fixed_layer_ = grid::FixedLayer{};
    fixed_edges_ = grid::FixedLayer{};
    if (height <= 0 || !band_.resize(width, band_rows(width))) return false;
    background_ = pixel_of(background);
    dpi_ = dpi;
    HDC dc = band_.dc();
    // Each text measured and placed once, for all the bands it crosses.
    std::vector<PlacedText> texts;
    for (const grid::DrawItem& item : items) {
        if (const auto* text = std::get_if<grid::TextItem>(&item)) {
            PlacedText placed{text, wide(text->text), {}, {}};
            const SelectionScope selected(dc, font_for(text->font, dpi));
            GetTextExtentPoint32W(dc, placed.text.c_str(), static_cast<int>(placed.text.size()),
                                  &placed.size);
            placed.corner = grid::text_top_left(*text, placed.size.cx, placed.size.cy);
            texts.push_back(std::move(placed));
        }
    }
    SetBkMode(dc, TRANSPARENT);
    const int rows_per_band = band_.height();
    for (int top = 0; top < height; top += rows_per_band) {
        const grid::PixelView band = band_view(top, std::min(rows_per_band, height - top));
        GdiFlush();  // what GDI drew into the last band is in the buffer before it is cleared
        std::fill(band.pixels, band.pixels + static_cast<std::ptrdiff_t>(width) * band.height,
                  background_);
        auto text = texts.begin();
        for (const grid::DrawItem& item : items) {
            if (const auto* line = std::get_if<grid::LineItem>(&item)) {
                GdiFlush();  // text drawn earlier must be in the buffer before pixels are written
                grid::paint_line(band, *line);
            } else if (std::holds_alternative<grid::TextItem>(item)) {
                // A glyph may reach a little beyond its measured box: a text is drawn in every
                // band within a text's height of it.
                const PlacedText& placed = *text++;
                if (placed.corner.top + 2 * placed.size.cy <= top ||
                    placed.corner.top - placed.size.cy >= top + band.height) {
                    continue;
                }
                const SelectionScope selected(dc, font_for(placed.item->font, dpi));
                SetTextColor(dc, to_colorref(placed.item->color));
                TextOutW(dc, placed.corner.left, placed.corner.top - top, placed.text.c_str(),
                         static_cast<int>(placed.text.size()));
            }
        }
        GdiFlush();
        grid::add_rows(fixed_layer_, band, background_);
    }
    fixed_edges_ = grid::edge_layer(fixed_layer_, grid::fixed_edges(items));
    return true;
}

const GridPainter::DrawnText& GridPainter::drawn_text(const grid::TextItem& text) {
    const auto key = std::make_tuple(text.font.family, text.font.points, dpi_, pixel_of(text.color),
                                     text.edge, text.text);
    if (const auto found = drawn_texts_.find(key); found != drawn_texts_.end()) {
        return found->second;
    }
    DrawnText drawn{{}, 0, {}, {}};
    const std::wstring wide_text = wide(text.text);
    const HFONT font = font_for(text.font, dpi_);
    {
        const SelectionScope selected(measure_dc_.get(), font);
        GetTextExtentPoint32W(measure_dc_.get(), wide_text.c_str(),
                              static_cast<int>(wide_text.size()), &drawn.size);
    }
    drawn.margin = drawn.size.cy + text.edge;
    const int width = drawn.size.cx + 2 * drawn.margin;
    const int height = drawn.size.cy + 2 * drawn.margin;
    if (text_buffer_.resize(width, height)) {
        HDC dc = text_buffer_.dc();
        std::fill(text_buffer_.pixels(),
                  text_buffer_.pixels() + static_cast<std::ptrdiff_t>(width) * height, background_);
        const SelectionScope selected(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, to_colorref(text.color));
        TextOutW(dc, drawn.margin, drawn.margin, wide_text.c_str(),
                 static_cast<int>(wide_text.size()));
        GdiFlush();
        grid::add_rows(drawn.runs, grid::PixelView{text_buffer_.pixels(), width, height, 0},
                       background_);
        if (text.edge > 0) {
            drawn.edge = grid::edge_layer(drawn.runs, {grid::edge_of(text.color, text.edge)});
        }
    }
    return drawn_texts_.emplace(key, std::move(drawn)).first->second;
}

grid::KeypadPixels GridPainter::keypad_pixels(const grid::KeypadItem& keypad) {
    // Let go of them all at once, not while this keypad's are being gathered.
    if (drawn_texts_.size() + keypad.numbers.size() > kMaxDrawnTexts) drawn_texts_.clear();
    grid::KeypadPixels pixels{&keypad, {}, {}};
    const std::size_t count = std::min(keypad.numbers.size(), pixels.numbers.size());
    for (std::size_t n = 0; n < count; ++n) {
        const DrawnText& drawn = drawn_text(keypad.numbers[n]);
        const grid::TextCorner corner =
            grid::text_top_left(keypad.numbers[n], drawn.size.cx, drawn.size.cy);
        const int left = corner.left - drawn.margin;
        const int top = corner.top - drawn.margin;
        pixels.numbers[n] = grid::PlacedLayer{left, top, &drawn.runs};
        pixels.number_edges[n] = grid::PlacedLayer{left, top, &drawn.edge};
    }
    return pixels;
}

void GridPainter::paint(HDC target, const Box& area, const grid::RectangleItem* highlight,
                        grid::StippleForm form, const grid::KeypadItem* keypad) {
    if (!band_) return;
    // The keypad's numbers, each drawn once into a buffer of its own, are ready before the
    // first band is composed.
    std::optional<grid::KeypadPixels> placed_keypad;
    if (keypad != nullptr && highlight != nullptr) placed_keypad = keypad_pixels(*keypad);
    const Box part = grid::clipped_to_canvas(area, fixed_layer_.width, fixed_layer_.height);
    const int bottom = part.top + part.height;
    for (int top = part.top; top < bottom; top += band_.height()) {
        const grid::PixelView band = band_view(top, std::min(band_.height(), bottom - top));
        GdiFlush();  // the last band's copy has read the buffer before it is written again
        grid::compose(band, Box{part.left, top, part.width, band.height}, background_, highlight,
                      form, fixed_layer_, fixed_edges_, placed_keypad ? &*placed_keypad : nullptr);
        BitBlt(target, part.left, top, part.width, band.height, band_.dc(), part.left, 0, SRCCOPY);
    }
}

}  // namespace tavrix
