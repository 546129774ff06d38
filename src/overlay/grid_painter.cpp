#include "overlay/grid_painter.hpp"

#include <algorithm>
#include <variant>

#include "shell/point_font.hpp"
#include "shell/wide_text.hpp"

namespace tavrix {

namespace {

// Fonts and measured widths beyond these many are let go all at once; a drawing uses two
// fonts and some twenty texts.
constexpr std::size_t kMaxCachedFonts = 8;
constexpr std::size_t kMaxCachedWidths = 512;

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

double GridPainter::text_width(const grid::FontSpec& font, std::string_view text, UINT dpi) {
    if (!measure_dc_) return 0.0;
    const auto found =
        text_widths_.find(std::make_tuple(std::string_view(font.family), font.points, dpi, text));
    if (found != text_widths_.end()) return found->second;
    if (text_widths_.size() >= kMaxCachedWidths) text_widths_.clear();
    const std::wstring wide_text = wide(text);
    const SelectionScope selected(measure_dc_.get(), font_for(font, dpi));
    SIZE size{};
    GetTextExtentPoint32W(measure_dc_.get(), wide_text.c_str(), static_cast<int>(wide_text.size()),
                          &size);
    text_widths_.emplace(std::make_tuple(font.family, font.points, dpi, std::string(text)),
                         size.cx);
    return size.cx;
}

bool GridPainter::prepare(int width, int height, Rgb background,
                          const std::vector<grid::DrawItem>& items, UINT dpi) {
    fixed_layer_ = grid::FixedLayer{};
    if (height <= 0 || !band_.resize(width, band_rows(width))) return false;
    background_ = pixel_of(background);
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
    return true;
}

void GridPainter::paint(HDC target, const Box& area, const grid::RectangleItem* highlight,
                        grid::StippleForm form) {
    if (!band_) return;
    const Box part = grid::clipped_to_canvas(area, fixed_layer_.width, fixed_layer_.height);
    const int bottom = part.top + part.height;
    for (int top = part.top; top < bottom; top += band_.height()) {
        const grid::PixelView band = band_view(top, std::min(band_.height(), bottom - top));
        GdiFlush();  // the last band's copy has read the buffer before it is written again
        grid::compose(band, Box{part.left, top, part.width, band.height}, background_, highlight,
                      form, fixed_layer_);
        BitBlt(target, part.left, top, part.width, band.height, band_.dc(), part.left, 0, SRCCOPY);
    }
}

}  // namespace tavrix
