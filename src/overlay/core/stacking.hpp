// Keeping the overlay in sight without fighting: which windows above it count as covering it,
// and how long to wait before acting again against something that keeps undoing the action.
//
// The overlay goes back on top only when a visible topmost window of another program lies
// above it and overlaps its monitor (a taskbar, a Start menu, a full-screen slide show); a
// window of the program itself, or one that covers another monitor, is left alone. Against a
// window that covers it again and again, the overlay backs off: the wait before each next
// action doubles, up to a minute, and starts afresh once that window has left it alone for a
// while. The same rule keeps the overlay from fighting whatever keeps moving it off its monitor.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "shell/core/pixel_box.hpp"

namespace tavrix {

// A top-level window above the overlay in the system's stacking order.
struct WindowAbove {
    std::uint64_t id = 0;  // the window's handle, as a number
    bool own_process = false;
    bool shown = false;  // visible, not minimised and not cloaked
    bool topmost = false;
    Box frame;  // in virtual-screen pixels
};

bool boxes_overlap(const Box& a, const Box& b);

// The windows among `above` that cover the overlay on `monitor`, topmost first.
std::vector<std::uint64_t> covering_windows(const std::vector<WindowAbove>& above,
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

}  // namespace tavrix
