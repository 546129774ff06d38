#include "overlay/core/stacking.hpp"

#include <algorithm>

namespace tavrix {

bool boxes_overlap(const Box& a, const Box& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 &&
           a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

std::vector<std::uint64_t> covering_windows(const std::vector<WindowAbove>& above,
                                            const Box& monitor) {
    std::vector<std::uint64_t> covering;
    for (const WindowAbove& window : above) {
        if (!window.own_process && window.shown && window.topmost &&
            boxes_overlap(window.frame, monitor)) {
            covering.push_back(window.id);
        }
    }
    return covering;
}

bool Backoff::may_act(std::uint64_t key, std::int64_t now_ms) const {
    return now_ms >= allowed_from(key, now_ms);
}

std::int64_t Backoff::allowed_from(std::uint64_t key, std::int64_t now_ms) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return now_ms;
    return found->second.acted_ms + found->second.wait_ms;
}

bool Backoff::insisting(std::uint64_t key, std::int64_t now_ms) const {
    const auto found = entries_.find(key);
    return found != entries_.end() &&
           now_ms - (found->second.acted_ms + found->second.wait_ms) <= kInsistingWithinMs;
}

void Backoff::acted(std::uint64_t key, std::int64_t now_ms) {
    // Entries that would count as a first action anyway are forgotten, so that the windows of
    // a long run do not pile up.
    std::erase_if(entries_, [now_ms](const auto& entry) {
        const Entry& e = entry.second;
        return now_ms - (e.acted_ms + e.wait_ms) > kInsistingWithinMs;
    });
    const auto [found, first] = entries_.try_emplace(key, Entry{now_ms, kFirstWaitMs});
    if (first) return;
    Entry& entry = found->second;
    entry.wait_ms = std::min(entry.wait_ms * 2, kLongestWaitMs);
    entry.acted_ms = now_ms;
}

}  // namespace tavrix
