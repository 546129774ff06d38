#include "overlay/grid_painter.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "shell/wide_text.hpp"

namespace tavrix {

namespace {

// The buffer is a top-down 32-bit DIB: one 0x00RRGGBB word per pixel.
std::uint32_t pixel_value(Rgb color) {
    return (static_cast<std::uint32_t>(color.red) << 16) |
           (static_cast<std::uint32_t>(color.green) << 8) | color.blue;
}

int to_pixel(double coordinate) { return static_cast<int>(std::lround(coordinate)); }

// Fonts beyond this many are let go all at once; a drawing uses two.
constexpr std::size_t kMaxCachedFonts = 8;

}  // namespace

GridPainter::GridPainter() : measure_dc_(CreateCompatibleDC(nullptr)) {
    if (measure_dc_) measure_dc_font_ = GetCurrentObject(measure_dc_.get(), OBJ_FONT);
}

GridPainter::~GridPainter() {
    release_buffer();
    if (measure_dc_) SelectObject(measure_dc_.get(), measure_dc_font_);
}

void GridPainter::release_buffer() {
    if (buffer_.dc && buffer_.previous_bitmap)
        SelectObject(buffer_.dc.get(), buffer_.previous_bitmap);
    buffer_ = BackBuffer{};
}

void GridPainter::ensure_buffer(int width, int height) {
    if (buffer_.pixels && buffer_.width == width && buffer_.height == height) return;
    release_buffer();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BackBuffer fresh;
    fresh.dc.reset(CreateCompatibleDC(nullptr));
    fresh.bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!fresh.dc || !fresh.bitmap || bits == nullptr) return;
    fresh.previous_bitmap = SelectObject(fresh.dc.get(), fresh.bitmap.get());
    fresh.pixels = static_cast<std::uint32_t*>(bits);
    fresh.width = width;
    fresh.height = height;
    buffer_ = std::move(fresh);
}

HFONT GridPainter::font_for(const grid::FontSpec& font, UINT dpi) {
    const auto key = std::make_tuple(font.family, font.points, dpi);
    if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second.get();
    if (fonts_.size() >= kMaxCachedFonts) {
        // None of them is selected anywhere between paints, so all can go.
        fonts_.clear();
    }
    const int pixel_height = std::max(1, MulDiv(font.points, static_cast<int>(dpi), 72));
    FontHandle created(CreateFontW(-pixel_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                   wide(font.family).c_str()));
    const HFONT handle = created.get();
    fonts_.emplace(key, std::move(created));
    return handle;
}

double GridPainter::text_width(const grid::FontSpec& font, std::string_view text, UINT dpi) {
    if (!measure_dc_) return 0.0;
    const std::wstring wide_text = wide(text);
    const SelectionScope selected(measure_dc_.get(), font_for(font, dpi));
    SIZE size{};
    GetTextExtentPoint32W(measure_dc_.get(), wide_text.c_str(), static_cast<int>(wide_text.size()),
                          &size);
    return size.cx;
}

void GridPainter::fill_pixels(int x0, int y0, int x1, int y1, Rgb color,
                              const grid::StippleMask* mask) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, buffer_.width);
    y1 = std::min(y1, buffer_.height);
    const std::uint32_t value = pixel_value(color);
    GdiFlush();  // text drawn earlier must be in the buffer before pixels are written
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.width;
        const std::uint8_t row_mask = mask ? (*mask)[static_cast<std::size_t>(y % 4)] : 0xF;
        for (int x = x0; x < x1; ++x) {
            if ((row_mask >> (x % 4)) & 1) row[x] = value;
        }
    }
}

void GridPainter::paint_line(const grid::LineItem& line) {
    // Lines are horizontal or vertical; a width of w covers w pixels centred on the line.
    const int half = line.width / 2;
    const int x0 = to_pixel(std::min(line.x0, line.x1));
    const int x1 = to_pixel(std::max(line.x0, line.x1));
    const int y0 = to_pixel(std::min(line.y0, line.y1));
    const int y1 = to_pixel(std::max(line.y0, line.y1));
    if (x0 == x1) {
        fill_pixels(x0 - half, y0, x0 - half + line.width, y1, line.color, nullptr);
    } else {
        fill_pixels(x0, y0 - half, x1, y0 - half + line.width, line.color, nullptr);
    }
}

void GridPainter::paint_rectangle(const grid::RectangleItem& rectangle) {
    const int x0 = to_pixel(rectangle.x0);
    const int y0 = to_pixel(rectangle.y0);
    const int x1 = to_pixel(rectangle.x1);
    const int y1 = to_pixel(rectangle.y1);
    const grid::StippleMask mask = grid::stipple_mask(rectangle.stipple);
    fill_pixels(x0, y0, x1, y1, rectangle.fill, &mask);
    // The outline is centred on the rectangle's edges.
    const int w = rectangle.outline_width;
    const int half = w / 2;
    fill_pixels(x0 - half, y0 - half, x1 - half + w, y0 - half + w, rectangle.outline, nullptr);
    fill_pixels(x0 - half, y1 - half, x1 - half + w, y1 - half + w, rectangle.outline, nullptr);
    fill_pixels(x0 - half, y0 - half, x0 - half + w, y1 - half + w, rectangle.outline, nullptr);
    fill_pixels(x1 - half, y0 - half, x1 - half + w, y1 - half + w, rectangle.outline, nullptr);
}

void GridPainter::paint_text(const grid::TextItem& text, UINT dpi) {
    const std::wstring wide_text = wide(text.text);
    HDC dc = buffer_.dc.get();
    const SelectionScope selected(dc, font_for(text.font, dpi));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide_text.c_str(), static_cast<int>(wide_text.size()), &size);
    double left = text.x;
    double top = text.y;
    switch (text.anchor) {
        case grid::Anchor::top_middle: left -= size.cx / 2.0; break;
        case grid::Anchor::middle_left: top -= size.cy / 2.0; break;
        case grid::Anchor::bottom_right:
            left -= size.cx;
            top -= size.cy;
            break;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(text.color.red, text.color.green, text.color.blue));
    TextOutW(dc, to_pixel(left), to_pixel(top), wide_text.c_str(),
             static_cast<int>(wide_text.size()));
}

void GridPainter::paint(HDC target, int width, int height, Rgb background,
                        const std::vector<grid::DrawItem>& items, UINT dpi) {
    if (width <= 0 || height <= 0) return;
    ensure_buffer(width, height);
    if (!buffer_.pixels) return;
    GdiFlush();
    std::fill(buffer_.pixels, buffer_.pixels + static_cast<std::ptrdiff_t>(width) * height,
              pixel_value(background));
    for (const grid::DrawItem& item : items) {
        std::visit(
            [&](const auto& typed) {
                using Item = std::decay_t<decltype(typed)>;
                if constexpr (std::is_same_v<Item, grid::LineItem>) paint_line(typed);
                if constexpr (std::is_same_v<Item, grid::RectangleItem>) paint_rectangle(typed);
                if constexpr (std::is_same_v<Item, grid::TextItem>) paint_text(typed, dpi);
            },
            item);
    }
    GdiFlush();
    BitBlt(target, 0, 0, width, height, buffer_.dc.get(), 0, 0, SRCCOPY);
}

}  // namespace tavrix
