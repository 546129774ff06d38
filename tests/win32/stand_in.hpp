// What the end-to-end tests' stand-ins for other programs share: the class of their one window
// and the message loop that runs until it is destroyed.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace stand_in {

// The program's command-line arguments, its own name first.
inline std::vector<std::wstring> arguments() {
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> result(list, list + (list != nullptr ? count : 0));
    LocalFree(list);
    return result;
}

// Registers the window class `name`, with the arrow cursor; returns the name.
inline const wchar_t* register_window_class(HINSTANCE instance, const wchar_t* name,
                                            WNDPROC procedure, HBRUSH background = nullptr) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = background;
    window_class.lpszClassName = name;
    RegisterClassW(&window_class);
    return name;
}

// A window filled with the colour given as RRGGBB on the command line: a background brush of
// that colour for its class, which the system frees with the class.
inline HBRUSH solid_brush(const wchar_t* rrggbb) {
    const unsigned long rgb = std::wcstoul(rrggbb, nullptr, 16);
    return CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

inline int run_message_loop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace stand_in
