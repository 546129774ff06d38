// The words the control window and the About window show.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "panel/core/shortcut_settings.hpp"

namespace tavrix {

inline constexpr std::string_view kHideGridText = "Hide Grid";
inline constexpr std::string_view kShowGridText = "Show Grid";
inline constexpr std::string_view kChangeColourText = "Change Grid Colour";
inline constexpr std::string_view kAboutText = "About";
inline constexpr std::string_view kExitText = "Exit";
inline constexpr std::string_view kCloseText = "Close";

// What each button does, as its tooltip says.
inline constexpr std::string_view kHideGridTip = "Hide the grid";
inline constexpr std::string_view kShowGridTip = "Show the grid";
inline constexpr std::string_view kChangeColourTip = "Choose the colour of the grid";
inline constexpr std::string_view kScreenTip = "Move the grid to the next screen";
inline constexpr std::string_view kAboutTip = "What Tavrix is for, and who made it";
inline constexpr std::string_view kExitTip = "End Tavrix";
// What the keypad's shortcut does, in the Hide Grid / Show Grid button's tooltip.
inline constexpr std::string_view kShowKeypadTip = "Show the keypad";
inline constexpr std::string_view kHideKeypadTip = "Hide the keypad";

inline constexpr std::string_view kColourDialogTitle = "Choose grid colour";
inline constexpr std::string_view kAboutTitle = "About Tavrix";
inline constexpr std::string_view kAboutDescription =
    "Tavrix, version 2. A client-side application to be used when sharing screens, so that "
    "support staff can direct clients to a screen location.";
inline constexpr std::string_view kAboutCredit =
    "Made by the Tavrix developers for everyone who helps over a shared screen.";

// The toggle button offers what a press would do.
std::string_view toggle_button_text(bool grid_visible);
std::string_view toggle_button_tip(bool grid_visible);

// "Screen: " and the one-based number of the monitor the overlay covers.
std::string monitor_button_text(std::size_t monitor_index);

// A button's tooltip: what it does, then its shortcut in brackets, or why that does not work;
// no brackets when the shortcut is off.
std::string button_tooltip(std::string_view action, const ShortcutState& shortcut = {});

// The Hide Grid / Show Grid button's tooltip: its own line, then one for the keypad's shortcut,
// which has no button (what a press does now, with the keypad on or off), unless that is off.
std::string grid_button_tooltip(bool grid_visible, const ShortcutState& grid_shortcut,
                                bool keypad_on, const ShortcutState& keypad_shortcut);

}  // namespace tavrix
