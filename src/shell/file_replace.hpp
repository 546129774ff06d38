// The settings file's last step on Windows: the finished temporary file flushed to disk and put
// in the target's place.
#pragma once

#include <windows.h>

#include <functional>

#include "shell/core/settings_file.hpp"

namespace tavrix {

// The system's replace: ReplaceFileW(target, temporary, backup), answering as it does, its error
// in GetLastError.
using SystemReplace = std::function<bool(const Replacement&)>;
bool replace_through_system(const Replacement& replacement);

// Flushes the temporary file to disk (so that a power cut right after leaves the old text or
// the new one, never an empty file), then puts it in the target's place through the system's
// replace, which keeps the target's security and attributes, or with a move that writes
// through where there is no target yet or the file system cannot replace. Keeps the contract
// of FileReplacer: where the replace fails halfway, with the old file gone from its place (the
// documented ERROR_UNABLE_TO_MOVE_REPLACEMENT and _2), the old file is put back, or else the
// new one moved in. Busy when another program holds either file (a sharing or lock violation,
// access denied, a file that could not be moved or removed): tried again, it may succeed.
SaveResult replace_file(const Replacement& replacement);
SaveResult replace_file_through(const SystemReplace& system_replace,
                                const Replacement& replacement);

}  // namespace tavrix
