// A stand-in for "another program" under the overlay in the end-to-end tests: a borderless
// window over the primary monitor, filled with one known colour, that appends every left click
// it receives to a log file as "click X Y" in screen coordinates.
//   test_backdrop.exe RRGGBB LOG_FILE
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stand_in.hpp"

namespace {

std::wstring log_path;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_LBUTTONDOWN: {
            POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
            ClientToScreen(window, &point);
            if (FILE* log = _wfopen(log_path.c_str(), L"a")) {
                std::fprintf(log, "click %ld %ld\n", point.x, point.y);
                std::fclose(log);
            }
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const std::vector<std::wstring> argv = stand_in::arguments();
    if (argv.size() < 3) return 2;
    const HBRUSH fill = stand_in::solid_brush(argv[1].c_str());
    log_path = argv[2];

    const wchar_t* window_class =
        stand_in::register_window_class(instance, L"TavrixTestBackdrop", procedure, fill);
    CreateWindowExW(0, window_class, L"Backdrop", WS_POPUP | WS_VISIBLE, 0, 0,
                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                    instance, nullptr);
    return stand_in::run_message_loop();
}
