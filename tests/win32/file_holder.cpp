// "Another program" that holds a file for a while, as a virus scanner or a sync client does right
// after a write: it opens the file without sharing it, writes MARKER once it holds it, lets go
// after MILLISECONDS and then writes MARKER.released.
//   file_holder.exe FILE MILLISECONDS MARKER
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

bool touch(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    const HANDLE held = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 1;
    const std::wstring marker = argv[3];
    touch(marker);
    Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    CloseHandle(held);
    return touch(marker + L".released") ? 0 : 1;
}
