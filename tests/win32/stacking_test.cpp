// The overlay back above another program's topmost window, below the program's own windows,
// and only while the grid is shown and kept on top; the placement after the overlay's monitor
// went without a word.
#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::pump_for;
using testing::pump_until;

// Another program's topmost strip along the bottom of the primary monitor
// (test-tools/test_taskbar.exe), which takes the foreground when it starts.
class TaskbarStandIn {
public:
    TaskbarStandIn() {
        std::wstring command = L"\"" TAVRIX_TEST_TOOLS L"\\test_taskbar.exe\" 303030 48";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process_)) {
            CloseHandle(process_.hThread);
        }
    }
    ~TaskbarStandIn() {
        if (process_.hProcess == nullptr) return;
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hProcess);
    }
    TaskbarStandIn(const TaskbarStandIn&) = delete;
    TaskbarStandIn& operator=(const TaskbarStandIn&) = delete;

    // Its window, once it is shown and has the foreground; nullptr until then.
    HWND window() const {
        const HWND strip = FindWindowW(L"TavrixTestTaskbar", nullptr);
        return strip != nullptr && GetForegroundWindow() == strip ? strip : nullptr;
    }

private:
    PROCESS_INFORMATION process_{};
};

// How many top-level windows lie above `window` (0: the topmost of all).
int stacking_rank(HWND window) {
    std::pair<HWND, int> search{window, -1};
    int rank = 0;
    std::pair<std::pair<HWND, int>*, int*> state{&search, &rank};
    EnumWindows(
        [](HWND candidate, LPARAM address) -> BOOL {
            auto& [found, counter] = *reinterpret_cast<decltype(state)*>(address);
            if (candidate == found->first) {
                found->second = *counter;
                return FALSE;
            }
            ++*counter;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&state));
    return search.second;
}

bool above(HWND upper, HWND lower) { return stacking_rank(upper) < stacking_rank(lower); }

TEST(Stacking, BackAboveAnotherProgramsTopmostWindowWithoutTakingTheForeground) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    TaskbarStandIn taskbar;
    HWND strip = nullptr;
    ASSERT_TRUE(pump_until(
        app, [&] { return (strip = taskbar.window()) != nullptr; }, 10000));
    EXPECT_TRUE(pump_until(
        app, [&] { return above(app.root.get(), strip); }, 3000))
        << "the overlay stays under the other program's topmost window";
    // Where the control window lies is judged on the screen by the end-to-end test: under Wine
    // the overlay's next expose puts it above whatever it overlaps in the system's list again.
    EXPECT_EQ(GetForegroundWindow(), strip);
    RECT window{};
    GetWindowRect(app.root.get(), &window);
    const MonitorRecord& monitor = app.monitors.at(app.current_monitor_index);
    EXPECT_EQ(window.left, monitor.left);
    EXPECT_EQ(window.right - window.left, monitor.width);
}

TEST(Stacking, NotWhileTheGridIsHiddenNorWhenNotKeptOnTop) {
    for (const bool kept_on_top : {true, false}) {
        AppFolder folder;
        if (!kept_on_top) folder.write("config.json", R"({"always_on_top": false})");
        ScreenGridOverlay app(folder.paths());
        ASSERT_TRUE(testing::pump_past_start(app));
        if (kept_on_top) testing::press(app.toggle_button);  // hides the grid
        TaskbarStandIn taskbar;
        HWND strip = nullptr;
        ASSERT_TRUE(pump_until(
            app, [&] { return (strip = taskbar.window()) != nullptr; }, 10000));
        ASSERT_TRUE(above(strip, app.root.get()));
        app.check_stacking();
        EXPECT_TRUE(above(strip, app.root.get())) << "kept on top: " << kept_on_top;
        if (kept_on_top) {
            testing::press(app.toggle_button);  // shown again: on top once more
            EXPECT_TRUE(pump_until(
                app, [&] { return above(app.root.get(), strip); }, 3000));
        }
    }
}

TEST(Stacking, TheProgramsOwnWindowsGoBackAboveTheOverlayInTheirOrder) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    testing::press(app.about_button);
    const HWND about = app.about_window();
    ASSERT_NE(about, nullptr);
    app.put_overlay_on_top();  // judged at once, before an expose can reorder anything
    EXPECT_TRUE(above(about, app.controls.get()));
    EXPECT_TRUE(above(app.controls.get(), app.root.get()));
    EXPECT_EQ(stacking_rank(about), 0);
}

TEST(Stacking, AnOverlayMovedOffAgainFindsTheMonitorsFirstAndGoesOntoOneThatExists) {
    AppFolder folder;
    folder.write("config.json", R"({"monitor_index": 1})");
    ScreenGridOverlay app(folder.paths());
    app.monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    app.current_monitor_index = 1;
    app._apply_monitor_geometry();
    pump_for(app, 400);
    // The second monitor goes without a word; a window manager fits the overlay onto the first.
    int enumerations = 0;
    app.find_monitors = [&enumerations] {
        ++enumerations;
        return std::vector<MonitorRecord>{{0, 0, 1920, 1080}};
    };
    const auto fit_onto_first = [&app] {
        SetWindowPos(app.root.get(), nullptr, 0, 0, 1920, 1080, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const auto left = [&app] { return testing::window_rect(app.root.get()).left; };
    fit_onto_first();
    EXPECT_TRUE(pump_until(app, [&] { return left() == 1920; }));  // put back, once
    EXPECT_EQ(enumerations, 0);
    // The window manager keeps fitting it there (each time the overlay is seen back in its
    // place: on a busy machine a move of the program's can reach the screen late).
    EXPECT_TRUE(pump_until(
        app,
        [&] {
            if (left() != 0) fit_onto_first();
            return enumerations > 0;
        },
        10000));
    EXPECT_EQ(app.current_monitor_index, 0u);
    EXPECT_EQ(testing::window_title(app.screen_button), L"Screen: 1");
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(testing::window_rect(app.root.get()).right, 1920);
    EXPECT_EQ(folder.read("config.json"), R"({"monitor_index": 1})");  // the user's choice stays
}

}  // namespace
}  // namespace tavrix
