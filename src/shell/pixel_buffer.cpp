/*
 * Creates and frees the bitmap and its memory device context as a pair: a resize to a new size
 * releases the old pair first, and a failure at any step leaves the buffer empty, with null pixels
 * and zero size.
 */
#include "shell/pixel_buffer.hpp"

namespace tavrix {

bool PixelBuffer::resize(int width, int height) {
    if (pixels_ != nullptr && width_ == width && height_ == height) return true;
    release();
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_.reset(CreateCompatibleDC(nullptr));
    bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc_ || !bitmap_ || bits == nullptr) {
        release();
        return false;
    }
    previous_bitmap_ = SelectObject(dc_.get(), bitmap_.get());
    pixels_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    return true;
}

void PixelBuffer::release() {
    // The old bitmap goes back into the context first, since GDI does not delete a bitmap that is
    // still selected.
    if (dc_ && previous_bitmap_ != nullptr) SelectObject(dc_.get(), previous_bitmap_);
    previous_bitmap_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    pixels_ = nullptr;
    width_ = height_ = 0;
}

}  // namespace tavrix
