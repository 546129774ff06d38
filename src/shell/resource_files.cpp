// The program's icon and logo, read from favicon.ico and MagGlass100.png in the resource
// directory. A missing or unreadable file is skipped without a word.
#include <fstream>
#include <iterator>
#include <system_error>

#include "shell/png_image.hpp"
#include "shell/resource_files.hpp"
#include "shell/screen_grid_overlay.hpp"

namespace tavrix {

namespace {

BitmapHandle bitmap_of(const std::vector<std::uint32_t>& pixels, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows, as decoded
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap && bits != nullptr) {
        std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    }
    return bitmap;
}

}  // namespace

IconHandle load_icon_file(const std::filesystem::path& path, int size) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return IconHandle();
    return IconHandle(static_cast<HICON>(
        LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
}

std::optional<LogoImage> ScreenGridOverlay::_load_logo_image() const {
    std::error_code error;
    if (!std::filesystem::exists(paths_.mag_glass_path, error)) return std::nullopt;
    std::ifstream in(paths_.mag_glass_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<RgbaImage> image = decode_png(bytes);
    if (!image) return std::nullopt;
    LogoImage logo;
    logo.bitmap = bitmap_of(composite_over(*image, *parse_hex_color(CONTROL_BG)), image->width,
                            image->height);
    if (!logo.bitmap) return std::nullopt;
    logo.width = image->width;
    logo.height = image->height;
    return logo;
}

void ScreenGridOverlay::_apply_window_icon(HWND window) {
    // Every window class of the program carries the icon already (default_icons), so that
    // windows made later, the About window among them, show it too; the window gets it as its
    // own as well, for the taskbar and the task switcher.
    if (!default_icon_big_ || !default_icon_small_) return;
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(default_icon_big_.get()));
    SendMessageW(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(default_icon_small_.get()));
}

ClassIcons ScreenGridOverlay::default_icons() const {
    return ClassIcons{default_icon_big_.get(), default_icon_small_.get()};
}

}  // namespace tavrix
