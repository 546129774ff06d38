// Fonts sized in points at the DPI of the monitor they are shown on, weight normal.
#pragma once

#include <windows.h>

#include <string_view>

#include "shell/win32_handles.hpp"

namespace tavrix {

// `quality` is CreateFontW's: NONANTIALIASED_QUALITY where every pixel must be exactly the
// text colour or what lay beneath, CLEARTYPE_QUALITY for the panels. At least 1 pixel high.
FontHandle create_point_font(std::wstring_view family, int points, UINT dpi, DWORD quality);

}  // namespace tavrix
