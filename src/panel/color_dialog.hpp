// The system colour dialog, fully opened (red, green and blue fields shown), modal over its
// owner, with a title of the program's own.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "shell/hex_color.hpp"

namespace tavrix {

class ColorDialog {
public:
    explicit ColorDialog(std::wstring title) : title_(std::move(title)) {}

    // The chosen colour, or nothing when the dialog was cancelled.
    std::optional<Rgb> choose(HWND owner, Rgb initial);

private:
    std::wstring title_;
    std::array<COLORREF, 16> custom_colors_{};  // kept from one opening to the next
};

}  // namespace tavrix
