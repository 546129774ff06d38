/*
 * Turns the stored setting and the number of monitors into an index within the list, which is
 * never empty once it has been through the fallback.
 */
#include "overlay/core/monitor_choice.hpp"

#include <algorithm>
#include <limits>

#include "shell/core/settings.hpp"

namespace tavrix {

std::vector<MonitorRecord> monitors_or_fallback(std::vector<MonitorRecord> found) {
    if (found.empty()) found.push_back(kFallbackMonitor);
    return found;
}

std::size_t choose_monitor_index(const json::Value& config, std::size_t monitor_count) {
    // The widest bounds leave the limiting to the clamp: with 2 monitors, 5 gives 1 and -3 gives
    // 0.
    const long long wanted =
        setting_whole_number(config, "monitor_index", std::numeric_limits<long long>::min(),
                             std::numeric_limits<long long>::max());
    const long long last = static_cast<long long>(monitor_count) - 1;
    return static_cast<std::size_t>(std::clamp(wanted, 0LL, std::max(last, 0LL)));
}

std::size_t next_monitor_index(std::size_t current, std::size_t monitor_count) {
    return (current + 1) % monitor_count;
}

}  // namespace tavrix
