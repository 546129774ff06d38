// Reading the program's resource files: a missing or unreadable file gives nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "shell/core/hex_color.hpp"
#include "shell/pixel_buffer.hpp"
#include "shell/win32_handles.hpp"

namespace tavrix {

// The icon of `size` pixels square from an .ico file.
IconHandle load_icon_file(const std::filesystem::path& path, int size);

// A picture at its own size as its file holds it: premultiplied 32-bit BGRA (blue in the lowest
// byte), row by row.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> premultiplied_bgra;
};

// The logo as the control window shows it: the picture its file holds, and the size it has at
// 96 DPI, from which the window scales it to its own DPI.
struct Logo {
    DecodedImage picture;
    int width_at_96_dpi = 0;
    int height_at_96_dpi = 0;
};

// The large logo's file holds it at this many times its size at 96 DPI (MagGlass400.png: 400 x
// 400 pixels for 100 x 100), so that up to 400 % it is only ever scaled down.
inline constexpr int kLargeLogoScale = 4;

// `image` resampled to `width` x `height` by the system's image scaler, which averages the
// pixels each new one covers (Fant interpolation), and laid over `background`, ready to copy;
// nullptr where the system cannot make it.
std::unique_ptr<PixelBuffer> draw_scaled_image(const DecodedImage& image, int width, int height,
                                               Rgb background);

}  // namespace tavrix
