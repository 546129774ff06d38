// The settings file's last step on Windows: the finished temporary file flushed to disk and put
// in the target's place.
#pragma once

#include <windows.h>

#include <filesystem>

#include "shell/core/settings_file.hpp"

namespace tavrix {

// Flushes `temporary` to disk (so that a power cut right after leaves the old text or the new
// one, never an empty file), then puts it in place of `target`: through ReplaceFileW where the
// target exists, which keeps its security and attributes, else (or where the file system cannot
// replace) by a move that writes through. Busy when another program holds either file: a
// sharing violation or access denied.
SaveResult replace_file(const std::filesystem::path& temporary,
                        const std::filesystem::path& target);

}  // namespace tavrix
