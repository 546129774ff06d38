#include "shell/settings_file_calls.hpp"

#include <array>
#include <optional>
#include <string>

#include "shell/app_paths.hpp"
#include "shell/file_replace.hpp"
#include "shell/system_library.hpp"
#include "shell/win32_handles.hpp"

namespace tavrix {

namespace {

// The status code under the calling thread's last error (RtlGetLastNtStatus, which ntdll has
// had since Windows XP); 0 where it cannot be told.
LONG last_status() {
    using GetLastNtStatus = LONG(WINAPI*)();
    static const auto get_last_status =
        find_function<GetLastNtStatus>(GetModuleHandleW(L"ntdll.dll"), "RtlGetLastNtStatus");
    return get_last_status != nullptr ? get_last_status() : 0;
}

// What the open or read of `path` that just failed says of the file.
FileRead::Kind last_read_failure(const std::filesystem::path& path) {
    const DWORD error = GetLastError();
    const LONG status = last_status();
    return read_failure(error, status, GetFileAttributesW(path.c_str()));
}

// A handle on the entry itself, or with `follow`, on what it leads to; files and folders alike.
FileHandle open_entry(const std::filesystem::path& path, DWORD access, bool follow) {
    // Without the backup flag CreateFileW opens no folders; without the reparse flag it would open
    // a link's target.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return FileHandle(CreateFileW(path.c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, flags, nullptr));
}

}  // namespace

FileRead::Kind read_failure(DWORD error, LONG status, DWORD attributes) {
    const bool there = attributes != INVALID_FILE_ATTRIBUTES;
    switch (error) {
        // Nothing there, or a link that leads nowhere yet (its own entry is there).
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return there ? FileRead::failed : FileRead::missing;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return FileRead::busy;
        // A file being removed (on its way out of a replace) is gone or back in a moment; one
        // the user may not read stays so.
        case ERROR_ACCESS_DENIED:
            return status == kStatusDeletePending ? FileRead::busy : FileRead::failed;
        default: return FileRead::failed;
    }
}

bool is_plain_file(const FILE_ATTRIBUTE_TAG_INFO& entry) {
    if (entry.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    return !(entry.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
           !IsReparseTagNameSurrogate(entry.ReparseTag);
}

FileRead read_file(const std::filesystem::path& path, std::size_t limit) {
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return FileRead{last_read_failure(path), {}};
    std::string bytes;
    std::array<char, 64 * 1024> chunk;
    while (true) {
        DWORD read = 0;
        if (!ReadFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr)) {
            return FileRead{last_read_failure(path), {}};
        }
        if (read == 0) return FileRead{FileRead::read, std::move(bytes)};
        bytes.append(chunk.data(), read);
        if (bytes.size() > limit) return FileRead{FileRead::too_large, {}};
    }
}

void remove_plain_file(const std::filesystem::path& path) {
    const FileHandle file = open_entry(path, DELETE | FILE_READ_ATTRIBUTES, false);
    FILE_ATTRIBUTE_TAG_INFO entry{};
    if (!file.valid() ||
        !GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &entry, sizeof entry) ||
        !is_plain_file(entry)) {
        return;
    }
    const FileHandle folder = open_entry(path.parent_path(), 0, true);
    if (!folder.valid()) return;
    const std::optional<std::wstring> reached = final_path_of(file.get());
    std::optional<std::wstring> own = final_path_of(folder.get());
    if (!reached || !own) return;  // cannot tell where it leads: left alone
    if (!own->ends_with(L'\\')) *own += L'\\';
    *own += path.filename().native();
    if (*reached != *own) return;
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

FileCalls system_file_calls() {
    return FileCalls{final_path, read_file, replace_file, remove_plain_file};
}

}  // namespace tavrix
