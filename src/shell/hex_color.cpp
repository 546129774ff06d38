/*
 * Converts colours between "#RRGGBB" text, Rgb and the Windows COLORREF number. Text goes through
 * parse_hex_color first, and one bad digit makes the whole result nullopt, which the functions
 * built on it pass on. Nothing here keeps state.
 */
#include "shell/hex_color.hpp"

namespace tavrix {

namespace {

std::optional<std::uint8_t> parse_channel(std::string_view two_digits) {
    int value = 0;
    for (char c : two_digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        // "9C" gives 9 * 16 + 12 = 156; two digits reach at most 255, so the cast below loses
        // nothing.
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<Rgb> parse_hex_color(std::string_view hex) {
    // Without this check a short string would pass, as parse_channel accepts one digit or none:
    // the last channel of "#12345" would be 5.
    if (hex.size() < 7) return std::nullopt;
    const auto red = parse_channel(hex.substr(1, 2));
    const auto green = parse_channel(hex.substr(3, 2));
    const auto blue = parse_channel(hex.substr(5, 2));
    if (!red || !green || !blue) return std::nullopt;
    return Rgb{*red, *green, *blue};
}

std::string format_hex_color(Rgb color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (std::uint8_t channel : {color.red, color.green, color.blue}) {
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
    // "#00FF9C" becomes "#FF0063", since 255 - 156 = 99 = 0x63.
    return format_hex_color(inverted(*color));
}

std::uint32_t to_colorref(Rgb color) {
    // Red is the lowest byte: "#00FF9C" gives 0x009CFF00.
    return static_cast<std::uint32_t>(color.red) | (static_cast<std::uint32_t>(color.green) << 8) |
           (static_cast<std::uint32_t>(color.blue) << 16);
}

std::optional<std::uint32_t> hex_to_colorref(std::string_view hex) {
    const std::optional<Rgb> color = parse_hex_color(hex);
    if (!color) return std::nullopt;
    return to_colorref(*color);
}

}  // namespace tavrix
