/*
 * Runs commands one at a time in the order given: one that arrives while another runs is queued,
 * and the outermost call's loop runs it before returning.
 */
#include "panel/core/command_queue.hpp"

#include <algorithm>
#include <utility>

namespace tavrix {

void CommandQueue::run_or_defer(Command command) { run_or_defer(std::nullopt, std::move(command)); }

void CommandQueue::run_or_defer_once(int kind, Command command) {
    run_or_defer(std::optional<int>(kind), std::move(command));
}

void CommandQueue::run_or_defer(std::optional<int> kind, Command command) {
    // The running command has already left the queue, so one more of its kind can wait behind it.
    const bool waits_already =
        kind && std::any_of(waiting_.begin(), waiting_.end(),
                            [&kind](const Waiting& waiting) { return waiting.kind == kind; });
    if (waits_already) return;
    waiting_.push_back(Waiting{kind, std::move(command)});
    if (running_) return;
    running_ = true;
    while (!waiting_.empty()) {
        Command next = std::move(waiting_.front().command);
        waiting_.pop_front();
        next();
    }
    running_ = false;
}

}  // namespace tavrix
