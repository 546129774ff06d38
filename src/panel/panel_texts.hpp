// The words the control window and the About window show.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix {

inline constexpr std::string_view kHideGridText = "Hide Grid";
inline constexpr std::string_view kShowGridText = "Show Grid";
inline constexpr std::string_view kChangeColourText = "Change Grid Colour";
inline constexpr std::string_view kAboutText = "About";
inline constexpr std::string_view kExitText = "Exit";
inline constexpr std::string_view kCloseText = "Close";

inline constexpr std::string_view kColourDialogTitle = "Choose grid colour";
inline constexpr std::string_view kAboutTitle = "About Tavrix";
inline constexpr std::string_view kAboutDescription =
    "Tavrix, version 2. A client-side application to be used when sharing screens, so that "
    "support staff can direct clients to a screen location.";
inline constexpr std::string_view kAboutCredit =
    "Made by the Tavrix developers for everyone who helps over a shared screen.";

// The toggle button offers what a press would do.
std::string_view toggle_button_text(bool grid_visible);

// "Screen: " and the one-based number of the monitor the overlay covers.
std::string monitor_button_text(std::size_t monitor_index);

}  // namespace tavrix
