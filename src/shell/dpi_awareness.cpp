#include "shell/dpi_awareness.hpp"

#include "shell/plausible_address.hpp"
#include "shell/system_library.hpp"
#include "shell/system_messages.hpp"

namespace tavrix {

namespace {

// The value of PROCESS_PER_MONITOR_DPI_AWARE, as an int to match the function type used for the
// lookup.
constexpr int kPerMonitorDpiAware = 2;
constexpr UINT kDefaultDpi = 96;

UINT system_dpi() {
    const WindowDc screen(nullptr);
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    // Never zero, so callers can scale by it; 96 is the DPI at 100 percent.
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

}  // namespace

void enable_dpi_awareness() { enable_dpi_awareness_from(L"shcore.dll", L"user32.dll"); }

DpiAwarenessCall enable_dpi_awareness_from(const wchar_t* shcore_library,
                                           const wchar_t* user32_library) {
    using SetProcessDpiAwarenessFunction = HRESULT(WINAPI*)(int);
    using SetProcessDpiAwareFunction = BOOL(WINAPI*)();

    const LibraryHandle shcore = load_system_library(shcore_library);
    if (const auto set_awareness =
            find_function<SetProcessDpiAwarenessFunction>(shcore.get(), "SetProcessDpiAwareness")) {
        set_awareness(kPerMonitorDpiAware);
        return DpiAwarenessCall::per_monitor;
    }
    const LibraryHandle user32 = load_system_library(user32_library);
    if (const auto set_aware =
            find_function<SetProcessDpiAwareFunction>(user32.get(), "SetProcessDPIAware")) {
        set_aware();
        return DpiAwarenessCall::system_wide;
    }
    return DpiAwarenessCall::none;
}

UINT window_dpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up once and kept: user32 is called directly here too, so it stays loaded as long as
    // the process runs.
    static const auto get_dpi_for_window =
        find_function<GetDpiForWindowFunction>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    if (get_dpi_for_window != nullptr) {
        // GetDpiForWindow answers 0 for an invalid window.
        if (const UINT dpi = get_dpi_for_window(window); dpi != 0) return dpi;
    }
    return system_dpi();
}

UINT primary_monitor_dpi() {
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    constexpr int kEffectiveDpi = 0;
    const LibraryHandle shcore = load_system_library(L"shcore.dll");
    if (const auto get_dpi_for_monitor =
            find_function<GetDpiForMonitorFunction>(shcore.get(), "GetDpiForMonitor")) {
        // The primary monitor's top left corner is the origin of the desktop coordinates.
        const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        UINT dpi_x = 0;
        UINT dpi_y = 0;
        if (SUCCEEDED(get_dpi_for_monitor(primary, kEffectiveDpi, &dpi_x, &dpi_y)) && dpi_y != 0) {
            return dpi_y;
        }
    }
    return system_dpi();
}

const DpiAwareMetrics& DpiAwareMetrics::of_this_system() {
    static const DpiAwareMetrics metrics = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return DpiAwareMetrics{
            find_function<AdjustWindowRectExForDpiFunction>(user32, "AdjustWindowRectExForDpi"),
            find_function<GetSystemMetricsForDpiFunction>(user32, "GetSystemMetricsForDpi")};
    }();
    return metrics;
}

const NonClientDpiScaling& NonClientDpiScaling::of_this_system() {
    static const NonClientDpiScaling calls = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return NonClientDpiScaling{
            find_function<ThreadContextFunction>(user32, "GetThreadDpiAwarenessContext"),
            find_function<ContextsEqualFunction>(user32, "AreDpiAwarenessContextsEqual"),
            find_function<EnableFunction>(user32, "EnableNonClientDpiScaling")};
    }();
    return calls;
}

bool scale_frame_with_dpi(HWND window, const NonClientDpiScaling& calls) {
    if (calls.thread_context == nullptr || calls.contexts_equal == nullptr ||
        calls.enable == nullptr ||
        !calls.contexts_equal(calls.thread_context(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
        return false;
    }
    calls.enable(window);
    return true;
}

RECT window_rect_for_client(SIZE client, DWORD style, DWORD ex_style, UINT dpi,
                            const DpiAwareMetrics& metrics) {
    RECT frame{0, 0, client.cx, client.cy};
    if (metrics.adjust_window_rect != nullptr) {
        metrics.adjust_window_rect(&frame, style, FALSE, ex_style, dpi);
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    }
    return frame;
}

SIZE window_size_for_client(SIZE client, DWORD style, DWORD ex_style, UINT dpi,
                            const DpiAwareMetrics& metrics) {
    const RECT frame = window_rect_for_client(client, style, ex_style, dpi, metrics);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

int system_metric_for_dpi(int index, UINT dpi, const DpiAwareMetrics& metrics) {
    if (metrics.system_metric != nullptr) return metrics.system_metric(index, dpi);
    return GetSystemMetrics(index);
}

DpiChange read_dpi_change(HWND window, WPARAM wparam, LPARAM lparam) {
    if (sent_from_another_thread()) return DpiChange{window_dpi(window), std::nullopt};
    // Both words of wparam carry the same DPI: 0x00900090 gives 144, which is 150 percent.
    DpiChange change{HIWORD(wparam), std::nullopt};
    if (const auto* suggested = plausible_pointer<RECT>(lparam)) {
        change.corner = POINT{suggested->left, suggested->top};
    }
    return change;
}

SIZE* dpi_scaled_size_answer(LPARAM lparam) {
    return sent_from_another_thread() ? nullptr : plausible_pointer<SIZE>(lparam);
}

}  // namespace tavrix
