// Paints the grid's drawing items to a window through a small off-screen 32-bit buffer, a band
// of whole rows of the canvas, so a redraw never flickers and no buffer of the program's own
// grows with the monitor: a drawing is composed and copied band by band.
//
// The lines, headers and labels (the fixed items) are drawn once with GDI, band by band, and
// kept as the fixed layer, with the layer of their contrast edges worked out from it; every paint
// after that composes the areas it needs from the background, the highlight and that layer, and
// copies just those areas. Lines and the highlight are exact pixels; text is drawn without
// anti-aliasing, so that every pixel is either the text colour or what lay beneath: a blend with
// the transparent colour would show as a dark fringe. Such text comes out the same in any band it
// is cut by.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "overlay/core/grid_composition.hpp"
#include "overlay/core/grid_drawing.hpp"
#include "shell/pixel_buffer.hpp"
#include "shell/win32_handles.hpp"

namespace tavrix {

class GridPainter {
public:
    // The band's size in bytes, whatever the canvas's width: 1 MiB, some 68 rows of a 3840-pixel
    // canvas.
    static constexpr int kBandBytes = 1 << 20;

    // With `band_rows` rows a band (0: as many as kBandBytes hold).
    explicit GridPainter(int band_rows = 0);
    GridPainter(const GridPainter&) = delete;
    GridPainter& operator=(const GridPainter&) = delete;

    // Draws the lines and texts among `items` (not the highlight) over `background` on a canvas
    // of `width` x `height`, with fonts sized for `dpi`, and keeps what they paint. False when
    // no band buffer can be had.
    bool prepare(int width, int height, Rgb background, const std::vector<grid::DrawItem>& items,
                 UINT dpi);

    // Paints `area` of the canvas to the same place of `target`: the background, `highlight`
    // (if any) laid down in `form` with its `keypad` (if any), the fixed layer over it.
    void paint(HDC target, const Box& area, const grid::RectangleItem* highlight,
               grid::StippleForm form, const grid::KeypadItem* keypad = nullptr);

    // How text comes out at `dpi`, as the painter places it: for working out a drawing.
    grid::TextMeasure text_measure(UINT dpi);

private:
    MemoryDc measure_dc_;  // each measurement selects its font for itself and restores it
    int band_rows_;
    PixelBuffer band_;
    std::uint32_t background_ = 0;
    grid::FixedLayer fixed_layer_;
    grid::FixedLayer fixed_edges_;  // around the fixed layer's lines and texts
    UINT dpi_ = 0;                  // of the fixed layer, and of the keypad's numbers
    std::map<std::tuple<std::string, int, UINT>, FontHandle> fonts_;
    // A keypad number drawn by itself, as runs from `margin` pixels left of and above its
    // measured box (a glyph may reach a little beyond it, and its edge beyond that), with the
    // runs of its edge, by font, DPI, colour, edge and text.
    struct DrawnText {
        SIZE size;
        int margin;
        grid::FixedLayer runs;
        grid::FixedLayer edge;
    };
    std::map<std::tuple<std::string, int, UINT, std::uint32_t, int, std::string>, DrawnText>
        drawn_texts_;
    PixelBuffer text_buffer_;  // where they are drawn
    // Looked up with string views, so that a measured text costs no copy.
    std::map<std::tuple<std::string, int, UINT, std::string>, grid::TextExtent, std::less<>>
        text_sizes_;

    // The rows a band holds for a canvas `width` pixels wide.
    int band_rows(int width) const;
    // The band buffer holding canvas rows from `top`, `rows` of them.
    grid::PixelView band_view(int top, int rows) const;
    HFONT font_for(const grid::FontSpec& font, UINT dpi);
    const DrawnText& drawn_text(const grid::TextItem& text);
    grid::KeypadPixels keypad_pixels(const grid::KeypadItem& keypad);
    grid::TextExtent text_size(const grid::FontSpec& font, std::string_view text, UINT dpi);
};

}  // namespace tavrix
