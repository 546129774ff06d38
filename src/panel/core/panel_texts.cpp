/*
 * Chooses and joins the words for the buttons and their tooltips from the state passed in. The
 * grid button's tooltip is made of two button_tooltip results, so both of its lines word a
 * shortcut's state alike.
 */
#include "panel/core/panel_texts.hpp"

namespace tavrix {

std::string_view toggle_button_text(bool grid_visible) {
    return grid_visible ? kHideGridText : kShowGridText;
}

std::string_view toggle_button_tip(bool grid_visible) {
    return grid_visible ? kHideGridTip : kShowGridTip;
}

std::string monitor_button_text(std::size_t monitor_index) {
    return "Screen: " + std::to_string(monitor_index + 1);
}

std::string button_tooltip(std::string_view action, const ShortcutState& shortcut) {
    std::string tip(action);
    const std::string keys = shortcut_text(shortcut.shortcut);
    switch (shortcut.status) {
        // The shortcut's name is left out here, as an off state need not hold a real shortcut.
        case ShortcutState::Status::off: break;
        case ShortcutState::Status::working: tip += " (" + keys + ")"; break;
        case ShortcutState::Status::taken:
            tip += " (" + keys + " is used by another program)";
            break;
        case ShortcutState::Status::repeated:
            tip += " (" + keys + " is already another button's shortcut)";
            break;
        case ShortcutState::Status::types_character:
            tip += " (" + keys + " types a character on this keyboard)";
            break;
    }
    return tip;
}

std::string grid_button_tooltip(bool grid_visible, const ShortcutState& grid_shortcut,
                                bool keypad_on, const ShortcutState& keypad_shortcut) {
    std::string tip = button_tooltip(toggle_button_tip(grid_visible), grid_shortcut);
    // With both shortcuts working, a visible grid and the keypad off, the result is "Hide the grid
    // (Ctrl+Alt+Shift+G)", then "Show the keypad (Ctrl+Alt+Shift+D)" below it for those keys. The
    // grid's line stays even when its own shortcut is off.
    if (keypad_shortcut.status != ShortcutState::Status::off) {
        // A line of its own: the tooltip breaks lines only there.
        tip +=
            "\r\n" + button_tooltip(keypad_on ? kHideKeypadTip : kShowKeypadTip, keypad_shortcut);
    }
    return tip;
}

}  // namespace tavrix
