// The program's icon and logo, read from favicon.ico and MagGlass100.png in the resource
// directory. A missing or unreadable file is skipped without a word.
#include <fstream>
#include <iterator>
#include <system_error>

#include "shell/png_image.hpp"
#include "shell/screen_grid_overlay.hpp"

namespace tavrix {

namespace {

IconHandle load_icon(const std::filesystem::path& path, int size) {
    return IconHandle(static_cast<HICON>(
        LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
}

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
    std::error_code error;
    if (!std::filesystem::exists(paths_.icon_path, error)) return;
    if (!default_icon_big_) {
        default_icon_big_ = load_icon(paths_.icon_path, GetSystemMetrics(SM_CXICON));
        default_icon_small_ = load_icon(paths_.icon_path, GetSystemMetrics(SM_CXSMICON));
    }
    if (!default_icon_big_ || !default_icon_small_) return;
    // The icon serves every window of the program that has none of its own.
    for (HWND target : {window, root.get(), controls.get()}) {
        if (target == nullptr || SendMessageW(target, WM_GETICON, ICON_BIG, 0) != 0) continue;
        SendMessageW(target, WM_SETICON, ICON_BIG,
                     reinterpret_cast<LPARAM>(default_icon_big_.get()));
        SendMessageW(target, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(default_icon_small_.get()));
    }
}

}  // namespace tavrix
