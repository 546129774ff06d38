// A stand-in for the taskbar, a Start menu or a full-screen slide show in the tests: a topmost
// strip of one known colour along the bottom of the primary monitor, which takes the foreground
// when it starts, as those do when they are clicked or open.
//   test_taskbar.exe RRGGBB HEIGHT [insists EVERY_MS | flaps EVERY_MS |
//                                   clicked EVERY_MS [LOG_FILE]]
// "insists": it also puts itself on top again every EVERY_MS milliseconds, as a program that
// insists on being on top does (without taking the foreground again).
// "flaps": every EVERY_MS milliseconds it drops out of the topmost windows or comes back on top
// of them, in turn (without taking the foreground again).
// "clicked": every EVERY_MS milliseconds the user switches programs through it: another window
// of its own (the program switched to) takes the foreground, then the strip comes to the top
// and takes it, as the taskbar does when it is clicked; each time it appends "clicked" to
// LOG_FILE once the strip is on top.
// Its window is titled "Taskbar".
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stand_in.hpp"

namespace {

constexpr UINT_PTR kEveryTimer = 1;
constexpr UINT_PTR kStripUpTimer = 2;
constexpr UINT kStripUpAfterMs = 100;  // after the other window took the foreground

enum class Mode { still, insists, flaps, clicked };
Mode mode = Mode::still;
HWND other_program = nullptr;
std::wstring log_path;

constexpr UINT kOnTopFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_TIMER:
            if (wparam == kEveryTimer && mode == Mode::insists) {
                SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kOnTopFlags);
            } else if (wparam == kEveryTimer && mode == Mode::flaps) {
                const bool topmost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                SetWindowPos(window, topmost ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                             kOnTopFlags);
            } else if (wparam == kEveryTimer) {
                SetForegroundWindow(other_program);
                SetTimer(window, kStripUpTimer, kStripUpAfterMs, nullptr);
            } else if (wparam == kStripUpTimer) {
                KillTimer(window, kStripUpTimer);
                SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kOnTopFlags);
                SetForegroundWindow(window);
                if (FILE* log = _wfopen(log_path.c_str(), L"a")) {
                    std::fputs("clicked\n", log);
                    std::fclose(log);
                }
            }
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const std::vector<std::wstring> argv = stand_in::arguments();
    if (argv.size() < 3 || argv.size() == 4) return 2;
    const HBRUSH fill = stand_in::solid_brush(argv[1].c_str());
    const int height = std::stoi(argv[2]);
    UINT every_ms = 0;
    if (argv.size() > 4) {
        mode = argv[3] == L"clicked" ? Mode::clicked
               : argv[3] == L"flaps" ? Mode::flaps
                                     : Mode::insists;
        every_ms = static_cast<UINT>(std::stoul(argv[4]));
        if (argv.size() > 5) log_path = argv[5];
    }

    const wchar_t* window_class =
        stand_in::register_window_class(instance, L"TavrixTestTaskbar", procedure, fill);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    if (mode == Mode::clicked) {
        other_program =
            CreateWindowExW(0, window_class, L"Program", WS_POPUP | WS_VISIBLE, width / 2 - 100,
                            200, 200, 100, nullptr, nullptr, instance, nullptr);
    }
    const HWND window = CreateWindowExW(
        WS_EX_TOPMOST | WS_EX_TOOLWINDOW, window_class, L"Taskbar", WS_POPUP | WS_VISIBLE, 0,
        GetSystemMetrics(SM_CYSCREEN) - height, width, height, nullptr, nullptr, instance, nullptr);
    SetForegroundWindow(window);
    if (every_ms > 0) SetTimer(window, kEveryTimer, every_ms, nullptr);
    return stand_in::run_message_loop();
}
