/*
 * Runs a save and repeats it while it reports busy, first through scheduled callbacks and at
 * shutdown through blocking pauses; any other result ends the save.
 */
#include "shell/core/save_retry.hpp"

#include <utility>

namespace tavrix {

bool retry_while_busy(const std::function<bool()>& attempt, std::size_t from, const Pause& pause) {
    for (std::size_t next = from; next < kBusyRetryPausesMs.size(); ++next) {
        pause(kBusyRetryPausesMs[next]);
        if (!attempt()) return false;
    }
    return true;
}

SaveRetry::SaveRetry(Try try_save, Schedule schedule)
    : try_save_(std::move(try_save)), schedule_(std::move(schedule)) {}

void SaveRetry::save() {
    ++save_number_;
    tries_made_ = 0;
    try_latest();
}

void SaveRetry::try_latest() {
    const bool busy = try_save_().kind == SaveResult::busy;
    ++tries_made_;
    if (!busy || tries_made_ > kBusyRetryPausesMs.size()) {
        tries_made_ = 0;
        return;
    }
    // The callback reads members through `this`, so the object must outlive it. A later save
    // changes save_number_, which turns this callback into a no-op.
    schedule_(kBusyRetryPausesMs[tries_made_ - 1], [this, number = save_number_] {
        if (number == save_number_) try_latest();
    });
}

void SaveRetry::finish(const Pause& pause) {
    if (!waiting()) return;
    ++save_number_;  // the scheduled try, if the loop still runs it, is not needed any more
    // After three busy tries the pause at index 2 is still pending, so the blocking tries start
    // with that one.
    retry_while_busy([this] { return try_save_().kind == SaveResult::busy; }, tries_made_ - 1,
                     pause);
    tries_made_ = 0;
}

}  // namespace tavrix
