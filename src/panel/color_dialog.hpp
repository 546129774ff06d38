// The system colour dialog, fully opened (red, green and blue fields shown), modal over its
// owner, with a title of the program's own. Its library (with the printing support that comes
// with it, some 5 MB under Wine) is loaded the first time the dialog opens: most runs never
// open it.
#pragma once

#include <windows.h>
// after windows.h, which it needs
#include <commdlg.h>

#include <array>
#include <optional>
#include <string>

#include "shell/core/hex_color.hpp"
#include "shell/win32_handles.hpp"

namespace tavrix {

class ColorDialog {
public:
    // Names the open dialog and gives it its title, from its hook.
    static UINT_PTR CALLBACK on_dialog_message(HWND dialog, UINT message, WPARAM, LPARAM lparam);

    explicit ColorDialog(std::wstring title) : title_(std::move(title)) {}

    // The chosen colour, or nothing when the dialog was cancelled (or could not be opened).
    std::optional<Rgb> choose(HWND owner, Rgb initial);
    // The dialog while it is open, or nullptr.
    HWND window() const { return window_; }

private:
    std::wstring title_;
    HWND window_ = nullptr;
    std::array<COLORREF, 16> custom_colors_{};  // kept from one opening to the next
    LibraryHandle library_;
    decltype(&ChooseColorW) choose_color_ = nullptr;
};

}  // namespace tavrix
