// Where the control window opens: where the user left it, when that place lies on a monitor
// that exists, else 20 pixels in from the primary monitor's corner (where it covers cells A1
// and B1, so users move it). The place is kept in the optional setting
// `control_window_position`, [x, y] of the window's outer top-left corner in screen pixels,
// written once a move has ended; a new settings file does not hold it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "overlay/core/monitor_choice.hpp"
#include "shell/core/json.hpp"
#include "shell/core/pixel_box.hpp"

namespace tavrix {

inline constexpr std::string_view kControlWindowPositionKey = "control_window_position";

// The corner the settings keep; nothing when the key is absent or its value is not an array of
// two whole numbers (read as whole-number settings are) that screen coordinates can hold.
std::optional<Point> stored_control_window_position(const json::Value& config);

// The corner the control window opens at among `monitors`.
Point control_window_opening_position(const json::Value& config,
                                      const std::vector<MonitorRecord>& monitors);

// The setting's value for the corner `corner`.
json::Value control_window_position_value(Point corner);

}  // namespace tavrix
