// The drawing surface that fills the overlay window: the items of the current drawing, painted
// on WM_PAINT. Every drawing replaces all items; nothing of the previous one is kept.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "overlay/grid_drawing.hpp"
#include "overlay/grid_painter.hpp"

namespace tavrix {

class GridCanvas {
public:
    GridCanvas(HWND window, Rgb background);

    // The window's client area, which the canvas fills.
    int width() const;
    int height() const;

    void delete_all();
    void set_items(std::vector<grid::DrawItem> items);
    const std::vector<grid::DrawItem>& items() const { return items_; }

    double text_width(const grid::FontSpec& font, std::string_view text);

    void paint(HDC target);

private:
    HWND window_;
    Rgb background_;
    std::vector<grid::DrawItem> items_;
    GridPainter painter_;
};

}  // namespace tavrix
