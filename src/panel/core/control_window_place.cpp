/*
 * Turns the settings' stored corner into the place where the window opens, and a corner back into
 * a value to store. A stored value passes two filters: its shape and range first, then whether
 * some monitor contains the corner. Failing either leads to the fixed inset, and the settings
 * themselves are only read here, so a refused value stays in them.
 */
#include "panel/core/control_window_place.hpp"

#include <algorithm>
#include <limits>

#include "panel/core/panel_layout.hpp"
#include "shell/core/settings.hpp"

namespace tavrix {

namespace {

std::optional<int> coordinate(const json::Value& value) {
    // The range is tested while the number is still a long long: 3000000000 is refused here, where
    // the cast alone would give another coordinate.
    const std::optional<long long> number = to_whole_number(value);
    if (!number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

bool lies_on(const MonitorRecord& monitor, Point corner) {
    // The far edges are exclusive: a monitor with left 1920 and width 1920 holds x from 1920 to
    // 3839.
    return corner.x >= monitor.left && corner.x - monitor.left < monitor.width &&
           corner.y >= monitor.top && corner.y - monitor.top < monitor.height;
}

}  // namespace

std::optional<Point> stored_control_window_position(const json::Value& config) {
    const json::Value* stored = config.find(kControlWindowPositionKey);
    if (stored == nullptr || stored->kind() != json::Value::Kind::array ||
        stored->items().size() != 2) {
        return std::nullopt;
    }
    const std::optional<int> x = coordinate(stored->items()[0]);
    const std::optional<int> y = coordinate(stored->items()[1]);
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

Point control_window_opening_position(const json::Value& config,
                                      const std::vector<MonitorRecord>& monitors) {
    const std::optional<Point> stored = stored_control_window_position(config);
    // Only the corner counts, not the rest of the window; with no monitors the test fails and the
    // inset is used.
    if (stored && std::any_of(monitors.begin(), monitors.end(),
                              [&stored](const MonitorRecord& m) { return lies_on(m, *stored); })) {
        return *stored;
    }
    return Point{kControlWindowInset, kControlWindowInset};
}

json::Value control_window_position_value(Point corner) {
    return json::Value::from_items(
        {json::Value::from_integer(corner.x), json::Value::from_integer(corner.y)});
}

}  // namespace tavrix
