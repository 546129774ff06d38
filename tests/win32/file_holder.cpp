// "Another program" that holds a file, as a virus scanner or a sync client does right after a
// write: it opens the file without sharing it, writes MARKER once it holds it, lets go once a
// file MARKER.let-go appears (the test says when) and then writes MARKER.released.
//   file_holder.exe FILE MARKER
#include <windows.h>

#include <string>

namespace {

bool touch(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const HANDLE held = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 1;
    const std::wstring marker = argv[2];
    touch(marker);
    while (!exists(marker + L".let-go")) Sleep(10);
    CloseHandle(held);
    return touch(marker + L".released") ? 0 : 1;
}
