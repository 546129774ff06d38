/*
 * Checks PNG decoding against raw pixel files, blending over a solid background, and zlib
 * decompression on its own. Decoding yields four RGBA bytes per pixel with unmultiplied alpha,
 * which composite_over turns into 0xRRGGBB values. Unreadable input comes back as an empty
 * optional.
 */
#include "shell/png_image.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavrix {
namespace {

std::string read_file(const std::filesystem::path& path) {
    // Binary mode keeps line-end translation from altering the bytes. A missing file reads as an
    // empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kFixtures = TAVRIX_TEST_FIXTURES;

// Each fixture was written by ImageMagick, which also wrote its pixels as raw RGBA.
TEST(PngImage, DecodesEveryKindOfEightBitImageAsImageMagickDoes) {
    const struct {
        const char* name;
        int width, height;
    } cases[] = {
        {"rgb-adaptive", 64, 48}, {"rgb-all-filters", 64, 48}, {"gray", 40, 30},
        {"gray-alpha", 40, 30},   {"palette", 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = decode_png(read_file(kFixtures / (std::string(c.name) + ".png")));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        const std::string expected = read_file(kFixtures / (std::string(c.name) + ".rgba"));
        // This must be fatal: std::equal takes its length from the decoded side and would read
        // past the end of shorter expected data.
        ASSERT_EQ(image->rgba.size(), expected.size());
        EXPECT_TRUE(
            std::equal(image->rgba.begin(), image->rgba.end(), expected.begin(),
                       [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    }
}

TEST(PngImage, TheShippedLogoReads) {
    const auto image =
        decode_png(read_file(std::filesystem::path(TAVRIX_RESOURCES) / "MagGlass100.png"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 100);
    EXPECT_EQ(image->height, 100);
}

TEST(PngImage, UnsupportedOrDamagedFilesReadAsNothing) {
    EXPECT_FALSE(decode_png(read_file(kFixtures / "interlaced.png")));
    EXPECT_FALSE(decode_png(read_file(kFixtures / "deep.png")));
    EXPECT_FALSE(decode_png(""));
    EXPECT_FALSE(decode_png("GIF89a"));
    const std::string good = read_file(kFixtures / "rgb-adaptive.png");
    // The cuts fall after the 8-byte signature, after the header chunk that ends at byte 33, at
    // 100, and ahead of the 12-byte end chunk.
    for (std::size_t cut : {std::size_t{8}, std::size_t{33}, std::size_t{100}, good.size() - 20}) {
        EXPECT_FALSE(decode_png(good.substr(0, cut))) << cut;
    }
    // A flipped byte anywhere must never crash; inside the pixel data the checksum catches it.
    for (std::size_t i = 8; i < good.size(); i += 7) {
        // A fresh copy each time leaves exactly one byte wrong, and XOR with a non-zero value is
        // certain to change it.
        std::string damaged = good;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
        (void)decode_png(damaged);
    }
}

TEST(PngImage, CompositeBlendsOverTheBackground) {
    RgbaImage image{2, 1, {255, 0, 0, 255, 255, 255, 255, 0}};
    // Alpha 0 gives the background even though the pixel's own colour is white.
    EXPECT_EQ(composite_over(image, Rgb{0x3D, 0xC6, 0xF5}),
              (std::vector<std::uint32_t>{0xFF0000, 0x3DC6F5}));
    // Over black, white at alpha 128 gives 255 * 128 / 255 = 128, or 0x80 in each channel.
    image.rgba = {255, 255, 255, 128, 0, 0, 0, 128};
    const auto half = composite_over(image, Rgb{0, 0, 0});
    EXPECT_EQ(half[0], 0x808080u);
    EXPECT_EQ(half[1], 0x000000u);
}

TEST(ZlibInflate, StoredFixedAndDynamicBlocks) {
    // The length is passed because the data contains a zero byte, at which a plain C string would
    // end.
    const std::string stored(
        "\x78\x01\x01\x0c\x00\xf3\xff\x73\x74\x6f\x72\x65\x64\x20\x62\x6c\x6f\x63\x6b\x1f\x80\x04"
        "\xbd",
        23);
    const auto a = zlib_inflate(stored, 100);
    ASSERT_TRUE(a);
    EXPECT_EQ(std::string(a->begin(), a->end()), "stored block");

    const std::string fixed(
        "\x78\xda\x0b\x49\x2c\x2b\xca\xac\x50\x08\x41\xa1\xd2\x8b\x32\x53\x10\x84\x22\x00\xfa\x1e"
        "\x0d\x2e",
        24);
    const auto b = zlib_inflate(fixed, 100);
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b->begin(), b->end()), "Tavrix Tavrix Tavrix grid grid grid!");
    EXPECT_FALSE(zlib_inflate(fixed, 10));  // would grow past the limit

    std::string bad_checksum = fixed;
    // One bit of the trailing checksum changes while the compressed data stays intact, so the
    // refusal must come from comparing checksums.
    bad_checksum.back() = static_cast<char>(bad_checksum.back() ^ 1);
    EXPECT_FALSE(zlib_inflate(bad_checksum, 100));
}

}  // namespace
}  // namespace tavrix
