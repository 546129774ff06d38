// Where the control window opens: where the user left it, as long as its title bar can still be
// reached there, else 20 pixels in from the primary monitor's corner (where it covers cells A1
// and B1, so users move it). The place is kept in the optional setting
// `control_window_position`, [x, y] of the window's outer top-left corner in screen pixels,
// written once a move has ended; a new settings file does not hold it.
//
// The outer corner lies left of and above what is drawn of the window: Windows 10 and 11 count
// invisible resize borders in, so a window dragged flush against a monitor's left or top edge
// (or partly off the screen, out of the way) is kept at a negative corner. What counts is the
// title bar, by which the window is dragged: where it meets some monitor's work area, the window
// opens where it was left; otherwise (its monitor gone, the settings edited) it goes onto the
// monitor nearest to it, fully inside that monitor's work area.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "overlay/core/monitor_choice.hpp"
#include "panel/core/panel_layout.hpp"
#include "shell/core/json.hpp"
#include "shell/core/pixel_box.hpp"

namespace tavrix {

inline constexpr std::string_view kControlWindowPositionKey = "control_window_position";

// How far the control window opens in from the primary monitor's corner without a kept place: a
// place on the screen, the same at every DPI.
inline constexpr int kControlWindowInset = 20;

// The control window's outer size and its title bar's place in it, from the outer corner.
struct ControlWindowFrame {
    Size size;
    Box title_bar;
};

// The corner the settings keep; nothing when the key is absent or its value is not an array of
// two whole numbers (read as whole-number settings are) that screen coordinates can hold.
std::optional<Point> stored_control_window_position(const json::Value& config);

// Where the window of `frame` goes when its outer corner is `corner`: there, when its title bar
// meets the work area of one of `monitors`; otherwise onto the monitor it overlaps most, or the
// one nearest to it when it overlaps none (as MonitorFromRect chooses), fully inside that one's
// work area (at its top-left where the window is larger). With no monitor known, the fallback
// monitor stands in.
Point place_on_monitors(Point corner, const ControlWindowFrame& frame,
                        const std::vector<MonitorAreas>& monitors);

// The corner the control window is opened at, before place_on_monitors puts it where it can be
// reached: the stored one, else kControlWindowInset in from the primary monitor's corner.
Point wanted_control_window_corner(const json::Value& config);

// The setting's value for the corner `corner`.
json::Value control_window_position_value(Point corner);

}  // namespace tavrix
