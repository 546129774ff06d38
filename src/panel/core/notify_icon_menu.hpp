// What the notification icon says and offers: its tooltip, and its menu's items with their
// checks as the program stands now, each running a command of the control window's own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrix {

// "Tavrix" and the grid's state: "Tavrix: grid shown on screen 2", "Tavrix: grid hidden".
std::string notify_icon_tip(bool grid_visible, std::size_t monitor_index);

// The program as the menu shows it when it opens.
struct NotifyMenuState {
    bool grid_visible = true;
    std::size_t monitor_index = 0;
    bool keypad = false;           // the setting `subcells`
    bool contrast_edge = true;     // the setting `contrast_edge`
    bool hide_from_share = false;  // the setting `hide_from_share`
    // Whether the system can leave a window out of screen captures: without that the item of
    // `hide_from_share` is greyed and shows nothing left out.
    bool can_hide_from_share = false;
    bool control_window_shown = true;  // shown, and not minimised
};

struct NotifyMenuItem {
    int command = 0;  // a CommandId
    std::string text;
    bool checked = false;
    bool greyed = false;

    friend bool operator==(const NotifyMenuItem&, const NotifyMenuItem&) = default;
};

// Top to bottom.
std::vector<NotifyMenuItem> notify_menu_items(const NotifyMenuState& state);

}  // namespace tavrix
