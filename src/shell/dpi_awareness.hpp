// Process-wide DPI awareness, asked for once at start, the DPI a window is shown at, a frame
// scaled with it where the system needs to be asked, and sizes of the system's own parts
// (frames, icons) at a given DPI.
#pragma once

#include <windows.h>

#include <optional>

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

// The DPI of the primary monitor, where the program's windows open.
UINT primary_monitor_dpi();

// user32's DPI-aware forms of AdjustWindowRectEx and GetSystemMetrics, where the system has
// them (Windows 10 version 1607 and later); nullptr where it has not.
struct DpiAwareMetrics {
    using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

    AdjustWindowRectExForDpiFunction adjust_window_rect = nullptr;
    GetSystemMetricsForDpiFunction system_metric = nullptr;

    static const DpiAwareMetrics& of_this_system();
};

// user32's calls that scale a window's frame with its DPI under the first version of per-monitor
// awareness (Windows 10 1607, where the second is not known yet, and the manifest's fallback
// applies); nullptr where the system has none.
struct NonClientDpiScaling {
    using ThreadContextFunction = DPI_AWARENESS_CONTEXT(WINAPI*)();
    using ContextsEqualFunction = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
    using EnableFunction = BOOL(WINAPI*)(HWND);

    ThreadContextFunction thread_context = nullptr;
    ContextsEqualFunction contexts_equal = nullptr;
    EnableFunction enable = nullptr;

    static const NonClientDpiScaling& of_this_system();
};

// For WM_NCCREATE: where the thread runs per-monitor aware in the first version, asks the system
// to scale the window's frame and caption with its DPI (the second version does so by itself).
// True when it asked.
bool scale_frame_with_dpi(HWND window,
                          const NonClientDpiScaling& calls = NonClientDpiScaling::of_this_system());

// The outer rectangle of a window of `style` and `ex_style` (no menu) whose client area is
// `client` at (0, 0), with the frame the system draws at `dpi`. Without the DPI-aware form the
// frame is the one of the system DPI, which is also what such a system draws.
RECT window_rect_for_client(SIZE client, DWORD style, DWORD ex_style, UINT dpi,
                            const DpiAwareMetrics& metrics = DpiAwareMetrics::of_this_system());
// Its size.
SIZE window_size_for_client(SIZE client, DWORD style, DWORD ex_style, UINT dpi,
                            const DpiAwareMetrics& metrics = DpiAwareMetrics::of_this_system());

// A GetSystemMetrics value at `dpi` (at the system DPI without the DPI-aware form).
int system_metric_for_dpi(int index, UINT dpi,
                          const DpiAwareMetrics& metrics = DpiAwareMetrics::of_this_system());

// What a WM_DPICHANGED tells a window: its new DPI (the message's, as the window's own is by
// now) and the corner the system suggests for it. Sent from another thread (a move made by
// another program, or a forgery) the parameters are that thread's: the DPI is then the one the
// window has where it stands, and there is no corner: the window stays where it was put.
struct DpiChange {
    UINT dpi = 0;
    std::optional<POINT> corner;
};
DpiChange read_dpi_change(HWND window, WPARAM wparam, LPARAM lparam);

// Where a WM_GETDPISCALEDSIZE wants its answer written; nullptr when sent from another thread,
// whose pointer leads into that thread's memory (the system then scales the window itself, and
// WM_DPICHANGED lays it out), or when no SIZE can be there.
SIZE* dpi_scaled_size_answer(LPARAM lparam);

}  // namespace tavrix
