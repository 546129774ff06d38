// Which cell the pointer is in, and when a highlight may follow it. A highlight appears only
// once the pointer has been seen to move while over the overlay: a pointer that merely rests
// there (at start, or when the grid is shown again) highlights nothing.
//
// States: outside (no last position), waiting (last position set, tracking not started) and
// tracking (started). A sample with no position leads back to outside.
#pragma once

#include <optional>

#include "overlay/core/grid_drawing.hpp"
#include "shell/core/pixel_box.hpp"

namespace tavrix {

// The pointer relative to the canvas origin (the overlay's top-left corner), or nothing when it
// lies outside the canvas or the canvas is not laid out (a side of 1 pixel or less).
std::optional<Point> pointer_on_canvas(int screen_x, int screen_y, int origin_x, int origin_y,
                                       int width, int height);

// The cell under `position`; the last pixel column and row belong to the last cell.
std::optional<grid::Cell> cell_from_pointer(Point position, int width, int height);

// The keypad's ninth of its cell that `position` lies in, the cell parted at its thirds: 1 to 9
// in reading order, 1 top left, 3 top right, 9 bottom right.
std::optional<int> ninth_from_pointer(Point position, int width, int height);

// One sample: updates the tracking pair and returns the cell to highlight (or none).
std::optional<grid::Cell> track_pointer_sample(bool& mouse_tracking_started,
                                               std::optional<Point>& last_pointer_position,
                                               std::optional<Point> sample, int width, int height);

}  // namespace tavrix
