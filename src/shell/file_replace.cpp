#include "shell/file_replace.hpp"

#include "shell/win32_handles.hpp"

namespace tavrix {

namespace {

constexpr SaveResult kSaved{SaveResult::saved};

// What a failed call's error code says of the save.
SaveResult failed_save(DWORD error) {
    switch (error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_ACCESS_DENIED:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: return SaveResult{SaveResult::busy};
        default: return SaveResult{SaveResult::failed};
    }
}

bool is_there(const std::filesystem::path& file) {
    return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool move(const std::filesystem::path& from, const std::filesystem::path& to, DWORD flags = 0) {
    return MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH);
}

// The new file in the target's place with moves, the old one kept under the backup name when
// `keep_old`.
SaveResult move_in(const Replacement& replacement, bool keep_old) {
    if (keep_old && !move(replacement.target, replacement.backup)) {
        return failed_save(GetLastError());
    }
    if (move(replacement.temporary, replacement.target, MOVEFILE_REPLACE_EXISTING)) return kSaved;
    const DWORD error = GetLastError();
    if (keep_old) move(replacement.backup, replacement.target);
    return failed_save(error);
}

// The old file once the new one is in its place: gone, unless it is to be kept.
SaveResult saved_dropping_old(const Replacement& replacement) {
    if (!replacement.keep_old) DeleteFileW(replacement.backup.c_str());
    return kSaved;
}

}  // namespace

bool replace_through_system(const Replacement& replacement) {
    return ReplaceFileW(replacement.target.c_str(), replacement.temporary.c_str(),
                        replacement.backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr);
}

SaveResult replace_file_through(const SystemReplace& system_replace,
                                const Replacement& replacement) {
    {
        const FileHandle file(CreateFileW(replacement.temporary.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return failed_save(GetLastError());
        if (!FlushFileBuffers(file.get())) return failed_save(GetLastError());
    }
    const DWORD target_attributes = GetFileAttributesW(replacement.target.c_str());
    if (target_attributes == INVALID_FILE_ATTRIBUTES) return move_in(replacement, false);
    // A folder, or a file the user marked read-only to keep it as it is.
    if (target_attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
        return SaveResult{SaveResult::failed};
    }
    // A backup name is always given: where a replace fails halfway, the old file is there.
    if (system_replace(replacement)) return saved_dropping_old(replacement);
    const DWORD error = GetLastError();
    if (is_there(replacement.target)) {
        // Nothing has moved (the documented outcome of every other failure, and of
        // ERROR_UNABLE_TO_MOVE_REPLACEMENT with a backup name). Held by someone, it is tried
        // again; otherwise the file system may not replace at all (some network shares).
        if (is_there(replacement.backup)) DeleteFileW(replacement.backup.c_str());
        const SaveResult result = failed_save(error);
        return result.kind == SaveResult::busy ? result
                                               : move_in(replacement, replacement.keep_old);
    }
    // The old file has left its place: under the backup name (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
    // it goes back, and the save is tried again; else, or if it cannot, the new one goes in.
    if (is_there(replacement.backup) && move(replacement.backup, replacement.target)) {
        return failed_save(error);
    }
    if (move(replacement.temporary, replacement.target, MOVEFILE_REPLACE_EXISTING)) {
        return saved_dropping_old(replacement);
    }
    return SaveResult{SaveResult::busy};  // neither: both stay where they are for the next try
}

SaveResult replace_file(const Replacement& replacement) {
    return replace_file_through(replace_through_system, replacement);
}

}  // namespace tavrix
