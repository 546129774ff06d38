/*
 * Pins how "#RRGGBB" text is read, inverted and packed into a colorref, with bad text reported as
 * an empty optional. Each channel inverts as 0xFF minus itself, so 9C becomes 63.
 */
#include "shell/core/hex_color.hpp"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

TEST(HexColor, ColorrefHasRedInTheLowestByte) {
    EXPECT_EQ(hex_to_colorref("#010203"), 0x00030201u);
    EXPECT_EQ(hex_to_colorref("#aBcDeF"), hex_to_colorref("#ABCDEF"));
    EXPECT_EQ(hex_to_colorref("#FFFFFF"), 0x00FFFFFFu);
}

TEST(HexColor, InverseIsUpperCase) {
    EXPECT_EQ(invert_hex_color("#00FF9C"), "#FF0063");
    EXPECT_EQ(invert_hex_color("#ff8000"), "#007FFF");
    EXPECT_EQ(invert_hex_color("#000000"), "#FFFFFF");
}

TEST(HexColor, OnlyTheSixDigitsAreRead) {
    // The first character need not be a hash. "00FF9C" fails below because its first digit takes
    // that place, leaving five.
    EXPECT_EQ(parse_hex_color("X102030"), (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(parse_hex_color("#102030 and more"), (Rgb{0x10, 0x20, 0x30}));
    for (const char* bad : {"", "#", "#12345", "#12345G", "00FF9C", "#-12345", "# 12345"}) {
        EXPECT_FALSE(parse_hex_color(bad).has_value()) << bad;
        EXPECT_FALSE(invert_hex_color(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace tavrix
