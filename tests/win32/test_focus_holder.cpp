// A stand-in for "another program" that has the keyboard focus in the end-to-end tests, and
// may hold a shortcut: a topmost captioned window titled "Focus holder", 640 x 320 at the
// primary monitor's top-left corner (over the control window), that takes the foreground as it
// starts. It appends to LOG_FILE, one line each, what happens to it: "focus" and "lost focus"
// as it gains and loses the keyboard focus, "shortcut held" or "shortcut refused ERROR" once it
// has asked for the shortcut, and "shortcut pressed" whenever the shortcut's keys are pressed.
//   test_focus_holder.exe LOG_FILE [MODIFIERS KEY]
// MODIFIERS and KEY in decimal, as RegisterHotKey takes them (7 71 is Ctrl+Alt+Shift+G).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stand_in.hpp"

namespace {

std::wstring log_path;

void log(const char* line) {
    if (FILE* file = _wfopen(log_path.c_str(), L"ab")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_SETFOCUS: log("focus"); return 0;
        case WM_KILLFOCUS: log("lost focus"); return 0;
        case WM_HOTKEY: log("shortcut pressed"); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const std::vector<std::wstring> argv = stand_in::arguments();
    if (argv.size() != 2 && argv.size() != 4) return 2;
    log_path = argv[1];
    const bool hold_shortcut = argv.size() == 4;
    const UINT modifiers = hold_shortcut ? static_cast<UINT>(std::stoul(argv[2])) : 0;
    const UINT key = hold_shortcut ? static_cast<UINT>(std::stoul(argv[3])) : 0;

    const wchar_t* window_class = stand_in::register_window_class(
        instance, L"TavrixTestFocusHolder", procedure, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    const HWND window = CreateWindowExW(WS_EX_TOPMOST, window_class, L"Focus holder",
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 320, nullptr,
                                        nullptr, instance, nullptr);
    SetForegroundWindow(window);
    if (hold_shortcut) {
        if (RegisterHotKey(window, 1, modifiers | MOD_NOREPEAT, key)) {
            log("shortcut held");
        } else {
            log(("shortcut refused " + std::to_string(GetLastError())).c_str());
        }
    }
    return stand_in::run_message_loop();
}
