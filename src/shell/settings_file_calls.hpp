// The settings file's reading and cleaning up on Windows, where another program may hold the
// file for a moment and the C runtime takes a link for the file it leads to.
#pragma once

#include <windows.h>

#include <filesystem>

#include "shell/core/settings_file.hpp"

namespace tavrix {

// The whole file, sharing it with everyone. Busy while another program holds it without sharing
// it, has locked a part of it, or may not let it be read (access denied, as a file being scanned
// may answer); failed for a folder and other errors.
FileRead read_file(const std::filesystem::path& path, std::size_t limit);

// Removes the entry only when it is a plain file itself: not a folder, not a link or another
// reparse point, and not a path the system follows somewhere else (Wine follows a Unix link
// whatever it is asked, so it is told by its final path, which differs from the entry's own).
// Removed through the handle that was checked, so that nothing put there meanwhile goes.
void remove_plain_file(const std::filesystem::path& path);

// The system's own calls: final paths, `read_file`, `replace_file` and `remove_plain_file`.
FileCalls system_file_calls();

}  // namespace tavrix
