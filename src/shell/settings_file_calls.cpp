/*
 * Reads a file whole under a size limit, and deletes one only when its open handle leads to the
 * place its path names. A failed open or read goes through `read_failure`, so callers get a
 * `FileRead` kind instead of a Windows error code. Removal reports nothing: whenever a check
 * fails, the file stays. `system_file_calls` hands both out together with `final_path` and
 * `replace_file`.
 */
#include "shell/settings_file_calls.hpp"

#include <array>
#include <optional>
#include <string>

#include "shell/app_paths.hpp"
#include "shell/file_replace.hpp"
#include "shell/win32_handles.hpp"

namespace tavrix {

namespace {

// What a failed open or read of `path` says of the file.
FileRead::Kind read_failure(DWORD error, const std::filesystem::path& path) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return FileRead::missing;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return FileRead::busy;
        case ERROR_ACCESS_DENIED: {
            // Opening a folder the way `read_file` does is also answered with access denied, so
            // the attributes tell the two apart. If they cannot be read, the answer is busy.
            const DWORD attributes = GetFileAttributesW(path.c_str());
            const bool folder =
                attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
            return folder ? FileRead::failed : FileRead::busy;
        }
        default: return FileRead::failed;
    }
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

FileRead read_file(const std::filesystem::path& path, std::size_t limit) {
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return FileRead{read_failure(GetLastError(), path), {}};
    std::string bytes;
    std::array<char, 64 * 1024> chunk;
    while (true) {
        DWORD read = 0;
        if (!ReadFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr)) {
            return FileRead{read_failure(GetLastError(), path), {}};
        }
        // A successful read of 0 bytes is the end of the file, so an empty file gives `read` with
        // no bytes.
        if (read == 0) return FileRead{FileRead::read, std::move(bytes)};
        bytes.append(chunk.data(), read);
        // Checked after each chunk, so memory passes the limit by one chunk at most. With a limit
        // of 100000, a longer file stops at the second chunk, while one of exactly 100000 bytes is
        // accepted.
        if (bytes.size() > limit) return FileRead{FileRead::too_large, {}};
    }
}

void remove_plain_file(const std::filesystem::path& path) {
    const FileHandle file = open_entry(path, DELETE | FILE_READ_ATTRIBUTES, false);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        return;
    }
    // Links among the folders are followed here because the file's own final path has them
    // resolved too; otherwise the two would differ for a plain file.
    const FileHandle folder = open_entry(path.parent_path(), 0, true);
    if (!folder.valid()) return;
    const std::optional<std::wstring> reached = final_path_of(file.get());
    std::optional<std::wstring> own = final_path_of(folder.get());
    if (!reached || !own) return;  // cannot tell where it leads: left alone
    // A drive's root already ends in a backslash, other folders do not.
    if (!own->ends_with(L'\\')) *own += L'\\';
    *own += path.filename().native();
    if (*reached != *own) return;
    FILE_DISPOSITION_INFO disposition{TRUE};
    // This only marks the file; it goes no sooner than the handle closes on return.
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

FileCalls system_file_calls() {
    return FileCalls{final_path, read_file, replace_file, remove_plain_file};
}

}  // namespace tavrix
