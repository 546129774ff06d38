// Where the control window opens: the place the settings keep, while its title bar can be
// reached there, else onto the nearest monitor, fully inside its work area.
#include "panel/core/control_window_place.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tavrix {
namespace {

// The primary at (0, 0) with a taskbar along its bottom, one to its right with a taskbar along
// its top, and one to its left, at negative x, whose taskbar is on its left edge.
const std::vector<MonitorAreas> kThreeMonitors{
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1032}},
    {{1920, 0, 1280, 1024}, {1920, 40, 1280, 984}},
    {{-1280, 0, 1280, 1200}, {-1232, 0, 1232, 1200}},
};

// A window of 600 x 150 as Windows 10 reports it: 7 invisible pixels on its left, right and
// bottom, its 31-pixel title bar from its top edge.
constexpr ControlWindowFrame kFrame{{600, 150}, {7, 0, 586, 31}};

json::Value settings(const char* text) {
    std::optional<json::Value> parsed = json::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(json::Value{});
}

TEST(ControlWindowPlace, TheStoredCornerOrTheInsetOne) {
    const Point inset{kControlWindowInset, kControlWindowInset};
    const struct {
        const char* file;
        Point wanted;
    } cases[] = {
        {R"({})", inset},
        {R"({"control_window_position": [300, 200]})", {300, 200}},
        {R"({"control_window_position": [-7, -3000]})", {-7, -3000}},
        // Whole numbers read as the other whole-number settings are.
        {R"({"control_window_position": [300.9, "200"]})", {300, 200}},
        {R"({"control_window_position": [true, false]})", {1, 0}},
        // Unreadable: absent.
        {R"({"control_window_position": [300]})", inset},
        {R"({"control_window_position": [300, 200, 5]})", inset},
        {R"({"control_window_position": []})", inset},
        {R"({"control_window_position": "300, 200"})", inset},
        {R"({"control_window_position": {"x": 300, "y": 200}})", inset},
        {R"({"control_window_position": [300, null]})", inset},
        {R"({"control_window_position": ["a", 200]})", inset},
        {R"({"control_window_position": [[300], 200]})", inset},
        {R"({"control_window_position": [NaN, 200]})", inset},
        {R"({"control_window_position": [4294967596, 200]})", inset},  // 2^32 + 300
        {R"({"control_window_position": null})", inset},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wanted_control_window_corner(settings(c.file)), c.wanted) << c.file;
    }
}

TEST(ControlWindowPlace, KeptWhereItsTitleBarMeetsAWorkArea) {
    const Point corners[] = {
        {20, 20},
        {0, 0},
        // Flush against the primary's left edge, its invisible border off the monitor; and
        // pushed far off it, out of the way, the end of its title bar still on it.
        {-7, 300},
        {-590, 300},
        // Dragged up against the top edge, and partly off the bottom, title bar left on it.
        {300, -1},
        {300, 1001},
        // Its right end off the primary's, onto the monitor to the right (below its taskbar).
        {1700, 500},
        {2500, 40},
        {2500, 10},  // one row of the title bar below that taskbar
        {3190, 500},
        // On the monitor to the left, flush with its taskbar, and across the two.
        {-1232 - 7, 1100},
        {-300, 0},
    };
    for (const Point corner : corners) {
        EXPECT_EQ(place_on_monitors(corner, kFrame, kThreeMonitors), corner)
            << corner.x << ", " << corner.y;
    }
}

TEST(ControlWindowPlace, OtherwiseFullyInsideTheNearestWorkArea) {
    const struct {
        const char* what;
        Point corner;
        Point placed;
    } cases[] = {
        // Overlapping a monitor (the one it overlaps most), its title bar off it.
        {"title bar above the primary", {300, -40}, {300, 0}},
        {"title bar on the primary's taskbar", {300, 1040}, {300, 1032 - 150}},
        {"title bar on the right one's taskbar", {2500, 5}, {2500, 40}},
        {"title bar off the right one's right edge", {3195, 500}, {3200 - 600, 500}},
        {"more on the left one than the primary", {-1240, -40}, {-1232, 0}},
        {"left of the left one's taskbar", {-1880, 300}, {-1232, 300}},
        // Overlapping none: the nearest.
        {"below the right one", {2000, 1050}, {2000, 1024 - 150}},
        {"beyond the right one", {3300, 10}, {3200 - 600, 40}},
        {"below the primary", {1000, 1300}, {1000, 1032 - 150}},
        // Nearer the taller monitor on the left than the primary, by the corner.
        {"below the primary's left end", {100, 1300}, {-600, 1200 - 150}},
        {"far above the left one", {-1000, -5000}, {-1000, 0}},
        {"far left of all", {-90000, 600}, {-1232, 600}},
        {"at the corner where no monitor is", {3300, 1100}, {3200 - 600, 1024 - 150}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(place_on_monitors(c.corner, kFrame, kThreeMonitors), c.placed) << c.what;
    }
}

TEST(ControlWindowPlace, OnlyMonitorsThatExistCount) {
    const Point on_the_right{2500, 300};
    EXPECT_EQ(place_on_monitors(on_the_right, kFrame, kThreeMonitors), on_the_right);
    // The right monitor is gone: onto the primary, next to it.
    EXPECT_EQ(place_on_monitors(on_the_right, kFrame, {kThreeMonitors[0], kThreeMonitors[2]}),
              (Point{1920 - 600, 300}));
    // None is known: the fallback monitor stands in.
    EXPECT_EQ(place_on_monitors(on_the_right, kFrame, {}), (Point{1920 - 600, 300}));
    EXPECT_EQ(place_on_monitors({20, 20}, kFrame, {}), (Point{20, 20}));
}

TEST(ControlWindowPlace, ALargerWindowThanTheWorkAreaLiesAtItsCorner) {
    const std::vector<MonitorAreas> small{{{0, 0, 640, 480}, {0, 0, 640, 440}}};
    constexpr ControlWindowFrame kWide{{900, 500}, {7, 0, 886, 31}};
    EXPECT_EQ(place_on_monitors({-2000, 3000}, kWide, small), (Point{0, 0}));
    EXPECT_EQ(place_on_monitors({-100, 100}, kWide, small), (Point{-100, 100}));  // kept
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
