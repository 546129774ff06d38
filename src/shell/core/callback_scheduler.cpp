/*
 * Keeps pending callbacks in an unsorted vector and scans it for the earliest. The sequence
 * number, which grows with each schedule call, breaks ties in due time and lets run_due tell
 * callbacks added during its own run from older ones.
 */
#include "shell/core/callback_scheduler.hpp"

#include <algorithm>

namespace tavrix {

void CallbackScheduler::schedule(std::int64_t now_ms, std::int64_t delay_ms, Callback callback) {
    // A negative delay counts as zero.
    entries_.push_back(
        Entry{now_ms + std::max<std::int64_t>(delay_ms, 0), next_sequence_++, std::move(callback)});
}

std::optional<std::int64_t> CallbackScheduler::next_due() const {
    if (entries_.empty()) return std::nullopt;
    return std::min_element(entries_.begin(), entries_.end(),
                            [](const Entry& a, const Entry& b) { return a.due_ms < b.due_ms; })
        ->due_ms;
}

void CallbackScheduler::run_due(std::int64_t now_ms) {
    const std::uint64_t scheduled_before = next_sequence_;
    while (true) {
        auto earliest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->due_ms > now_ms || it->sequence >= scheduled_before) continue;
            if (earliest == entries_.end() || it->due_ms < earliest->due_ms ||
                (it->due_ms == earliest->due_ms && it->sequence < earliest->sequence)) {
                earliest = it;
            }
        }
        if (earliest == entries_.end()) return;
        // Moved out and erased before the call, because the callback may grow or clear the vector,
        // which would invalidate the iterator and destroy a function still running.
        Callback callback = std::move(earliest->callback);
        entries_.erase(earliest);
        callback();  // may schedule more, or clear everything
    }
}

void CallbackScheduler::clear() { entries_.clear(); }

}  // namespace tavrix
