/*
 * Supplies the button captions that change with the overlay's state; monitor index 0 reads
 * "Screen: 1".
 */
#include "panel/panel_texts.hpp"

namespace tavrix {

std::string_view toggle_button_text(bool grid_visible) {
    return grid_visible ? kHideGridText : kShowGridText;
}

std::string monitor_button_text(std::size_t monitor_index) {
    return "Screen: " + std::to_string(monitor_index + 1);
}

}  // namespace tavrix
