// Waiting for a settings file that another program holds for a moment, as virus scanners, the
// search indexer and sync clients do right after a write: the same step is tried again after
// each of `kBusyRetryPausesMs` in turn, about two seconds in all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "shell/core/settings_file.hpp"

namespace tavrix {

inline constexpr std::array<int, 7> kBusyRetryPausesMs{50, 100, 150, 250, 350, 500, 600};

// `attempt` (true while the file stays busy) after each pause from the `from`-th on, until it is
// not busy any more; true when it still is after the last one.
bool retry_while_busy(const std::function<bool()>& attempt, std::size_t from, const Pause& pause);

// The program's saves: each is tried at once and, while the file is busy, again after each
// pause through the event loop's scheduled callbacks, so that the windows go on meanwhile. A
// later save takes the place of a waiting one (it writes the newer settings); one still waiting
// when the program ends gets its remaining tries in `finish`, once the windows are gone.
class SaveRetry {
public:
    using Try = std::function<SaveResult()>;  // writes the settings as they are now
    using Schedule = std::function<void(int delay_ms, std::function<void()> callback)>;

    SaveRetry(Try try_save, Schedule schedule);
    SaveRetry(const SaveRetry&) = delete;
    SaveRetry& operator=(const SaveRetry&) = delete;

    void save();
    // A save found the file busy and has tries left.
    bool waiting() const { return tries_made_ > 0; }
    // The waiting save's remaining tries, each after its pause, here and now.
    void finish(const Pause& pause = sleep_for_ms);

private:
    Try try_save_;
    Schedule schedule_;
    std::uint64_t save_number_ =
        0;                        // of the latest save; a scheduled try of an earlier one is void
    std::size_t tries_made_ = 0;  // by the waiting save

    void try_latest();
};

}  // namespace tavrix
