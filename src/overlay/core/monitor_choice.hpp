// The monitor list (found at start and again after each display change) and the choice among
// them: the one named by the settings, clamped into the list, and the next one after it,
// wrapping to the first.
#pragma once

#include <cstddef>
#include <vector>

#include "shell/core/json.hpp"
#include "shell/core/pixel_box.hpp"

namespace tavrix {

// One monitor's whole area (taskbar included) in virtual-screen pixels, whose origin is the
// primary monitor's top-left corner.
using MonitorRecord = Box;

// A monitor's whole area and its work area (without the taskbar and other bars docked to it).
struct MonitorAreas {
    MonitorRecord monitor;
    Box work;

    friend bool operator==(const MonitorAreas&, const MonitorAreas&) = default;
};

// Stands in for the monitor list when the system reports none.
inline constexpr MonitorRecord kFallbackMonitor{0, 0, 1920, 1080};

std::vector<MonitorRecord> monitors_or_fallback(std::vector<MonitorRecord> found);

// `monitor_index` from the settings (0 when absent or unusable), clamped into
// [0, monitor_count - 1]. `monitor_count` is at least 1.
std::size_t choose_monitor_index(const json::Value& config, std::size_t monitor_count);

std::size_t next_monitor_index(std::size_t current, std::size_t monitor_count);

}  // namespace tavrix
