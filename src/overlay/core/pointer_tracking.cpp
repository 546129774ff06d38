/*
 * Turns a screen position into a canvas position, then into a cell and a ninth of it, and decides
 * from successive samples whether a cell may be highlighted. The caller owns the two tracking
 * variables and must pass the same pair each time, as they are the only memory between samples.
 * The cell lookup is shared, so ninth and highlight agree on the cell.
 */
#include "overlay/core/pointer_tracking.hpp"

#include <algorithm>
#include <cmath>

namespace tavrix {

std::optional<Point> pointer_on_canvas(int screen_x, int screen_y, int origin_x, int origin_y,
                                       int width, int height) {
    if (!grid::laid_out(width, height)) return std::nullopt;
    // Widened first, because the difference of two ints can overflow an int.
    const long long x = static_cast<long long>(screen_x) - origin_x;
    const long long y = static_cast<long long>(screen_y) - origin_y;
    if (x < 0 || x >= width || y < 0 || y >= height) return std::nullopt;
    return Point{static_cast<int>(x), static_cast<int>(y)};
}

std::optional<grid::Cell> cell_from_pointer(Point position, int width, int height) {
    if (!grid::laid_out(width, height)) return std::nullopt;
    const double cell_width = static_cast<double>(width) / grid::kColumnCount;
    const double cell_height = static_cast<double>(height) / grid::kRowCount;
    const int column = static_cast<int>(std::floor(position.x / cell_width));
    const int row = static_cast<int>(std::floor(position.y / cell_height));
    // Only the upper end is capped, so a negative position would give a negative index; positions
    // from pointer_on_canvas are never negative.
    return grid::Cell{std::min(column, grid::kColumnCount - 1), std::min(row, grid::kRowCount - 1)};
}

std::optional<int> ninth_from_pointer(Point position, int width, int height) {
    const std::optional<grid::Cell> cell = cell_from_pointer(position, width, height);
    if (!cell) return std::nullopt;
    const double cell_width = static_cast<double>(width) / grid::kColumnCount;
    const double cell_height = static_cast<double>(height) / grid::kRowCount;
    // How many of the cell's two inner thirds lie at or before the position, across and down.
    const auto third = [](int coordinate, int index, double cell_size) {
        // With cells 100 wide, cell 2 has its inner thirds at 233.3 and 266.7, so x = 240 counts 1
        // and x = 270 counts 2.
        return static_cast<int>(coordinate >= grid::cell_third(index, 1, cell_size)) +
               static_cast<int>(coordinate >= grid::cell_third(index, 2, cell_size));
    };
    // Bottom row, left column: 3 * 2 + 0 + 1 = 7.
    return 3 * third(position.y, cell->row_index, cell_height) +
           third(position.x, cell->column_index, cell_width) + 1;
}

std::optional<grid::Cell> track_pointer_sample(bool& mouse_tracking_started,
                                               std::optional<Point>& last_pointer_position,
                                               std::optional<Point> sample, int width, int height) {
    if (!sample) {
        last_pointer_position.reset();
        mouse_tracking_started = false;
        return std::nullopt;
    }
    // The first sample is only kept as a reference; tracking starts at a later one that differs
    // from it, and from then on a resting pointer keeps its highlight.
    if (!mouse_tracking_started) {
        if (!last_pointer_position) {
            last_pointer_position = sample;
            return std::nullopt;
        }
        if (*sample == *last_pointer_position) return std::nullopt;
        mouse_tracking_started = true;
    }
    last_pointer_position = sample;
    return cell_from_pointer(*sample, width, height);
}

}  // namespace tavrix
