/*
 * Builds the notification icon's tooltip and menu as plain data from the values passed in; nothing
 * is stored here, so a change of state shows only in a newly built result.
 */
#include "panel/core/notify_icon_menu.hpp"

#include "panel/core/command_ids.hpp"
#include "panel/core/panel_texts.hpp"

namespace tavrix {

std::string notify_icon_tip(bool grid_visible, std::size_t monitor_index) {
    if (!grid_visible) return "Tavrix: grid hidden";
    return "Tavrix: grid shown on screen " + std::to_string(monitor_index + 1);
}

std::vector<NotifyMenuItem> notify_menu_items(const NotifyMenuState& state) {
    // A stored setting can be on where the system cannot honour it; the item is then unchecked as
    // well as greyed, and the setting itself is left alone.
    const bool hidden_from_share = state.can_hide_from_share && state.hide_from_share;
    // Fields go by position: command, text, checked, greyed. An item that stops after its text is
    // unchecked and enabled.
    return {
        {kToggleButtonId, std::string(toggle_button_text(state.grid_visible))},
        {kColorButtonId, std::string(kChangeColourText) + "..."},
        {kScreenButtonId, monitor_button_text(state.monitor_index)},
        {kToggleKeypadCommandId, "Keypad", state.keypad},
        {kToggleContrastEdgeCommandId, "Contrast edge", state.contrast_edge},
        {kToggleHideFromShareCommandId, "Leave the Tavrix window out of the share",
         hidden_from_share, !state.can_hide_from_share},
        {kToggleControlWindowCommandId, "Show the Tavrix window", state.control_window_shown},
        {kAboutButtonId, std::string(kAboutTitle)},
        {kExitButtonId, std::string(kExitText)},
    };
}

}  // namespace tavrix
