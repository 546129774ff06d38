// The drawing surface that fills the overlay window: the items of the current drawing. Every
// drawing replaces all items; what reaches the window is always what the whole drawing shows,
// but only the areas that changed are painted again: the whole window, on the next WM_PAINT,
// when the lines, headers or labels changed (settings, size, DPI); otherwise just the old and
// the new highlight, at once (between ninths of one cell, the two ninths).
//
// Under Wine the highlight's stipple is laid down in whole rows, the same share of them as the
// tile's share of pixels, instead of the tiled pattern. Wine gives a colour-keyed window the
// shape of its non-key pixels, worked out anew from the whole window whenever it is painted and
// sent to the X server as one rectangle per run of pixels in each row: a tiled stipple is a run
// per dot, some 7,700 rectangles for one cell at 1920 x 1080 and more than the X server accepts
// at 4K (the program died there). A painted row is a single run, so the highlight then costs
// the X server about what a solid one does (whole columns, tried first, cost it nine times
// as much at gray50). The price: under Wine the highlight shows as fine horizontal lines
// rather than even dots. Under Windows the stipple is tiled, as drawn everywhere else.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "overlay/core/grid_composition.hpp"
#include "overlay/core/grid_drawing.hpp"
#include "overlay/grid_painter.hpp"

namespace tavrix {

// How the highlight's stipple suits the system the program runs on.
grid::StippleForm stipple_form_for_this_system();

class GridCanvas {
public:
    GridCanvas(HWND window, Rgb background, grid::StippleForm stipple_form);
    GridCanvas(const GridCanvas&) = delete;
    GridCanvas& operator=(const GridCanvas&) = delete;

    // The window's client area, which the canvas fills.
    int width() const;
    int height() const;

    void delete_all();
    void set_items(std::vector<grid::DrawItem> items);
    const std::vector<grid::DrawItem>& items() const { return items_; }

    // Paints the whole canvas again on the next WM_PAINT.
    void invalidate();

    // How text comes out on the canvas, at the window's DPI.
    grid::TextMeasure text_measure();

    // For WM_PAINT: paints the window's update region, then validates it.
    void paint();

private:
    HWND window_;
    Rgb background_;
    grid::StippleForm stipple_form_;
    std::vector<grid::DrawItem> items_;
    GridPainter painter_;
    // What the fixed layer was prepared from: the items (their highlight aside), size and DPI.
    std::vector<grid::DrawItem> prepared_items_;
    int prepared_width_ = 0;
    int prepared_height_ = 0;
    UINT prepared_dpi_ = 0;

    // Prepares the fixed layer again when the items (their highlight aside), the size or the
    // DPI differ from what it was prepared from; true when it did.
    bool prepare_if_changed();
};

}  // namespace tavrix
