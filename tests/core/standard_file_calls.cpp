/*
 * Carries out four file operations with the standard library and hands them out together as one
 * FileCalls value. The functions share no state. Those that touch the disk pass an error_code, so
 * a filesystem error becomes a result value or is ignored instead of throwing.
 */
#include "standard_file_calls.hpp"

#include <array>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace tavrix::testing {

namespace fs = std::filesystem;

fs::path canonical_or_same(const fs::path& path) {
    std::error_code error;
    // canonical needs an existing path, so a file not yet created keeps the path it was given.
    fs::path target = fs::canonical(path, error);
    return error ? path : target;
}

FileRead read_with_streams(const fs::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code error;
        // The link itself is examined, so a dangling link counts as failed, not missing.
        const bool missing = fs::symlink_status(path, error).type() == fs::file_type::not_found;
        return FileRead{missing ? FileRead::missing : FileRead::failed, {}};
    }
    std::string bytes;
    std::array<char, 64 * 1024> chunk;
    // The last, short read sets failbit yet delivers bytes, hence gcount: 70,000 bytes arrive as
    // 65,536, then 4,464, then 0.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) return FileRead{FileRead::too_large, {}};
    }
    if (in.bad()) return FileRead{FileRead::failed, {}};
    return FileRead{FileRead::read, std::move(bytes)};
}

SaveResult rename_over(const Replacement& replacement) {
    std::error_code error;
    const fs::file_status target = fs::status(replacement.target, error);
    const bool exists = fs::exists(target);
    if (exists) {
        // On Windows the runtime reports the read-only attribute as the missing write permission.
        if (fs::is_directory(target) ||
            (target.permissions() & fs::perms::owner_write) == fs::perms::none) {
            return SaveResult{SaveResult::failed};
        }
        // Without options copy_file refuses an existing destination, which ends the save with the
        // target untouched.
        if (replacement.keep_old_as &&
            !fs::copy_file(replacement.target, *replacement.keep_old_as, error)) {
            return SaveResult{SaveResult::failed};
        }
    }
    fs::rename(replacement.temporary, replacement.target, error);
    if (!error) return SaveResult{SaveResult::saved};
    // The rename failed, so the copy is dropped; the result no longer depends on error.
    if (exists && replacement.keep_old_as) fs::remove(*replacement.keep_old_as, error);
    return SaveResult{SaveResult::failed};
}

void remove_if_regular_file(const fs::path& path) {
    std::error_code error;
    // Links and directories stay.
    if (fs::symlink_status(path, error).type() == fs::file_type::regular) fs::remove(path, error);
}

FileCalls standard_file_calls() {
    return FileCalls{canonical_or_same, read_with_streams, rename_over, remove_if_regular_file};
}

}  // namespace tavrix::testing
