// A stand-in for the taskbar, a Start menu or a full-screen slide show in the tests: a topmost
// strip of one known colour along the bottom of the primary monitor, which takes the foreground
// when it starts, as those do when they are clicked or open.
//   test_taskbar.exe RRGGBB HEIGHT [EVERY_MS]
// With EVERY_MS it also puts itself on top again every EVERY_MS milliseconds, as a program that
// insists on being on top does (without taking the foreground again). Its window is titled
// "Taskbar".
#include <windows.h>

#include <string>
#include <vector>

#include "stand_in.hpp"

namespace {

constexpr UINT_PTR kOnTopAgainTimer = 1;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_TIMER:
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const std::vector<std::wstring> argv = stand_in::arguments();
    if (argv.size() < 3) return 2;
    const HBRUSH fill = stand_in::solid_brush(argv[1].c_str());
    const int height = std::stoi(argv[2]);
    const UINT every_ms = argv.size() > 3 ? static_cast<UINT>(std::stoul(argv[3])) : 0;

    const wchar_t* window_class =
        stand_in::register_window_class(instance, L"TavrixTestTaskbar", procedure, fill);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const HWND window = CreateWindowExW(
        WS_EX_TOPMOST | WS_EX_TOOLWINDOW, window_class, L"Taskbar", WS_POPUP | WS_VISIBLE, 0,
        GetSystemMetrics(SM_CYSCREEN) - height, width, height, nullptr, nullptr, instance, nullptr);
    SetForegroundWindow(window);
    if (every_ms > 0) SetTimer(window, kOnTopAgainTimer, every_ms, nullptr);
    return stand_in::run_message_loop();
}
