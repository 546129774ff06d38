/*
 * Lays translucent pixels over one opaque colour, channel by channel: the premultiplied colour is
 * added as it stands, and just the background is scaled by the remaining transparency.
 */
#include "shell/core/pixel_blend.hpp"

#include <algorithm>

namespace tavrix {

std::vector<std::uint32_t> blend_premultiplied_over(
    const std::vector<std::uint32_t>& premultiplied_bgra, Rgb background) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(premultiplied_bgra.size());
    for (const std::uint32_t pixel : premultiplied_bgra) {
        const std::uint32_t transparency = 255 - (pixel >> 24);
        const auto channel = [&](int shift, std::uint8_t under) {
            const std::uint32_t over = (pixel >> shift) & 0xFF;
            // Adding 127 rounds to nearest: with alpha 128, 64 over 200 gives 64 + 100 = 164. The
            // cap keeps a channel larger than its alpha from wrapping.
            return static_cast<std::uint8_t>(
                std::min<std::uint32_t>(255, over + (under * transparency + 127) / 255));
        };
        pixels.push_back(pixel_of(Rgb{channel(16, background.red), channel(8, background.green),
                                      channel(0, background.blue)}));
    }
    return pixels;
}

}  // namespace tavrix
