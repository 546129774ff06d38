// Sampling the pointer every 50 ms while the grid can be seen (ScreenGridOverlay::watching),
// and moving the highlight with it. A sample asks the system for the pointer's position alone:
// the overlay's origin is kept as its last move left it.
#include "shell/core/settings.hpp"
#include "shell/screen_grid_overlay.hpp"

namespace tavrix {

std::optional<Point> ScreenGridOverlay::_get_pointer_position() const {
    if (!grid_visible || !root || !canvas) return std::nullopt;
    POINT pointer{};
    if (!GetCursorPos(&pointer)) return std::nullopt;
    return pointer_on_canvas(pointer.x, pointer.y, overlay_origin_.x, overlay_origin_.y,
                             canvas->width(), canvas->height());
}

void ScreenGridOverlay::_track_mouse() {
    const std::optional<Point> sample = _get_pointer_position();
    const int width = canvas ? canvas->width() : 0;
    const int height = canvas ? canvas->height() : 0;
    const std::optional<grid::Cell> cell =
        track_pointer_sample(mouse_tracking_started, last_pointer_position, sample, width, height);
    const std::optional<int> ninth = ninth_to_highlight(cell, sample);
    if (cell != hovered_cell || ninth != hovered_ninth) {
        hovered_cell = cell;
        hovered_ninth = ninth;
        if (grid_visible) _draw_grid();
    }
    look_at_foreground();
}

std::optional<int> ScreenGridOverlay::ninth_to_highlight(std::optional<grid::Cell> cell,
                                                         std::optional<Point> position) const {
    if (!cell || !position || !canvas || !optional_setting_truth(config, kKeypadKey)) {
        return std::nullopt;
    }
    return ninth_from_pointer(*position, canvas->width(), canvas->height());
}

void ScreenGridOverlay::toggle_keypad() {
    config.set(kKeypadKey, json::Value::from_bool(!optional_setting_truth(config, kKeypadKey)));
    save_settings(kKeypadKey);
    hovered_ninth = ninth_to_highlight(hovered_cell, last_pointer_position);
    if (grid_visible) _draw_grid();
}

}  // namespace tavrix
