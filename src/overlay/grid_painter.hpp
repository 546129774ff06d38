// Paints the grid's drawing items into an off-screen 32-bit buffer and copies areas of it to a
// window, so a redraw never flickers.
//
// The lines, headers and labels (the fixed items) are drawn once with GDI and kept as the fixed
// layer; every paint after that composes the areas it needs from the background, the highlight
// and that layer, and copies just those areas. Lines and the highlight are exact pixels; text
// is drawn without anti-aliasing, so that every pixel is either the text colour or what lay
// beneath: a blend with the transparent colour would show as a dark fringe.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "overlay/grid_composition.hpp"
#include "overlay/grid_drawing.hpp"
#include "shell/pixel_buffer.hpp"
#include "shell/win32_handles.hpp"

namespace tavrix {

class GridPainter {
public:
    GridPainter();
    GridPainter(const GridPainter&) = delete;
    GridPainter& operator=(const GridPainter&) = delete;

    // Draws the lines and texts among `items` (not the highlight) over `background` on a canvas
    // of `width` x `height`, with fonts sized for `dpi`, and keeps what they paint. False when
    // no buffer of that size can be had.
    bool prepare(int width, int height, Rgb background, const std::vector<grid::DrawItem>& items,
                 UINT dpi);

    // Composes `area` of the canvas into the buffer: the background, `highlight` (if any) laid
    // down in `form`, the fixed layer over it.
    void compose(const Box& area, const grid::RectangleItem* highlight, grid::StippleForm form);

    // Copies `area` of the buffer to the same place of `target`.
    void copy(HDC target, const Box& area) const;

    double text_width(const grid::FontSpec& font, std::string_view text, UINT dpi);

private:
    MemoryDc measure_dc_;  // each measurement selects its font for itself and restores it
    PixelBuffer buffer_;
    std::uint32_t background_ = 0;
    grid::FixedLayer fixed_layer_;
    std::map<std::tuple<std::string, int, UINT>, FontHandle> fonts_;
    // Looked up with string views, so that a measured text costs no copy.
    std::map<std::tuple<std::string, int, UINT, std::string>, double, std::less<>> text_widths_;

    grid::PixelView buffer_view() const;
    HFONT font_for(const grid::FontSpec& font, UINT dpi);
    void paint_text(const grid::TextItem& text, UINT dpi);
};

}  // namespace tavrix
