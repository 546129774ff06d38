// Reading the logo: a small PNG decoder (non-interlaced images of 8 bits per channel: grey,
// grey with alpha, RGB, RGBA and palette, with palette transparency), so that the program needs
// no image library. Anything else, and any damaged file, reads as nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/hex_color.hpp"

namespace tavrix {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // four bytes a pixel, rows from the top
};

// Images larger than this on either side are refused (the logo is 100 pixels).
inline constexpr int kMaxPngSide = 4096;

std::optional<RgbaImage> decode_png(std::string_view bytes);

// The image blended over an opaque background, one 0x00RRGGBB word per pixel.
std::vector<std::uint32_t> composite_over(const RgbaImage& image, Rgb background);

// The zlib stream inside a PNG, inflated; nothing when it is damaged or would grow past
// `max_output` bytes.
std::optional<std::vector<std::uint8_t>> zlib_inflate(std::string_view stream,
                                                      std::size_t max_output);

}  // namespace tavrix
