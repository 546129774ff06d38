// One running program per settings file. Started a second time with the same config.json (a
// double click too many, a second shortcut, another path to the same folder or file), the
// program brings the running one's control window (or the window open over it) to the front
// and ends, instead of opening a second grid whose saves would overwrite the first one's.
// Copies in other folders have settings files of their own and run side by side. A copy whose
// windows are gone is ending (it may still be finishing a save): a start then waits for it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "shell/win32_handles.hpp"

namespace tavrix {

class SingleInstance {
public:
    // For the settings file named by `settings_identity` (settings_file.hpp), which every path
    // to the same file shares.
    explicit SingleInstance(const std::filesystem::path& settings_identity);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // False when a program with the same settings file was already running, also one run as
    // administrator whose lock this one may not open.
    bool is_first() const { return first_; }

    // True when this program holds the lock, so that no other program runs with the same
    // settings file; false also when the lock could not be made (the program then runs all the
    // same, `is_first`).
    bool holds_lock() const { return mutex_ && first_; }

    // In a later program, while the program with the lock shows no window (it is ending, after
    // Exit or at sign-out, or still starting): waits up to `wait_ms` for it to end, and then
    // holds the lock itself (true). False at once when that program shows its window, or once
    // it does, or after `wait_ms`.
    bool take_over_from_ending_copy(DWORD wait_ms);

    // In the first program: the window that a later start brings to the front.
    void publish(HWND control_window) const;

    // In a later program: brings the first program's published window to the front, where the
    // system lets it (it may not for a program run as administrator).
    void bring_first_to_front() const;

    // The name of the lock for a settings file; its published window is under this name with
    // "-window" after it.
    static std::wstring mutex_name(const std::filesystem::path& settings_identity);

private:
    KernelHandle mutex_;  // owned by the thread that made it, in the program that holds the lock
    KernelHandle published_window_;  // shared memory holding the window's handle
    bool first_ = false;

    // The first program's published window while it is a window; nullptr otherwise.
    HWND published_window() const;
};

// How long a start waits for a copy that is ending: longer than its last save may still take.
inline constexpr DWORD kEndingCopyWaitMs = 5000;

}  // namespace tavrix
