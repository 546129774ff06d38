#include "panel/core/control_window_place.hpp"

#include <algorithm>
#include <limits>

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

// How far apart two ranges on one axis are; 0 where they meet.
long long gap(int start_a, int length_a, int start_b, int length_b) {
    const long long end_a = static_cast<long long>(start_a) + length_a;
    const long long end_b = static_cast<long long>(start_b) + length_b;
    if (end_a <= start_b) return start_b - end_a;
    if (end_b <= start_a) return start_a - end_b;
    return 0;
}

// The monitor MonitorFromRect's "nearest" picks for `window`: the one it overlaps most, else the
// one at the least distance (the first of equals).
const MonitorAreas& nearest_monitor(const Box& window, const std::vector<MonitorAreas>& monitors) {
    const auto overlap = [&window](const MonitorAreas& m) {
        return overlap_area(window, m.monitor);
    };
    const auto most = std::max_element(monitors.begin(), monitors.end(),
                                       [&overlap](const MonitorAreas& a, const MonitorAreas& b) {
                                           return overlap(a) < overlap(b);
                                       });
    if (overlap(*most) > 0) return *most;
    const auto distance = [&window](const MonitorAreas& m) {
        const long long dx = gap(window.left, window.width, m.monitor.left, m.monitor.width);
        const long long dy = gap(window.top, window.height, m.monitor.top, m.monitor.height);
        return dx * dx + dy * dy;
    };
    return *std::min_element(monitors.begin(), monitors.end(),
                             [&distance](const MonitorAreas& a, const MonitorAreas& b) {
                                 return distance(a) < distance(b);
                             });
}

// `start` moved as little as needed to put `length` inside [area_start, area_start +
// area_length), or to area_start where it is longer.
int clamp_into(int start, int length, int area_start, int area_length) {
    const long long last = static_cast<long long>(area_start) + area_length - length;
    return static_cast<int>(std::max<long long>(area_start, std::min<long long>(start, last)));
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

Point place_on_monitors(Point corner, const ControlWindowFrame& frame,
                        const std::vector<MonitorAreas>& monitors) {
    if (monitors.empty()) {
        return place_on_monitors(corner, frame, {{kFallbackMonitor, kFallbackMonitor}});
    }
    const Box title_bar{corner.x + frame.title_bar.left, corner.y + frame.title_bar.top,
                        frame.title_bar.width, frame.title_bar.height};
    if (std::any_of(monitors.begin(), monitors.end(), [&title_bar](const MonitorAreas& m) {
            return boxes_overlap(title_bar, m.work);
        })) {
        return corner;
    }
    const Box window{corner.x, corner.y, frame.size.width, frame.size.height};
    const Box& work = nearest_monitor(window, monitors).work;
    return Point{clamp_into(corner.x, frame.size.width, work.left, work.width),
                 clamp_into(corner.y, frame.size.height, work.top, work.height)};
}

Point wanted_control_window_corner(const json::Value& config) {
    return stored_control_window_position(config).value_or(
        Point{kControlWindowInset, kControlWindowInset});
}

json::Value control_window_position_value(Point corner) {
    return json::Value::from_items(
        {json::Value::from_integer(corner.x), json::Value::from_integer(corner.y)});
}

}  // namespace tavrix
