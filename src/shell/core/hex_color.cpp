/*
 * Converts colours to text and COLORREF values and compares their lightness. The functions that
 * take text parse it first and return nothing when that fails. The edge colour rests on the
 * contrast ratio, which rests on luminance.
 */
#include "shell/core/hex_color.hpp"

#include <algorithm>
#include <cmath>

namespace tavrix {

std::string format_hex_color(Rgb color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (std::uint8_t channel : {color.red, color.green, color.blue}) {
        // High four bits first: 156 (0x9C) gives '9', then 'C'.
        out.push_back(kDigits[channel >> 4]);
        out.push_back(kDigits[channel & 0xF]);
    }
    return out;
}

Rgb inverted(Rgb color) {
    return Rgb{static_cast<std::uint8_t>(255 - color.red),
               static_cast<std::uint8_t>(255 - color.green),
               static_cast<std::uint8_t>(255 - color.blue)};
}

std::optional<std::string> invert_hex_color(std::string_view hex) {
    const std::optional<Rgb> color = parse_hex_color(hex);
    if (!color) return std::nullopt;
    return format_hex_color(inverted(*color));
}

double relative_luminance(Rgb color) {
    // Undoes the sRGB curve, because the weights below apply to linear light.
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double contrast_ratio(Rgb a, Rgb b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    // Larger over smaller makes the argument order irrelevant; 0.05 keeps the divisor above zero
    // for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb contrast_edge_color(Rgb color) {
    constexpr Rgb black{0, 0, 0};
    constexpr Rgb white{255, 255, 255};
    // A tie goes to black. Pure red has 5.25 against black and 4.00 against white, so black.
    return contrast_ratio(color, black) >= contrast_ratio(color, white) ? black : white;
}

std::optional<std::uint32_t> hex_to_colorref(std::string_view hex) {
    const std::optional<Rgb> color = parse_hex_color(hex);
    if (!color) return std::nullopt;
    return to_colorref(*color);
}

}  // namespace tavrix
