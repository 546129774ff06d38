// The control window's commands, one at a time. A command can let pending events run (showing
// the overlay does, and the colour dialog runs a loop of its own), and a button or shortcut
// pressed meanwhile must not run inside it half-way: its command waits in the queue and runs as
// soon as the current one has returned.
#pragma once

#include <deque>
#include <functional>
#include <optional>

namespace tavrix {

class CommandQueue {
public:
    using Command = std::function<void()>;

    // Runs `command` now, or after the command that is running and any queued before it.
    void run_or_defer(Command command);
    // The same, unless a command of the same `kind` waits already: presses of a shortcut that
    // pile up behind a long command (the colour dialog) run once, not one after another for
    // seconds.
    void run_or_defer_once(int kind, Command command);

    bool running() const { return running_; }

private:
    struct Waiting {
        std::optional<int> kind;
        Command command;
    };

    void run_or_defer(std::optional<int> kind, Command command);

    std::deque<Waiting> waiting_;
    bool running_ = false;
};

}  // namespace tavrix
