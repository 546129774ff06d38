// The program's fixed colours, as the settings file writes colours.
#pragma once

#include <string_view>

namespace tavrix {

// The colour the system makes transparent in the overlay window.
inline constexpr std::string_view TRANSPARENT_KEY = "#010203";
// Background and text of the control and About windows.
inline constexpr std::string_view CONTROL_BG = "#3DC6F5";
inline constexpr std::string_view CONTROL_TEXT = "#0F172A";

}  // namespace tavrix
