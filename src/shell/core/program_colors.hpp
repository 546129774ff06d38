// The program's fixed colours, written as the settings file writes colours and checked when the
// program is compiled.
#pragma once

#include "shell/core/hex_color.hpp"

namespace tavrix {

// The colour the system makes transparent in the overlay window.
inline constexpr Rgb TRANSPARENT_KEY = fixed_color("#010203");
// Background and text of the control and About windows.
inline constexpr Rgb CONTROL_BG = fixed_color("#3DC6F5");
inline constexpr Rgb CONTROL_TEXT = fixed_color("#0F172A");

}  // namespace tavrix
