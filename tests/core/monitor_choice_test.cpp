/*
 * Checks how a monitor list and the stored monitor_index setting become a usable index. An empty
 * list is replaced by one fallback monitor, the setting is converted to a whole number and clamped
 * to 0 through count - 1, and stepping onward wraps within the count.
 */
#include "overlay/core/monitor_choice.hpp"

#include <gtest/gtest.h>

#include "shell/core/settings.hpp"

namespace tavrix {
namespace {

json::Value config_with(const char* overrides) {
    // The text must be valid JSON, since the parse result is dereferenced unchecked.
    return merge_over_defaults(*json::parse(overrides));
}

TEST(MonitorChoice, NoMonitorsGivesTheFullHdFallbackAtTheOrigin) {
    EXPECT_EQ(monitors_or_fallback({}), (std::vector<MonitorRecord>{{0, 0, 1920, 1080}}));
    const std::vector<MonitorRecord> two{{0, 0, 800, 600}, {-2560, 0, 2560, 1440}};
    EXPECT_EQ(monitors_or_fallback(two), two);
}

// Fractions are cut, not rounded, so 1.9 gives 1; digits in a string and true convert too. What
// cannot be converted falls back to the default 0. With two monitors, 5 clamps to 1 and -3 to 0.
TEST(MonitorChoice, SettingIsConvertedAndClampedIntoTheList) {
    const struct {
        const char* settings;
        std::size_t count;
        std::size_t index;
    } cases[] = {
        {"{}", 3, 0},
        {R"({"monitor_index": 1})", 3, 1},
        {R"({"monitor_index": 2})", 3, 2},
        {R"({"monitor_index": 5})", 2, 1},
        {R"({"monitor_index": -3})", 2, 0},
        {R"({"monitor_index": 1.9})", 3, 1},
        {R"({"monitor_index": "2"})", 3, 2},
        {R"({"monitor_index": true})", 3, 1},
        // Beyond 64 bits a whole number still converts, and clamps like any other.
        {R"({"monitor_index": 99999999999999999999999})", 3, 2},
        {R"({"monitor_index": "99999999999999999999"})", 3, 2},
        {R"({"monitor_index": 1e30})", 3, 2},
        {R"({"monitor_index": -1e30})", 3, 0},
        {R"({"monitor_index": "-99999999999999999999"})", 3, 0},
        {R"({"monitor_index": Infinity})", 3, 0},  // not a whole number: the default
        {R"({"monitor_index": "left"})", 3, 0},
        {R"({"monitor_index": null})", 3, 0},
        {R"({"monitor_index": 4})", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choose_monitor_index(config_with(c.settings), c.count), c.index) << c.settings;
    }
}

TEST(MonitorChoice, NextWrapsToTheFirst) {
    EXPECT_EQ(next_monitor_index(0, 3), 1u);
    EXPECT_EQ(next_monitor_index(1, 3), 2u);
    EXPECT_EQ(next_monitor_index(2, 3), 0u);
    EXPECT_EQ(next_monitor_index(0, 1), 0u);
}

}  // namespace
}  // namespace tavrix
