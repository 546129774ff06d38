#include "shell/core/pixel_blend.hpp"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

TEST(PixelBlend, PremultipliedPixelsOverTheWindowBackground) {
    const Rgb panel{0x3D, 0xC6, 0xF5};
    EXPECT_EQ(blend_premultiplied_over({0xFFFF0000, 0x00000000, 0xFF0F172A}, panel),
              (std::vector<std::uint32_t>{0xFF0000, 0x3DC6F5, 0x0F172A}));
    // Half-transparent white (premultiplied to 128) over black and over white.
    EXPECT_EQ(blend_premultiplied_over({0x80808080}, Rgb{0, 0, 0}),
              (std::vector<std::uint32_t>{0x808080}));
    EXPECT_EQ(blend_premultiplied_over({0x80808080}, Rgb{255, 255, 255}),
              (std::vector<std::uint32_t>{0xFFFFFF}));
    // Channels stay apart: blue in the lowest byte in and out.
    EXPECT_EQ(blend_premultiplied_over({0x40000040}, Rgb{0, 0, 0}),
              (std::vector<std::uint32_t>{0x000040}));
}

}  // namespace
}  // namespace tavrix
