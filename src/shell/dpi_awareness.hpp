// Process-wide DPI awareness, asked for once at start, and the DPI a window is shown at.
#pragma once

#include <windows.h>

namespace tavrix {

// Per-monitor awareness through shcore's SetProcessDpiAwareness; only where that function
// cannot be had, user32's SetProcessDPIAware; where neither exists, nothing. Result codes are
// ignored: an awareness that is already set is no reason to try the fallback.
void enable_dpi_awareness();

// Which of the two functions was called.
enum class DpiAwarenessCall { per_monitor, system_wide, none };

// The same, with the names of the libraries to look in (tests name missing ones).
DpiAwarenessCall enable_dpi_awareness_from(const wchar_t* shcore_library,
                                           const wchar_t* user32_library);

// The DPI of the monitor the window is on (96 where the system cannot say).
UINT window_dpi(HWND window);

}  // namespace tavrix
