// The control window opens where the user left it: the place kept in the settings when it lies
// on a monitor, and kept once a move has ended, whether the system's move loop or something
// else (a window manager) moved the window.
#include "panel/core/control_window_place.hpp"

#include <gtest/gtest.h>

#include "shell/core/settings.hpp"
#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::press;
using testing::pump_for;
using testing::pump_until;
using testing::window_rect;

POINT corner_of(HWND window) {
    const RECT outer = window_rect(window);
    return POINT{outer.left, outer.top};
}

// The setting as the file holds it, on one line; "" without it.
std::string stored_position(const AppFolder& folder) {
    const std::optional<json::Value> file = json::parse(folder.read("config.json"));
    if (!file) return "unreadable";
    const json::Value* position = file->find(kControlWindowPositionKey);
    return position == nullptr ? "" : json::write(*position, "");
}

void move_to(HWND window, int x, int y) {
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Longer than a move outside the move loop takes to count as ended.
constexpr int kLongerThanAMoveSettles = 800;

// The work area of the Win32 tests' display, one monitor of 3840 x 2160.
RECT work_area() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

// Where a window opens along one axis: at a coordinate, or flush with the work area's edge
// there (left or top: near; right or bottom: far).
struct Opening {
    enum class At { coordinate, near_edge, far_edge };
    At at = At::coordinate;
    int coordinate = 0;

    // Not explicit: the table below reads as plain numbers.
    Opening(int x) : coordinate(x) {}
    Opening(At edge) : at(edge) {}

    long resolve(long near_edge, long far_edge, long length) const {
        if (at == At::near_edge) return near_edge;
        if (at == At::far_edge) return far_edge - length;
        return coordinate;
    }
};
constexpr Opening::At kNear = Opening::At::near_edge;
constexpr Opening::At kFar = Opening::At::far_edge;

// A corner just off the screen's left or top edge, its title bar on the screen, is kept too
// (tests/core/control_window_place_test.cpp); here openbox moves such a window in by its own
// frame once it is shown.
TEST(ControlWindowPlace, OpensWhereTheSettingsKeepItWhileItsTitleBarLiesOnTheWorkArea) {
    const RECT work = work_area();
    const struct {
        const char* setting;
        Opening x;
        Opening y;
    } cases[] = {
        {"[300, 200]", 300, 200},
        {"[3000, 1500]", 3000, 1500},
        {"[0, 0]", 0, 0},
        // Its title bar off the monitor: moved just inside the work area.
        {"[3840, 100]", kFar, 100},
        {"[300, -500]", 300, kNear},
        {"[-90000, 90000]", kNear, kFar},
        // Unreadable: the corner.
        {"[300]", 20, 20},
        {"\"300, 200\"", 20, 20},
    };
    for (const auto& c : cases) {
        AppFolder folder;
        const std::string file = std::string(R"({"control_window_position": )") + c.setting + "}";
        folder.write("config.json", file);
        ScreenGridOverlay app(folder.paths());
        const RECT outer = window_rect(app.controls.get());
        EXPECT_EQ(outer.left, c.x.resolve(work.left, work.right, outer.right - outer.left))
            << c.setting;
        EXPECT_EQ(outer.top, c.y.resolve(work.top, work.bottom, outer.bottom - outer.top))
            << c.setting;
        pump_for(app, kLongerThanAMoveSettles);
        EXPECT_EQ(folder.read("config.json"), file) << c.setting;  // opening is no move
        // A save keeps the setting as it stands, an unreadable one too.
        press(app.screen_button);
        const std::optional<json::Value> saved = json::parse(folder.read("config.json"));
        ASSERT_TRUE(saved) << c.setting;
        EXPECT_EQ(stored_position(folder), json::write(*json::parse(c.setting), ""));
    }
}

TEST(ControlWindowPlace, AFirstStartOpensInTheCornerAndWritesTheTwelveKeysOnly) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const POINT corner = corner_of(app.controls.get());
    EXPECT_EQ(corner.x, 20);
    EXPECT_EQ(corner.y, 20);
    pump_for(app, kLongerThanAMoveSettles);
    app._close_app();
    EXPECT_EQ(folder.read("config.json"), json::write(default_settings(), "\r\n"));
}

TEST(ControlWindowPlace, AMoveByAnotherProgramIsKeptOnceItHasSettled) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const std::string first_start = folder.read("config.json");
    for (int step = 1; step <= 5; ++step) move_to(app.controls.get(), 100 * step, 50 * step);
    EXPECT_EQ(folder.read("config.json"), first_start);  // not at every step
    EXPECT_TRUE(pump_until(app, [&folder] { return stored_position(folder) == "[  500,  250]"; }))
        << stored_position(folder);
    // Everything else as it was: the first start's twelve keys, then the new one.
    json::Value expected = default_settings();
    expected.set(kControlWindowPositionKey, control_window_position_value(Point{500, 250}));
    EXPECT_EQ(folder.read("config.json"), json::write(expected, "\r\n"));

    // A save keeps it; the next start opens there.
    press(app.screen_button);
    EXPECT_EQ(stored_position(folder), "[  500,  250]");
    app._close_app();
    ScreenGridOverlay next(folder.paths());
    const POINT corner = corner_of(next.controls.get());
    EXPECT_EQ(corner.x, 500);
    EXPECT_EQ(corner.y, 250);
}

