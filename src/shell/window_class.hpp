// Window classes and the link from a window back to the object that handles its messages.
#pragma once

#include <windows.h>

#include "shell/dpi_awareness.hpp"
#include "shell/plausible_address.hpp"
#include "shell/system_messages.hpp"

namespace tavrix {

// The icon of every window of a class that has none of its own, in both sizes.
struct ClassIcons {
    HICON big = nullptr;
    HICON small = nullptr;
};

// A registered window class, unregistered again when its owner goes. Windows of the class
// must be destroyed first.
class RegisteredWindowClass {
public:
    RegisteredWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background,
                          ClassIcons icons)
        : name_(name) {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof(window_class);
        window_class.lpfnWndProc = procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.hbrBackground = background;
        window_class.hIcon = icons.big;
        window_class.hIconSm = icons.small;
        window_class.lpszClassName = name;
        registered_ = RegisterClassExW(&window_class) != 0;
    }
    RegisteredWindowClass(const RegisteredWindowClass&) = delete;
    RegisteredWindowClass& operator=(const RegisteredWindowClass&) = delete;
    ~RegisteredWindowClass() {
        if (registered_) UnregisterClassW(name_, GetModuleHandleW(nullptr));
    }

    const wchar_t* name() const { return name_; }

private:
    const wchar_t* name_;
    bool registered_ = false;
};

// The object that created `window` (its CreateWindowExW parameter), or nullptr for the few
// messages that arrive before WM_NCCREATE. Only the first WM_NCCREATE, the system's, names it.
template <typename Owner>
Owner* window_owner(HWND window, UINT message, LPARAM lparam) {
    if (message == WM_NCCREATE && GetWindowLongPtrW(window, GWLP_USERDATA) == 0) {
        if (const auto* create = plausible_pointer<CREATESTRUCTW>(lparam)) {
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A window procedure that hands every message to `Handler` of the window's owner.
template <typename Owner, LRESULT (Owner::*Handler)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK forward_to_owner(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Another program's WM_DESTROY, WM_NCDESTROY or word of a move or menu loop: the window
    // stays, and no loop is taken to run.
    if (forged_by_another_thread(message)) return 0;
    // On Windows 10 1607 the frame is scaled with the window's DPI only when asked here.
    if (message == WM_NCCREATE) scale_frame_with_dpi(window);
    Owner* owner = window_owner<Owner>(window, message, lparam);
    return owner ? (owner->*Handler)(window, message, wparam, lparam)
                 : DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tavrix
