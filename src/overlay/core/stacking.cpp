#include "overlay/core/stacking.hpp"

#include <algorithm>

namespace tavrix {

std::vector<WindowAbove> covering_windows(const std::vector<WindowAbove>& above,
                                          const Box& monitor) {
    std::vector<WindowAbove> covering;
    for (const WindowAbove& window : above) {
        // Another copy's overlay is click-through and transparent but for its lines, and two
        // copies that each put themselves above the other's windows would trade places forever.
        if (!window.own_process && !window.another_copy && window.shown && window.topmost &&
            boxes_overlap(window.frame, monitor)) {
            covering.push_back(window);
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

void CoverWatch::foreground_changed(std::int64_t now_ms) {
    unanswered_foreground_ms_ = now_ms;
    out_of_reach_.clear();
    still_above_once_.clear();
}

bool CoverWatch::act(const std::vector<WindowAbove>& covering, std::int64_t now_ms) {
    // A window out of reach is looked at again once it is not the same any more.
    const auto changed = [&covering](const WindowAbove& window) {
        return std::find(covering.begin(), covering.end(), window) == covering.end();
    };
    std::erase_if(out_of_reach_, changed);
    std::erase_if(still_above_once_, changed);
    std::vector<std::uint64_t> in_reach;
    for (const WindowAbove& window : covering) {
        if (std::find(out_of_reach_.begin(), out_of_reach_.end(), window) == out_of_reach_.end()) {
            in_reach.push_back(window.id);
        }
    }
    if (in_reach.empty()) return false;
    // Brought forward by the user or the system: answered at once, and not held against it.
    if (unanswered_foreground_ms_ &&
        now_ms - *unanswered_foreground_ms_ <= kBroughtForwardWithinMs) {
        unanswered_foreground_ms_.reset();
        return true;
    }
    unanswered_foreground_ms_.reset();
    bool act = false;
    for (const std::uint64_t window : in_reach) {
        if (!backoff_.may_act(window, now_ms)) continue;
        backoff_.acted(window, now_ms);
        act = true;
    }
    return act;
}

void CoverWatch::still_above(const std::vector<WindowAbove>& covering) {
    std::vector<WindowAbove> once;
    for (const WindowAbove& window : covering) {
        const auto in = [&window](const std::vector<WindowAbove>& list) {
            return std::find(list.begin(), list.end(), window) != list.end();
        };
        if (in(out_of_reach_)) continue;
        if (in(still_above_once_)) {
            out_of_reach_.push_back(window);
        } else {
            once.push_back(window);
        }
    }
    still_above_once_ = std::move(once);  // those the overlay did go above start afresh
}

}  // namespace tavrix
