// Where the control window opens: the place the settings keep, when it lies on a monitor, or
// the corner of the primary monitor.
#include "panel/core/control_window_place.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tavrix {
namespace {

// The primary at (0, 0), one to its right and one to its left, at negative x.
const std::vector<MonitorRecord> kThreeMonitors{
    {0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {-1280, 0, 1280, 1200}};

json::Value settings(const char* text) {
    std::optional<json::Value> parsed = json::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(json::Value{});
}

TEST(ControlWindowPlace, TheStoredCornerWhenItLiesOnAMonitor) {
    const Point corner{20, 20};
    const struct {
        const char* file;
        Point opens_at;
    } cases[] = {
        {R"({})", corner},
        {R"({"control_window_position": [300, 200]})", {300, 200}},
        {R"({"control_window_position": [0, 0]})", {0, 0}},
        {R"({"control_window_position": [1919, 1079]})", {1919, 1079}},  // the last pixel
        {R"({"control_window_position": [1920, 1023]})", {1920, 1023}},  // the right monitor
        {R"({"control_window_position": [3199, 500]})", {3199, 500}},
        {R"({"control_window_position": [-1280, 1199]})", {-1280, 1199}},  // the left one
        {R"({"control_window_position": [-20, 40]})", {-20, 40}},
        // Off every monitor: below the right one, beyond the last, above all, left of all.
        {R"({"control_window_position": [2000, 1050]})", corner},
        {R"({"control_window_position": [3200, 10]})", corner},
        {R"({"control_window_position": [100, -1]})", corner},
        {R"({"control_window_position": [-1281, 100]})", corner},
        {R"({"control_window_position": [100, 1200]})", corner},
        // Whole numbers read as the other whole-number settings are.
        {R"({"control_window_position": [300.9, "200"]})", {300, 200}},
        {R"({"control_window_position": [true, false]})", {1, 0}},
        // Unreadable: absent.
        {R"({"control_window_position": [300]})", corner},
        {R"({"control_window_position": [300, 200, 5]})", corner},
        {R"({"control_window_position": []})", corner},
        {R"({"control_window_position": "300, 200"})", corner},
        {R"({"control_window_position": {"x": 300, "y": 200}})", corner},
        {R"({"control_window_position": [300, null]})", corner},
        {R"({"control_window_position": ["a", 200]})", corner},
        {R"({"control_window_position": [[300], 200]})", corner},
        {R"({"control_window_position": [NaN, 200]})", corner},
        {R"({"control_window_position": [4294967596, 200]})", corner},  // 2^32 + 300
        {R"({"control_window_position": null})", corner},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(control_window_opening_position(settings(c.file), kThreeMonitors), c.opens_at)
            << c.file;
    }
}

TEST(ControlWindowPlace, OnlyMonitorsThatExistCount) {
    const json::Value config = settings(R"({"control_window_position": [2500, 300]})");
    EXPECT_EQ(control_window_opening_position(config, kThreeMonitors), (Point{2500, 300}));
    // The right monitor is gone.
    EXPECT_EQ(control_window_opening_position(config, {kThreeMonitors[0], kThreeMonitors[2]}),
              (Point{20, 20}));
    EXPECT_EQ(control_window_opening_position(config, {kFallbackMonitor}), (Point{20, 20}));
}

TEST(ControlWindowPlace, TheSettingReadsBackAsTheCornerItWasWrittenFor) {
    for (const Point corner : {Point{300, 200}, Point{-1280, 0}, Point{0, -5}}) {
        json::Value config = json::Value::empty_object();
        config.set(kControlWindowPositionKey, control_window_position_value(corner));
        EXPECT_EQ(stored_control_window_position(config), corner);
        const std::optional<json::Value> reread = json::parse(json::write(config, "\n"));
        ASSERT_TRUE(reread);
        EXPECT_EQ(stored_control_window_position(*reread), corner);
    }
    EXPECT_EQ(json::write(control_window_position_value(Point{-1280, 40}), "\n"),
              "[\n  -1280,\n  40\n]");
}

}  // namespace
}  // namespace tavrix
