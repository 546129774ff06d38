/*
 * Turns points into pixels, 72 points to the inch: 9 points at 96 DPI give 12.
 */
#include "shell/point_font.hpp"

#include <algorithm>
#include <string>

namespace tavrix {

FontHandle create_point_font(std::wstring_view family, int points, UINT dpi, DWORD quality) {
    const int pixel_height = std::max(1, MulDiv(points, static_cast<int>(dpi), 72));
    const std::wstring face(family);
    // A negative height asks for character height, without the internal leading.
    return FontHandle(CreateFontW(-pixel_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality,
                                  DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

}  // namespace tavrix
