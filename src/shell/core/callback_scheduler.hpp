// One-shot callbacks on the event loop, run in order of their due time and, for the same due
// time, in the order in which they were scheduled. A callback that must repeat schedules
// itself again. Time is passed in by the caller, in milliseconds of any steady clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavrix {

class CallbackScheduler {
public:
    using Callback = std::function<void()>;

    void schedule(std::int64_t now_ms, std::int64_t delay_ms, Callback callback);

    // When the earliest pending callback falls due, if any is pending.
    std::optional<std::int64_t> next_due() const;

    // Runs every callback due at `now_ms` that was scheduled before this call; ones that they
    // schedule wait for a later call, even when already due.
    void run_due(std::int64_t now_ms);

    // Drops every pending callback (the loop has ended).
    void clear();

    std::size_t pending() const { return entries_.size(); }

private:
    struct Entry {
        std::int64_t due_ms;
        std::uint64_t sequence;
        Callback callback;
    };
    std::vector<Entry> entries_;
    std::uint64_t next_sequence_ = 0;
};

}  // namespace tavrix