TEST(ControlWindowPlace, InTheMoveLoopTheEndOfTheMoveKeepsThePlace) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const std::string first_start = folder.read("config.json");
    const HWND window = app.controls.get();
    SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
    for (int step = 1; step <= 5; ++step) {
        move_to(window, 40 * step, 30 * step);
        pump_for(app, 100);
    }
    pump_for(app, kLongerThanAMoveSettles);
    EXPECT_EQ(folder.read("config.json"), first_start);  // the move goes on
    SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(stored_position(folder), "[  200,  150]");
    // Back where it opened: kept too.
    SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
    move_to(window, 20, 20);
    SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(stored_position(folder), "[  20,  20]");
}

// The system's move loop begins and ends for the window on its own thread: another program's
// word for either, sent or posted, is not taken, and moves are kept as before.
TEST(ControlWindowPlace, AnotherProgramsWordOfTheMoveLoopIsNotTaken) {
    const struct {
        const char* what;
        UINT message;
        bool posted;
    } forgeries[] = {
        {"the loop's start, sent", WM_ENTERSIZEMOVE, false},
        {"the loop's start, posted", WM_ENTERSIZEMOVE, true},
        {"the loop's end, sent", WM_EXITSIZEMOVE, false},
        {"the loop's end, posted", WM_EXITSIZEMOVE, true},
    };
    for (const auto& c : forgeries) {
        SCOPED_TRACE(c.what);
        AppFolder folder;
        ScreenGridOverlay app(folder.paths());
        const HWND window = app.controls.get();
        const auto forge = [&] {
            if (c.posted) {
                PostMessageW(window, c.message, 0, 0);
                testing::handle_waiting_messages(app);
            } else {
                testing::send_from_another_program(app, window, c.message, 0, 0);
            }
        };
        // Outside the loop: a move that settles is kept.
        forge();
        move_to(window, 300, 200);
        EXPECT_TRUE(pump_until(app, [&folder] {
            return stored_position(folder) == "[  300,  200]";
        })) << stored_position(folder);
        // Inside the loop: the move is kept when the system's loop ends, not before.
        SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
        move_to(window, 400, 250);
        forge();
        pump_for(app, kLongerThanAMoveSettles);
        EXPECT_EQ(stored_position(folder), "[  300,  200]");
        SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
        EXPECT_EQ(stored_position(folder), "[  400,  250]");
    }
}

// Windows moves the window itself when its monitor goes (or comes back), around the display
// change it tells of; the test gives the clock.
TEST(ControlWindowPlace, AMoveRightAfterADisplayChangeIsNotKeptButADragIs) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    std::int64_t passed_ms = 0;
    app.tick_clock = [&passed_ms] { return now_ms() + passed_ms; };
    const std::string first_start = folder.read("config.json");
    const HWND window = app.controls.get();
    const auto display_change = [&app] { SendMessageW(app.root.get(), WM_DISPLAYCHANGE, 32, 0); };
    display_change();
    move_to(window, 700, 400);
    pump_for(app, kLongerThanAMoveSettles);
    EXPECT_EQ(folder.read("config.json"), first_start) << "moved after the change";
    passed_ms += 10000;
    move_to(window, 600, 300);
    display_change();
    pump_for(app, kLongerThanAMoveSettles);
    EXPECT_EQ(folder.read("config.json"), first_start) << "moved just before the change";
    // The user drags it meanwhile: kept.
    SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
    move_to(window, 500, 250);
    SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(stored_position(folder), "[  500,  250]");
    // Long after the change, another program's move counts again.
    passed_ms += 10000;
    move_to(window, 800, 450);
    EXPECT_TRUE(pump_until(app, [&folder] { return stored_position(folder) == "[  800,  450]"; }))
        << stored_position(folder);
}

TEST(ControlWindowPlace, AMoveThatHasNotSettledWhenTheProgramEndsIsKept) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    move_to(app.controls.get(), 700, 400);
    app._close_app();
    EXPECT_EQ(stored_position(folder), "[  700,  400]");
}

TEST(ControlWindowPlace, MinimizingIsNoMove) {
    AppFolder folder;
    folder.write("config.json", R"({"control_window_position": [300, 200]})");
    ScreenGridOverlay app(folder.paths());
    ShowWindow(app.controls.get(), SW_MINIMIZE);
    pump_for(app, kLongerThanAMoveSettles);
    app._close_app();
    EXPECT_EQ(folder.read("config.json"), R"({"control_window_position": [300, 200]})");
}

}  // namespace
}  // namespace tavrix
