// The control window's commands, one at a time. A command can let pending events run (showing
// the overlay does), and a button pressed meanwhile must not run inside it half-way: its
// command waits in the queue and runs as soon as the current one has returned.
#pragma once

#include <deque>
#include <functional>

namespace tavrix {

class CommandQueue {
public:
    using Command = std::function<void()>;

    // Runs `command` now, or after the command that is running and any queued before it.
    void run_or_defer(Command command);

    bool running() const { return running_; }

private:
    std::deque<Command> waiting_;
    bool running_ = false;
};

}  // namespace tavrix
