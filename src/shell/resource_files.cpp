// The program's icon and logo, read from favicon.ico and MagGlass100.png in the resource
// directory. A missing or unreadable file is skipped without a word. The logo is decoded by
// the Windows Imaging Component, the system's own image codecs.
#include <wincodec.h>
#include <wrl/client.h>

#include <system_error>

#include "shell/core/pixel_blend.hpp"
#include "shell/resource_files.hpp"
#include "shell/screen_grid_overlay.hpp"

namespace tavrix {

namespace {

using Microsoft::WRL::ComPtr;

// A logo larger than this on either side is no logo for a small control window.
constexpr UINT kMaxLogoSide = 1024;

// COM for the calling thread, for one scope.
class ComApartment {
public:
    ComApartment() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (initialized_) CoUninitialize();
    }

private:
    bool initialized_;
};

struct DecodedImage {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint32_t> premultiplied_bgra;
};

// The first frame of a PNG file; nothing for a file that is not a whole PNG image.
std::optional<DecodedImage> decode_png_file(const std::filesystem::path& path) {
    const ComApartment com;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    DecodedImage image;
    // The PNG decoder by name, so that a file of another format is refused, not decoded.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_READ)) ||
        FAILED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder)) ||
        FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnLoad)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&image.width, &image.height))) {
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxLogoSide ||
        image.height > kMaxLogoSide) {
        return std::nullopt;
    }
    image.premultiplied_bgra.resize(static_cast<std::size_t>(image.width) * image.height);
    const UINT stride = image.width * 4;
    if (FAILED(converter->CopyPixels(
            nullptr, stride, stride * image.height,
            reinterpret_cast<BYTE*>(image.premultiplied_bgra.data())))) {
        return std::nullopt;  // a damaged file fails here, once its pixels are read
    }
    return image;
}

}  // namespace

IconHandle load_icon_file(const std::filesystem::path& path, int size) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return IconHandle();
    return IconHandle(static_cast<HICON>(
        LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
}

std::unique_ptr<PixelBuffer> ScreenGridOverlay::_load_logo_image() const {
    std::error_code error;
    if (!std::filesystem::exists(paths_.mag_glass_path, error)) return nullptr;
    const std::optional<DecodedImage> image = decode_png_file(paths_.mag_glass_path);
    if (!image) return nullptr;
    const int width = static_cast<int>(image->width);
    const int height = static_cast<int>(image->height);
    auto logo = std::make_unique<PixelBuffer>();
    if (!logo->resize(width, height)) return nullptr;
    const std::vector<std::uint32_t> pixels =
        blend_premultiplied_over(image->premultiplied_bgra, CONTROL_BG);
    std::copy(pixels.begin(), pixels.end(), logo->pixels());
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
