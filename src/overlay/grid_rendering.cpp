// Drawing the grid on the overlay's canvas: every drawing hands the canvas the whole list of
// items, and the canvas paints again what changed.
#include "shell/core/settings.hpp"
#include "shell/dpi_awareness.hpp"
#include "shell/screen_grid_overlay.hpp"

namespace tavrix {

void ScreenGridOverlay::_draw_grid() {
    if (!canvas) return;
    const int width = canvas->width();
    const int height = canvas->height();
    if (!grid::laid_out(width, height) || !grid_visible) {
        canvas->delete_all();
        return;
    }
    // Every drawing replaces all items at once; the canvas paints again what changed.
    canvas->set_items(grid::grid_drawing(
        width, height, grid::grid_style_from_settings(config, window_dpi(root.get())), hovered_cell,
        canvas->text_measure(), hovered_ninth));
}

void ScreenGridOverlay::toggle_contrast_edge() {
    config.set(kContrastEdgeKey, json::Value::from_bool(!contrast_edge_on(config)));
    save_settings(kContrastEdgeKey);
    if (grid_visible) _draw_grid();
}

void ScreenGridOverlay::_redraw() {
    _draw_grid();
    if (canvas) canvas->invalidate();  // a change of size or place shows the whole drawing anew
}

}  // namespace tavrix
