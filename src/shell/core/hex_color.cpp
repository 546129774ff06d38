/*
 * Converts colours to text, to their inverse and to COLORREF values; the functions that take text
 * return nothing when parse_hex_color does.
 */
#include "shell/core/hex_color.hpp"

namespace tavrix {

std::string format_hex_color(Rgb color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (std::uint8_t channel : {color.red, color.green, color.blue}) {
        // High four bits first: 156 gives '9', then 'C'.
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
    // "#00FF9C" becomes "#FF0063"; the result has upper-case digits whatever the input had.
    return format_hex_color(inverted(*color));
}

std::optional<std::uint32_t> hex_to_colorref(std::string_view hex) {
    const std::optional<Rgb> color = parse_hex_color(hex);
    if (!color) return std::nullopt;
    return to_colorref(*color);
}

}  // namespace tavrix
