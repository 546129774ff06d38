// The logo's pixels as the control window shows them: the system's image codec hands them over
// as premultiplied 32-bit BGRA, and the window has an opaque background to lay them over.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/core/hex_color.hpp"

namespace tavrix {

// Each pixel of `premultiplied_bgra` (blue in the lowest byte, alpha in the highest) over
// `background`: one 0x00RRGGBB word per pixel, as a 32-bit bitmap holds them.
std::vector<std::uint32_t> blend_premultiplied_over(
    const std::vector<std::uint32_t>& premultiplied_bgra, Rgb background);

}  // namespace tavrix
