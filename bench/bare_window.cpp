// The bare window programs that script/bench sets tavrix.exe beside: a small window whose
// program only waits for messages, or, started with "reads-pointer", one that also reads the
// pointer's position every 50 ms, as the grid's sampler does.
//   bare_window.exe [reads-pointer]
#include <windows.h>

#include <cwchar>

namespace {

constexpr UINT_PTR kPointerTimer = 1;

LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_TIMER: {
            POINT pointer{};
            GetCursorPos(&pointer);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = on_message;
    window_class.hInstance = instance;
    window_class.lpszClassName = L"TavrixBenchBareWindow";
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&window_class);
    const HWND window = CreateWindowExW(0, window_class.lpszClassName, L"Bare window",
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                        nullptr, instance, nullptr);
    if (std::wcscmp(arguments, L"reads-pointer") == 0) SetTimer(window, kPointerTimer, 50, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
