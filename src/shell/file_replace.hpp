// The settings file's last step on Windows: the finished temporary file flushed to disk and
// renamed over the target in one step.
#pragma once

#include <windows.h>

#include "shell/core/settings_file.hpp"

namespace tavrix {

// Keeps the contract of FileReplacer. The temporary file is flushed to disk first (so that a
// power cut right after leaves the old text or the new one, never an empty file) and given the
// target's attributes and permissions; then one rename that writes through puts it in the
// target's place (MoveFileExW replacing the target: on a volume that renames in one step, as
// NTFS and ReFS do, there is never a moment without the file). Busy when another program holds
// either file (a sharing or lock violation, access denied): tried again, it may succeed.
SaveResult replace_file(const Replacement& replacement);

}  // namespace tavrix
