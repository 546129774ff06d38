// The program's icon and logo, read from favicon.ico and MagGlass400.png (or, without that one,
// MagGlass100.png) in the resource directory. A missing or unreadable file is skipped without a
// word. The logo is decoded by the Windows Imaging Component, the system's own image codecs,
// which also scale it to the control window's DPI.
#include "shell/resource_files.hpp"

#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "shell/core/pixel_blend.hpp"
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

ComPtr<IWICImagingFactory> imaging_factory() {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory)))) {
        return nullptr;
    }
    return factory;
}

// The first frame of a PNG file; nothing for a file that is not a whole PNG image.
std::optional<DecodedImage> decode_png_file(const std::filesystem::path& path) {
    const ComApartment com;
    const ComPtr<IWICImagingFactory> factory = imaging_factory();
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0;
    UINT height = 0;
    // The PNG decoder by name, so that a file of another format is refused, not decoded.
    if (!factory || FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_READ)) ||
        FAILED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder)) ||
        FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnLoad)) ||
        FAILED(decoder->GetFrame(0, &frame)) ||
        FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height))) {
        return std::nullopt;
    }
    if (width == 0 || height == 0 || width > kMaxLogoSide || height > kMaxLogoSide) {
        return std::nullopt;
    }
    DecodedImage image{static_cast<int>(width), static_cast<int>(height), {}};
    image.premultiplied_bgra.resize(static_cast<std::size_t>(width) * height);
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height,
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

std::unique_ptr<PixelBuffer> draw_scaled_image(const DecodedImage& image, int width, int height,
                                               Rgb background) {
    if (width <= 0 || height <= 0) return nullptr;
    const ComApartment com;
    const ComPtr<IWICImagingFactory> factory = imaging_factory();
    ComPtr<IWICBitmap> source;
    ComPtr<IWICBitmapScaler> scaler;
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(width) * height);
    const auto stride = [](int pixels) { return static_cast<UINT>(pixels) * 4; };
    if (!factory ||
        FAILED(factory->CreateBitmapFromMemory(
            static_cast<UINT>(image.width), static_cast<UINT>(image.height),
            GUID_WICPixelFormat32bppPBGRA, stride(image.width),
            stride(image.width) * static_cast<UINT>(image.height),  // copied, not changed
            reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(image.premultiplied_bgra.data())),
            &source)) ||
        FAILED(factory->CreateBitmapScaler(&scaler)) ||
        FAILED(scaler->Initialize(source.Get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                  WICBitmapInterpolationModeFant)) ||
        FAILED(scaler->CopyPixels(nullptr, stride(width), stride(width) * static_cast<UINT>(height),
                                  reinterpret_cast<BYTE*>(scaled.data())))) {
        return nullptr;
    }
    auto buffer = std::make_unique<PixelBuffer>();
    if (!buffer->resize(width, height)) return nullptr;
    const std::vector<std::uint32_t> pixels = blend_premultiplied_over(scaled, background);
    std::copy(pixels.begin(), pixels.end(), buffer->pixels());
    return buffer;
}

std::optional<Logo> ScreenGridOverlay::_load_logo_image() const {
    const auto read = [](const std::filesystem::path& path) -> std::optional<DecodedImage> {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) return std::nullopt;
        return decode_png_file(path);
    };
    // The large picture, sharp at every DPI up to 400 %; where it is missing or unreadable,
    // the 100-pixel one, shown at its own size at 96 DPI and stretched above.
    if (std::optional<DecodedImage> large = read(paths_.large_mag_glass_path)) {
        const auto at_96_dpi = [](int side) { return std::max(1, side / kLargeLogoScale); };
        const int width = at_96_dpi(large->width);
        const int height = at_96_dpi(large->height);
        return Logo{std::move(*large), width, height};
    }
    if (std::optional<DecodedImage> plain = read(paths_.mag_glass_path)) {
        const int width = plain->width;
        const int height = plain->height;
        return Logo{std::move(*plain), width, height};
    }
    return std::nullopt;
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
