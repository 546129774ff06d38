// Nothing runs on a timer while the grid is hidden, the session locked or disconnected, or the
// display off; shown again, or seen again, the program samples the pointer at once (and then
// also puts the overlay back in its place), with the highlight where the pointer is. The
// session's and the display's changes are sent to the overlay as the system sends them (Wine
// raises none of them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::kill_timers;
using testing::pump_until;

// The middle of cell (`column`, `row`) of `monitor`'s grid, on the screen.
POINT middle_of_cell(const MonitorRecord& monitor, int column, int row) {
    return POINT{monitor.left + (2 * column + 1) * monitor.width / 14,
                 monitor.top + (2 * row + 1) * monitor.height / 20};
}

bool on_monitor(HWND window, const MonitorRecord& monitor) {
    return testing::box_of(testing::window_rect(window)) ==
           Box{monitor.left, monitor.top, monitor.width, monitor.height};
}

// The pointer brought into cell (`column`, `row`) and moved there, so that it is highlighted.
void highlight_by_pointer(ScreenGridOverlay& app, int column, int row) {
    const POINT middle = middle_of_cell(app.monitors.at(app.current_monitor_index), column, row);
    SetCursorPos(middle.x, middle.y);
    ASSERT_TRUE(pump_until(app, [&app] { return app.last_pointer_position.has_value(); }));
    SetCursorPos(middle.x + 3, middle.y);
    ASSERT_TRUE(pump_until(app, [&] { return app.hovered_cell == grid::Cell{column, row}; }));
}

TEST(Resting, HiddenNothingRunsOnATimerAndShownTheSamplerStartsAtOnce) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    const MonitorRecord monitor = app.monitors.at(app.current_monitor_index);
    highlight_by_pointer(app, 2, 3);

    testing::press(app.toggle_button);  // Hide Grid
    EXPECT_FALSE(app.watching());
    // What would make a shown grid look at its place or at what lies above it.
    SetWindowPos(app.root.get(), nullptr, monitor.left + 40, monitor.top + 40, 800, 600,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(app.root.get(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    testing::handle_waiting_messages(app);
    EXPECT_EQ(kill_timers(app.root.get()), std::vector<UINT_PTR>{});
    EXPECT_EQ(app.scheduler().pending(), 0u);

    const POINT resting = middle_of_cell(monitor, 5, 7);
    SetCursorPos(resting.x, resting.y);
    testing::press(app.toggle_button);  // Show Grid
    EXPECT_TRUE(app.watching());
    EXPECT_TRUE(on_monitor(app.root.get(), monitor));
    // Sampled at once; as at every show, the pointer must move before a cell is highlighted.
    EXPECT_EQ(app.last_pointer_position,
              (Point{resting.x - monitor.left, resting.y - monitor.top}));
    EXPECT_FALSE(app.hovered_cell);
    ASSERT_TRUE(testing::pump_samples(app, 2));
    SetCursorPos(resting.x + 3, resting.y);
    EXPECT_TRUE(pump_until(app, [&app] { return app.hovered_cell == grid::Cell{5, 7}; }));
}

// One thing the system tells the overlay, and whether the program watches afterwards.
struct Told {
    const char* what;
    void (*tell)(HWND overlay);
    bool watching;
};

template <WPARAM change>
void session(HWND overlay) {
    testing::tell_session_change(overlay, change);
}
template <DWORD state>
void display(HWND overlay) {
    testing::tell_power_setting(overlay, GUID_CONSOLE_DISPLAY_STATE, state);
}
void on_battery(HWND overlay) { testing::tell_power_setting(overlay, GUID_ACDC_POWER_SOURCE, 1); }

// Once the program rests, the pointer moves to another cell and the overlay is moved off its
// monitor; neither is seen to until it watches again, and then both at once.
TEST(Resting, LockedDisconnectedOrTheDisplayOffTheSamplerStopsAndComesBackWithTheHighlight) {
    constexpr DWORD kOff = 0, kOn = 1, kDimmed = 2;
    const struct {
        const char* name;
        std::vector<Told> told;
    } cases[] = {
        {"locked",
         {{"lock", session<WTS_SESSION_LOCK>, false},
          {"unlock", session<WTS_SESSION_UNLOCK>, true}}},
        {"remote desktop closed",
         {{"disconnect", session<WTS_REMOTE_DISCONNECT>, false},
          {"connect", session<WTS_REMOTE_CONNECT>, true}}},
        {"another user at the console",
         {{"disconnect", session<WTS_CONSOLE_DISCONNECT>, false},
          {"connect", session<WTS_CONSOLE_CONNECT>, true}}},
        {"from the console to a remote desktop",
         {{"console disconnect", session<WTS_CONSOLE_DISCONNECT>, false},
          {"remote connect", session<WTS_REMOTE_CONNECT>, true}}},
        {"display off", {{"off", display<kOff>, false}, {"on", display<kOn>, true}}},
        {"locked with the display off",
         {{"off", display<kOff>, false},
          {"lock", session<WTS_SESSION_LOCK>, false},
          {"on", display<kOn>, false},
          {"unlock", session<WTS_SESSION_UNLOCK>, true}}},
        {"dimmed, or on battery: still seen",
         {{"dimmed", display<kDimmed>, true}, {"on battery", on_battery, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder folder;
        ScreenGridOverlay app(folder.paths());
        ASSERT_TRUE(testing::pump_past_start(app));
        const MonitorRecord monitor = app.monitors.at(app.current_monitor_index);
        highlight_by_pointer(app, 1, 1);
        const POINT elsewhere = middle_of_cell(monitor, 4, 6);
        for (const Told& told : c.told) {
            SCOPED_TRACE(told.what);
            const bool was_watching = app.watching();
            told.tell(app.root.get());
            ASSERT_EQ(app.watching(), told.watching);
            if (was_watching && !told.watching) {
                EXPECT_EQ(kill_timers(app.root.get()), std::vector<UINT_PTR>{});
                SetCursorPos(elsewhere.x, elsewhere.y);
                SetWindowPos(app.root.get(), nullptr, monitor.left + 40, monitor.top + 40, 800, 600,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                testing::handle_waiting_messages(app);
                EXPECT_EQ(app.hovered_cell, (grid::Cell{1, 1}));
                EXPECT_FALSE(on_monitor(app.root.get(), monitor));
                EXPECT_EQ(kill_timers(app.root.get()), std::vector<UINT_PTR>{});
            }
            if (!was_watching && told.watching) {
                EXPECT_TRUE(on_monitor(app.root.get(), monitor));
                EXPECT_EQ(app.hovered_cell, (grid::Cell{4, 6}));
            }
        }
        EXPECT_TRUE(testing::pump_samples(app, 2));
    }
}

}  // namespace
}  // namespace tavrix
