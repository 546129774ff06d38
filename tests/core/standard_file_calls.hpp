// The settings file's operations through std::filesystem, for the tests of the portable core:
// the Windows program has its own (settings_file_calls.hpp, file_replace.hpp), which know busy
// files and the system's links.
#pragma once

#include <cstddef>
#include <filesystem>

#include "shell/core/settings_file.hpp"

namespace tavrix::testing {

// std::filesystem's view of links (the MinGW runtime sees none).
std::filesystem::path canonical_or_same(const std::filesystem::path& path);

// std::filesystem's streams, which know no busy files.
FileRead read_with_streams(const std::filesystem::path& path, std::size_t limit);

// std::filesystem's rename, which knows no busy files; the old file, when it is to be kept, is
// copied first.
SaveResult rename_over(const Replacement& replacement);

// std::filesystem's view of the entry.
void remove_if_regular_file(const std::filesystem::path& path);

// All four.
FileCalls standard_file_calls();

}  // namespace tavrix::testing
