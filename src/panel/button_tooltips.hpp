// The standard tooltips of a window's buttons: the common controls' tooltip control, shown
// whenever the pointer rests on a button, also while the window is not active. Its library is
// loaded from the system folder (in the version the program's manifest asks for) when the
// tooltips are created.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "shell/win32_handles.hpp"

namespace tavrix {

class ButtonTooltips {
public:
    // The tooltip window, owned by `owner`, which destroys it with itself; nothing happens
    // without the library.
    void create(HWND owner);
    // The tip of `button`, a child of the owner.
    void set(HWND button, std::string_view text);
    // After the owner has been destroyed.
    void forget();

    HWND window() const { return window_; }

private:
    LibraryHandle library_;  // kept while the tooltip window may exist
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    std::vector<HWND> tools_;
};

}  // namespace tavrix
