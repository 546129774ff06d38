// What the end-to-end tests' stand-ins for other programs share: the class of their one window
// and the message loop that runs until it is destroyed.
#pragma once

#include <windows.h>

namespace stand_in {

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

inline int run_message_loop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace stand_in
