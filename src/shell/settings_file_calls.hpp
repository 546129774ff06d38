// The settings file's reading and cleaning up on Windows, where another program may hold the
// file for a moment and the C runtime takes a link for the file it leads to.
#pragma once

#include <windows.h>

#include <filesystem>

#include "shell/core/settings_file.hpp"

namespace tavrix {

// The whole file, sharing it with everyone. Busy while another program holds it without sharing
// it, has locked a part of it, or is removing it (it is delete-pending); failed for a file the
// user may not read, a folder, a link that leads nowhere and other errors.
FileRead read_file(const std::filesystem::path& path, std::size_t limit);

// STATUS_DELETE_PENDING: the status under ERROR_ACCESS_DENIED for a file being removed.
inline constexpr LONG kStatusDeletePending = static_cast<LONG>(0xC0000056);

// What an open or read of a file that failed with `error`, the system's `status` under it,
// says of the file, whose entry has `attributes` (GetFileAttributesW, which does not follow a
// last link: INVALID_FILE_ATTRIBUTES when there is no entry).
FileRead::Kind read_failure(DWORD error, LONG status, DWORD attributes);

// Removes the entry only when it is a plain file itself: not a folder, not a link (a name
// surrogate: a symbolic link, a junction) and not a path the system follows somewhere else (Wine
// follows a Unix link whatever it is asked, so it is told by its final path, which differs from
// the entry's own). Other reparse points are files: a cloud file (OneDrive's placeholders, even
// when fully there) goes like any. Removed through the handle that was checked, so that nothing
// put there meanwhile goes.
void remove_plain_file(const std::filesystem::path& path);

// Whether an entry of these attributes and reparse tag (FileAttributeTagInfo) is a plain file
// for `remove_plain_file`.
bool is_plain_file(const FILE_ATTRIBUTE_TAG_INFO& entry);

// The system's own calls: final paths, `read_file`, `replace_file` and `remove_plain_file`.
FileCalls system_file_calls();

}  // namespace tavrix
