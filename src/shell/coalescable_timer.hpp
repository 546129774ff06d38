// A window's repeating timer that the system may let fire up to `tolerance_ms` late, together
// with other timers that fall due then, so that the processor wakes less often
// (SetCoalescableTimer, from Windows 8 on); a plain timer where the system has none.
#pragma once

#include <windows.h>

#include "shell/system_library.hpp"

namespace tavrix {

inline void set_coalescable_timer(HWND window, UINT_PTR id, UINT period_ms, ULONG tolerance_ms) {
    using SetCoalescableTimerFunction = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC, ULONG);
    static const auto set_coalescable = find_function<SetCoalescableTimerFunction>(
        GetModuleHandleW(L"user32.dll"), "SetCoalescableTimer");
    if (set_coalescable != nullptr) {
        set_coalescable(window, id, period_ms, nullptr, tolerance_ms);
    } else {
        SetTimer(window, id, period_ms, nullptr);
    }
}

}  // namespace tavrix
