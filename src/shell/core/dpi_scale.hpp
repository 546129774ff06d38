// Lengths given for 96 DPI, at another DPI: the control window's and the About window's layout,
// and the grid's contrast edge, are scaled by it.
#pragma once

namespace tavrix {

// The DPI at which such lengths are what they say.
inline constexpr unsigned kBaseDpi = 96;

// A length of 96 DPI at `dpi`, rounded to the nearest pixel, halves away from zero, as
// Windows' MulDiv(length, dpi, 96) rounds.
int scale_to_dpi(int length, unsigned dpi);

}  // namespace tavrix
