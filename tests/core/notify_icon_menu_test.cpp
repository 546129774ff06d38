/*
 * Checks the tip and menu built for the notification icon, and the rule that decides which Windows
 * versions can leave a window out of captures. Each menu test fills in a NotifyMenuState, passes
 * it to notify_menu_items and compares the items that come back. Items are picked by position, so
 * moving one in the menu means changing the indices here as well as the expected list.
 */
#include "panel/core/notify_icon_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/core/command_ids.hpp"
#include "panel/core/share_exclusion.hpp"

namespace tavrix {
namespace {

TEST(NotifyIcon, TipSaysWhereTheGridIsOrThatItIsHidden) {
    // The index counts from zero and the text from one, so index 0 reads "screen 1". A hidden grid
    // names no screen, whatever the index.
    EXPECT_EQ(notify_icon_tip(true, 0), "Tavrix: grid shown on screen 1");
    EXPECT_EQ(notify_icon_tip(true, 1), "Tavrix: grid shown on screen 2");
    EXPECT_EQ(notify_icon_tip(false, 1), "Tavrix: grid hidden");
}

TEST(NotifyIconMenu, EveryCommandInOrderWithTheStatesOfNow) {
    // Only one field is set, so the list below also pins the defaults of NotifyMenuState: grid
    // visible, screen index 0, contrast edge on, control window shown.
    NotifyMenuState start;
    start.can_hide_from_share = true;
    // The two flags that end each row are checked, then greyed.
    const std::vector<NotifyMenuItem> expected{
        {kToggleButtonId, "Hide Grid", false, false},
        {kColorButtonId, "Change Grid Colour...", false, false},
        {kScreenButtonId, "Screen: 1", false, false},
        {kToggleKeypadCommandId, "Keypad", false, false},
        {kToggleContrastEdgeCommandId, "Contrast edge", true, false},
        {kToggleHideFromShareCommandId, "Leave the Tavrix window out of the share", false, false},
        {kToggleControlWindowCommandId, "Show the Tavrix window", true, false},
        {kAboutButtonId, "About Tavrix", false, false},
        {kExitButtonId, "Exit", false, false},
    };
    EXPECT_EQ(notify_menu_items(start), expected);

    // Each field that feeds an item is turned round from its default; can_hide_from_share stays
    // true, so nothing may turn grey.
    NotifyMenuState changed = start;
    changed.grid_visible = false;
    changed.monitor_index = 2;
    changed.keypad = true;
    changed.contrast_edge = false;
    changed.hide_from_share = true;
    changed.control_window_shown = false;
    const std::vector<NotifyMenuItem> items = notify_menu_items(changed);
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(items.size(), expected.size());
    EXPECT_EQ(items[0].text, "Show Grid");
    EXPECT_EQ(items[2].text, "Screen: 3");
    EXPECT_TRUE(items[3].checked);
    EXPECT_FALSE(items[4].checked);
    EXPECT_TRUE(items[5].checked);
    EXPECT_FALSE(items[6].checked);
    // The grid and screen items change their text, yet every command must keep its place.
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].command, expected[i].command) << i;
        EXPECT_FALSE(items[i].greyed) << i;
    }
}

// Where the system cannot leave a window out, the item is greyed and shows nothing left out,
// whatever the setting says.
TEST(NotifyIconMenu, HideFromShareIsGreyedWhereTheSystemCannot) {
    for (const bool setting : {false, true}) {
        NotifyMenuState state;
        state.hide_from_share = setting;
        state.can_hide_from_share = false;
        const NotifyMenuItem item = notify_menu_items(state)[5];
        EXPECT_EQ(item.command, kToggleHideFromShareCommandId);
        EXPECT_TRUE(item.greyed);
        EXPECT_FALSE(item.checked) << setting;
    }
}

TEST(ShareExclusion, LeftOutOfCapturesFromWindows10Version2004On) {
    // The turn lies between builds 18363 and 19041 of version 10.0. The last row has build 0, so a
    // higher major version must count whatever its build.
    const struct {
        std::uint32_t major, minor, build;
        bool excludes;
    } cases[] = {
        {6, 1, 7601, false},    // Windows 7
        {6, 3, 9600, false},    // Windows 8.1
        {10, 0, 10240, false},  // Windows 10 1507
        {10, 0, 18363, false},  // 1909: takes the value as WDA_MONITOR
        {10, 0, 19041, true},   // 2004
        {10, 0, 19045, true},   // 22H2
        {10, 0, 22631, true},   // Windows 11
        {11, 0, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(excludes_from_captures(c.major, c.minor, c.build), c.excludes)
            << c.major << "." << c.minor << "." << c.build;
    }
    EXPECT_EQ(share_affinity(true), 0x11u);  // WDA_EXCLUDEFROMCAPTURE, never WDA_MONITOR (1)
    EXPECT_EQ(share_affinity(false), 0x00u);
}

}  // namespace
}  // namespace tavrix
