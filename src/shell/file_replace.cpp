#include "shell/file_replace.hpp"

#include "shell/win32_handles.hpp"

namespace tavrix {

namespace {

// What a failed call's error code says of the save.
SaveResult failed_save(DWORD error) {
    const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
    return SaveResult{busy ? SaveResult::busy : SaveResult::failed};
}

// Why the file could not be deleted now; ERROR_SUCCESS when it could.
DWORD deletion_blocker(const std::filesystem::path& file) {
    const FileHandle handle(CreateFileW(file.c_str(), DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle.valid() ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

SaveResult replace_file(const std::filesystem::path& temporary,
                        const std::filesystem::path& target) {
    {
        const FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return failed_save(GetLastError());
        if (!FlushFileBuffers(file.get())) return failed_save(GetLastError());
    }
    const DWORD target_attributes = GetFileAttributesW(target.c_str());
    if (target_attributes != INVALID_FILE_ATTRIBUTES) {
        // A folder, or a file the user marked read-only to keep it as it is (also a long path
        // in the \\?\ form, whose attributes the portable check cannot read).
        if (target_attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
            return SaveResult{SaveResult::failed};
        }
        // Held by another program, the target cannot be replaced now. Asked first, since Wine's
        // ReplaceFileW leaves a file of its own behind each time it fails.
        if (const DWORD blocker = deletion_blocker(target); blocker != ERROR_SUCCESS) {
            return failed_save(blocker);
        }
        if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return SaveResult{SaveResult::saved};
        }
        const SaveResult replace_failed = failed_save(GetLastError());
        // Held by someone after all: both files are as they were. Otherwise the file system may
        // not replace at all (some network shares), or the target has gone meanwhile: a move.
        if (replace_failed.kind == SaveResult::busy &&
            GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return replace_failed;
        }
    }
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return SaveResult{SaveResult::saved};
    }
    return failed_save(GetLastError());
}

}  // namespace tavrix
