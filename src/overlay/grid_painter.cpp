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

}  // namespace

GridPainter::GridPainter() : measure_dc_(CreateCompatibleDC(nullptr)) {}

grid::PixelView GridPainter::buffer_view() const {
    return grid::PixelView{buffer_.pixels(), buffer_.width(), buffer_.height()};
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

void GridPainter::paint_text(const grid::TextItem& text, UINT dpi) {
    const std::wstring wide_text = wide(text.text);
    HDC dc = buffer_.dc();
    const SelectionScope selected(dc, font_for(text.font, dpi));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide_text.c_str(), static_cast<int>(wide_text.size()), &size);
    const grid::TextCorner corner = grid::text_top_left(text, size.cx, size.cy);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, to_colorref(text.color));
    TextOutW(dc, corner.left, corner.top, wide_text.c_str(), static_cast<int>(wide_text.size()));
}

bool GridPainter::prepare(int width, int height, Rgb background,
                          const std::vector<grid::DrawItem>& items, UINT dpi) {
    fixed_layer_ = grid::FixedLayer{};
    if (!buffer_.resize(width, height)) return false;
    background_ = pixel_of(background);
    const grid::PixelView view = buffer_view();
    GdiFlush();
    std::fill(view.pixels, view.pixels + static_cast<std::ptrdiff_t>(width) * height, background_);
    for (const grid::DrawItem& item : items) {
        if (const auto* line = std::get_if<grid::LineItem>(&item)) {
            GdiFlush();  // text drawn earlier must be in the buffer before pixels are written
            grid::paint_line(view, *line);
        } else if (const auto* text = std::get_if<grid::TextItem>(&item)) {
            paint_text(*text, dpi);
        }
    }
    GdiFlush();
    fixed_layer_ = grid::fixed_layer_of(view, background_);
    return true;
}

void GridPainter::compose(const Box& area, const grid::RectangleItem* highlight,
                          grid::StippleForm form) {
    if (!buffer_) return;
    grid::compose(buffer_view(), area, background_, highlight, form, fixed_layer_);
}

void GridPainter::copy(HDC target, const Box& area) const {
    if (!buffer_) return;
    BitBlt(target, area.left, area.top, area.width, area.height, buffer_.dc(), area.left, area.top,
           SRCCOPY);
}

}  // namespace tavrix
