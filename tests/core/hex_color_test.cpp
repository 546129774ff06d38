#include "shell/core/hex_color.hpp"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(HexColor, ContrastRatioFollowsWcag) {
    EXPECT_NEAR(contrast_ratio(Rgb{0, 0, 0}, Rgb{255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(Rgb{255, 255, 255}, Rgb{0, 0, 0}), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(contrast_ratio(Rgb{18, 52, 86}, Rgb{18, 52, 86}), 1.0);
    // The default lines over a white page, the figure that calls for an edge.
    EXPECT_NEAR(contrast_ratio(Rgb{0x00, 0xFF, 0x9C}, Rgb{255, 255, 255}), 1.33, 0.01);
    EXPECT_NEAR(contrast_ratio(Rgb{0x77, 0x77, 0x77}, Rgb{255, 255, 255}), 4.48, 0.01);
    EXPECT_NEAR(contrast_ratio(Rgb{0x77, 0x77, 0x77}, Rgb{0, 0, 0}), 4.69, 0.01);
    EXPECT_NEAR(relative_luminance(Rgb{0x80, 0x80, 0x80}), 0.2159, 1e-4);
}

// The edge takes whichever of black and white stands out more: at least 4.5:1 from every
// colour, never the transparent key.
TEST(HexColor, TheContrastEdgeIsBlackOrWhiteWhicheverStandsOutMore) {
    const struct {
        Rgb color;
        Rgb edge;
    } cases[] = {
        {{0x00, 0xFF, 0x9C}, {0, 0, 0}},        // the default lines
        {{0xFF, 0x00, 0x63}, {0, 0, 0}},        // their inverse, the headers
        {{0xFF, 0xD6, 0x0A}, {0, 0, 0}},        // the highlight's outline
        {{0x10, 0x30, 0xA0}, {255, 255, 255}},  // dark lines
        {{0xEF, 0xCF, 0x5F}, {0, 0, 0}},        // and their headers
        {{0x01, 0x02, 0x04}, {255, 255, 255}},  // next to the key
        {{0x75, 0x75, 0x75}, {255, 255, 255}},  // either side of the turn: 4.61 against 4.56
        {{0x76, 0x76, 0x76}, {0, 0, 0}},        // 4.62 against 4.54
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contrast_edge_color(c.color), c.edge) << format_hex_color(c.color);
    }
    double lowest = 21.0;
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 5) {
                const Rgb color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                static_cast<std::uint8_t>(b)};
                lowest = std::min(lowest, contrast_ratio(color, contrast_edge_color(color)));
            }
        }
    }
    EXPECT_GE(lowest, 4.58);
}

}  // namespace
}  // namespace tavrix
