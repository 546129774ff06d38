// A 32-bit top-down bitmap in a memory device context of its own: GDI draws into it, the
// program writes its pixels directly (one 0x00RRGGBB word each), and BitBlt copies from it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/win32_handles.hpp"

namespace tavrix {

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    ~PixelBuffer() { release(); }

    // Makes the buffer `width` x `height`, keeping it when it has that size already; its
    // pixels are then undefined. False when the system cannot provide it.
    bool resize(int width, int height);

    HDC dc() const { return dc_.get(); }
    std::uint32_t* pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    explicit operator bool() const { return pixels_ != nullptr; }

private:
    MemoryDc dc_;
    BitmapHandle bitmap_;
    HGDIOBJ previous_bitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;

    void release();
};

}  // namespace tavrix
