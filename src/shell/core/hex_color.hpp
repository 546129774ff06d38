// Colours as the settings hold them: "#" and six hexadecimal digits, two each for red,
// green and blue. Reading one takes only the six digits: the first character is not examined
// and anything after the seventh is ignored, so "#00ff9c" and "#00FF9C" are the same colour.
// Whether a stored setting is usable as a colour is the stricter `is_hex_color`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/hex_digit.hpp"

namespace tavrix {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace detail {
constexpr std::optional<std::uint8_t> parse_channel(std::string_view two_digits) {
    int value = 0;
    for (char c : two_digits) {
        const int digit = hex_digit_value(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}
}  // namespace detail

// Nothing when the string is too short or a digit is not hexadecimal.
constexpr std::optional<Rgb> parse_hex_color(std::string_view hex) {
    if (hex.size() < 7) return std::nullopt;
    const auto red = detail::parse_channel(hex.substr(1, 2));
    const auto green = detail::parse_channel(hex.substr(3, 2));
    const auto blue = detail::parse_channel(hex.substr(5, 2));
    if (!red || !green || !blue) return std::nullopt;
    return Rgb{*red, *green, *blue};
}

// Exactly "#" and six hexadecimal digits, upper- or lower-case, and nothing else.
constexpr bool is_hex_color(std::string_view text) {
    return text.size() == 7 && text[0] == '#' && parse_hex_color(text).has_value();
}

// A colour written into the program, such as CONTROL_BG; a malformed one does not compile.
consteval Rgb fixed_color(std::string_view hex) { return parse_hex_color(hex).value(); }

// "#RRGGBB" with upper-case digits.
std::string format_hex_color(Rgb color);

// Each channel becomes 255 minus its value.
Rgb inverted(Rgb color);
std::optional<std::string> invert_hex_color(std::string_view hex);

// How light a colour is to the eye, 0 for black to 1 for white (WCAG 2's relative luminance).
double relative_luminance(Rgb color);
// WCAG 2's contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double contrast_ratio(Rgb a, Rgb b);
// Black or white, whichever stands in the higher contrast to `color`: at least 4.58:1 for
// any colour.
Rgb contrast_edge_color(Rgb color);

// One pixel of a 32-bit bitmap: 0x00RRGGBB.
constexpr std::uint32_t pixel_of(Rgb color) {
    return (static_cast<std::uint32_t>(color.red) << 16) |
           (static_cast<std::uint32_t>(color.green) << 8) | color.blue;
}

// The Windows COLORREF layout 0x00BBGGRR.
constexpr std::uint32_t to_colorref(Rgb color) {
    return static_cast<std::uint32_t>(color.red) | (static_cast<std::uint32_t>(color.green) << 8) |
           (static_cast<std::uint32_t>(color.blue) << 16);
}
constexpr Rgb from_colorref(std::uint32_t colorref) {
    return Rgb{static_cast<std::uint8_t>(colorref & 0xFF),
               static_cast<std::uint8_t>((colorref >> 8) & 0xFF),
               static_cast<std::uint8_t>((colorref >> 16) & 0xFF)};
}
std::optional<std::uint32_t> hex_to_colorref(std::string_view hex);

}  // namespace tavrix
