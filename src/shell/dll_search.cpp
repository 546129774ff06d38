/*
 * Sets the process's default DLL search path with one Windows call.
 */
#include "shell/dll_search.hpp"

#include <windows.h>

namespace tavrix {

bool load_dlls_from_system_folder_only() {
    return SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
}

}  // namespace tavrix
