// Keeping the overlay in sight without fighting: which windows above it count as covering it,
// and when to put it back on top of them.
//
// The overlay goes back on top only when a visible topmost window of another program lies
// above it and overlaps its monitor (a taskbar, a Start menu, a full-screen slide show); a
// window of the program itself or of another copy of it, or one that covers another monitor,
// is left alone. A window that covers it because the user (or the system) has just brought a
// program forward is answered every time. Against a window that goes back above it again and
// again by itself, the overlay backs off: the wait before each next action doubles, up to a
// minute, and starts afresh once that window has left it alone for a while. A window still
// above the overlay right after it was put on top, twice running, lies where no program's
// window can go (the system's own bands: the Start menu, Task Manager kept on top, the
// On-Screen Keyboard): it is left alone until it changes, or until the foreground window
// changes. (Once is not enough: a window that is coming up, activated as it is shown, can be put
// on top again just after the overlay. And a try can fail for a while only: right after another
// program took the foreground, Windows may refuse to move a background program's window to the
// top, and a taskbar given up for good after one unlucky click would stay above the grid.) The
// back-off also keeps the overlay from fighting whatever keeps moving it off its monitor.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "shell/core/pixel_box.hpp"

namespace tavrix {

// How soon after a change of the foreground window the program looks at what lies above the
// overlay (a window put on top during the switch is put back under the new foreground window
// as the switch completes), and how often it looks anyway.
inline constexpr std::int64_t kStackingSoonMs = 250;
inline constexpr std::int64_t kStackingCheckMs = 1000;

// A top-level window above the overlay in the system's stacking order.
struct WindowAbove {
    std::uint64_t id = 0;  // the window's handle, as a number
    bool own_process = false;
    bool shown = false;  // visible, not minimised and not cloaked
    bool topmost = false;
    Box frame;                  // what is drawn of it, in virtual-screen pixels
    bool another_copy = false;  // a window of another copy of this program

    bool operator==(const WindowAbove&) const = default;
};

// The windows among `above` that cover the overlay on `monitor`, topmost first.
std::vector<WindowAbove> covering_windows(const std::vector<WindowAbove>& above,
                                          const Box& monitor);

// How long to wait before acting again against the same thing (a window, the placement).
class Backoff {
public:
    static constexpr std::int64_t kFirstWaitMs = 2000;  // after the first action
    static constexpr std::int64_t kLongestWaitMs = 60000;
    // Undone again within this long after acting was allowed: it insists, so the wait doubles.
    // Left alone for longer, the next action counts as the first.
    static constexpr std::int64_t kInsistingWithinMs = 3000;

    // Whether acting against `key` is allowed at `now_ms`.
    bool may_act(std::uint64_t key, std::int64_t now_ms) const;
    // When acting against `key` is allowed (at once: `now_ms`).
    std::int64_t allowed_from(std::uint64_t key, std::int64_t now_ms) const;
    // Whether `key` was acted against so recently that acting again at `now_ms` would count
    // as insisting.
    bool insisting(std::uint64_t key, std::int64_t now_ms) const;
    // Records an action against `key` at `now_ms`, which `may_act` allowed.
    void acted(std::uint64_t key, std::int64_t now_ms);

    std::size_t remembered() const { return entries_.size(); }

private:
    struct Entry {
        std::int64_t acted_ms = 0;
        std::int64_t wait_ms = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

// Decides, one look at a time, whether to put the overlay back on top of the windows that
// cover it.
class CoverWatch {
public:
    // A cover seen this long after a change of the foreground window came with that change.
    static constexpr std::int64_t kBroughtForwardWithinMs = 2 * kStackingCheckMs;

    // The foreground window changed: a taskbar click, Alt+Tab, a program activated. What was
    // found out of reach (or still above once) is tried again.
    void foreground_changed(std::int64_t now_ms);
    // Whether to put the overlay on top now, given the windows that cover it
    // (`covering_windows`); records the action.
    bool act(const std::vector<WindowAbove>& covering, std::int64_t now_ms);
    // Right after the overlay was put on top, `covering` still lie above it: those that did
    // so the time before as well are left alone until they are hidden, moved or made anew, or
    // the foreground window changes.
    void still_above(const std::vector<WindowAbove>& covering);

private:
    Backoff backoff_;
    // The latest change of the foreground window that no action has answered yet.
    std::optional<std::int64_t> unanswered_foreground_ms_;
    std::vector<WindowAbove> still_above_once_;
    std::vector<WindowAbove> out_of_reach_;
};

}  // namespace tavrix
