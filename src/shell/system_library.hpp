// System libraries loaded while the program runs, and their functions found by name: always
// from the system folder, never from the executable's folder or the current directory.
#pragma once

#include <windows.h>

#include "shell/win32_handles.hpp"

namespace tavrix {

inline LibraryHandle load_system_library(const wchar_t* name) {
    return LibraryHandle(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

// nullptr when `module` is nullptr or has no such function.
template <typename Function>
Function find_function(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace tavrix
