#include "shell/dpi_awareness.hpp"

#include "shell/system_library.hpp"

namespace tavrix {

namespace {

constexpr int kPerMonitorDpiAware = 2;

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
    static const auto get_dpi_for_window =
        find_function<GetDpiForWindowFunction>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    if (get_dpi_for_window != nullptr) {
        if (const UINT dpi = get_dpi_for_window(window); dpi != 0) return dpi;
    }
    const WindowDc screen(nullptr);
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace tavrix
