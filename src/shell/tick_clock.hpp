// The one clock of the program's scheduled callbacks and back-offs: milliseconds since the
// system started, which never go back. The controller reads it through its `tick_clock`.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tavrix {

inline std::int64_t now_ms() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace tavrix
