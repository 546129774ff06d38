// Reading the program's resource files: a missing or unreadable file gives nothing.
#pragma once

#include <windows.h>

#include <filesystem>

#include "shell/win32_handles.hpp"

namespace tavrix {

// The icon of `size` pixels square from an .ico file.
IconHandle load_icon_file(const std::filesystem::path& path, int size);

}  // namespace tavrix
