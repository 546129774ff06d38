// Colours as the settings hold them: "#" and six hexadecimal digits, two each for red,
// green and blue. Only the six digits are read: the first character is not examined and
// anything after the seventh is ignored, so "#00ff9c" and "#00FF9C" are the same colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Nothing when the string is too short or a digit is not hexadecimal.
std::optional<Rgb> parse_hex_color(std::string_view hex);

// "#RRGGBB" with upper-case digits.
std::string format_hex_color(Rgb color);

// Each channel becomes 255 minus its value.
Rgb inverted(Rgb color);
std::optional<std::string> invert_hex_color(std::string_view hex);

// The Windows COLORREF layout 0x00BBGGRR.
std::uint32_t to_colorref(Rgb color);
std::optional<std::uint32_t> hex_to_colorref(std::string_view hex);

}  // namespace tavrix
