// Text at the Windows API boundary: UTF-16 there, UTF-8 in the rest of the program.
#pragma once

#include <string>
#include <string_view>

#include "shell/core/utf8.hpp"

namespace tavrix {

inline std::wstring wide(std::string_view text) {
    const std::u16string utf16 = utf8::to_utf16(text);
    return std::wstring(utf16.begin(), utf16.end());
}

}  // namespace tavrix
