#include "panel/core/command_queue.hpp"

#include <utility>

namespace tavrix {

void CommandQueue::run_or_defer(Command command) {
    waiting_.push_back(std::move(command));
    if (running_) return;
    running_ = true;
    while (!waiting_.empty()) {
        Command next = std::move(waiting_.front());
        waiting_.pop_front();
        next();
    }
    running_ = false;
}

}  // namespace tavrix
