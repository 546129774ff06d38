// Paints drawing items with GDI into an off-screen 32-bit buffer and copies it to the window
// in one piece, so a redraw never flickers. Lines and the highlight are written as exact
// pixels; text is drawn without anti-aliasing, so that every pixel is either the text colour
// or what lay beneath: a blend with the transparent colour would show as a dark fringe.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "overlay/grid_drawing.hpp"
#include "shell/win32_handles.hpp"

namespace tavrix {

class GridPainter {
public:
    GridPainter();
    GridPainter(const GridPainter&) = delete;
    GridPainter& operator=(const GridPainter&) = delete;
    ~GridPainter();

    // Clears the buffer to `background`, paints `items` over it in order and copies the
    // result to `target`. Fonts are sized for `dpi`.
    void paint(HDC target, int width, int height, Rgb background,
               const std::vector<grid::DrawItem>& items, UINT dpi);

    double text_width(const grid::FontSpec& font, std::string_view text, UINT dpi);

private:
    struct BackBuffer {
        MemoryDc dc;
        BitmapHandle bitmap;
        HGDIOBJ previous_bitmap = nullptr;
        std::uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
    };

    MemoryDc measure_dc_;
    HGDIOBJ measure_dc_font_ = nullptr;
    BackBuffer buffer_;
    std::map<std::tuple<std::string, int, UINT>, FontHandle> fonts_;

    void ensure_buffer(int width, int height);
    void release_buffer();
    HFONT font_for(const grid::FontSpec& font, UINT dpi);
    void fill_pixels(int x0, int y0, int x1, int y1, Rgb color, const grid::StippleMask* mask);
    void paint_line(const grid::LineItem& line);
    void paint_rectangle(const grid::RectangleItem& rectangle);
    void paint_text(const grid::TextItem& text, UINT dpi);
};

}  // namespace tavrix
