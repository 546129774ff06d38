// The overlay back above another program's topmost window, below the program's own windows,
// and only while the grid is shown and kept on top; left alone by what it cannot go above and
// by another copy of the program; shown below the control window when not kept on top; the
// placement after a Screen press, and after the overlay's monitor went without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::pump_for;
using testing::pump_until;

// A program the test starts, ended with the test.
class ChildProcess {
public:
    explicit ChildProcess(std::wstring command) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process_)) {
            CloseHandle(process_.hThread);
        }
    }
    ~ChildProcess() {
        if (process_.hProcess == nullptr) return;
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hProcess);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    DWORD id() const { return process_.dwProcessId; }

private:
    PROCESS_INFORMATION process_{};
};

// Another program's topmost strip along the bottom of the primary monitor
// (test-tools/test_taskbar.exe), which takes the foreground when it starts.
class TaskbarStandIn {
public:
    // Its window, once it is shown and has the foreground; nullptr until then.
    HWND window() const {
        const HWND strip = FindWindowW(L"TavrixTestTaskbar", nullptr);
        return strip != nullptr && GetForegroundWindow() == strip ? strip : nullptr;
    }
    // Lets the program's events run until that window is there: it, or nullptr after 10 s.
    HWND shown_while(ScreenGridOverlay& app) const {
        HWND strip = nullptr;
        pump_until(
            app, [&] { return (strip = window()) != nullptr; }, 10000);
        return strip;
    }

private:
    ChildProcess process_{L"\"" TAVRIX_TEST_TOOLS L"\\test_taskbar.exe\" 303030 48"};
};

// What this thread's window `target` is told of its moves and restacks while this lives.
class WindowMoves {
public:
    explicit WindowMoves(HWND target) {
        target_ = target;
        requests_.clear();
        restacks_ = 0;
        hook_ = SetWindowsHookExW(WH_CALLWNDPROC, record, nullptr, GetCurrentThreadId());
    }
    ~WindowMoves() {
        UnhookWindowsHookEx(hook_);
        target_ = nullptr;
        after_restack_ = nullptr;
    }
    WindowMoves(const WindowMoves&) = delete;
    WindowMoves& operator=(const WindowMoves&) = delete;

    // How many times it was asked to take the place and size of `box`.
    static int requests_for(const Box& box) {
        return static_cast<int>(
            std::count_if(requests_.begin(), requests_.end(), [&box](const WINDOWPOS& p) {
                return p.x == box.left && p.y == box.top && p.cx == box.width && p.cy == box.height;
            }));
    }
    static const std::vector<WINDOWPOS>& requests() { return requests_; }
    // How many times the program asked to change its place in the stacking order (the
    // system moving it along with its owner does not ask).
    static int restack_requests() {
        return static_cast<int>(
            std::count_if(requests_.begin(), requests_.end(),
                          [](const WINDOWPOS& p) { return !(p.flags & SWP_NOZORDER); }));
    }
    // How many times its place in the stacking order changed.
    static int restacks() { return restacks_; }
    static void forget() {
        requests_.clear();
        restacks_ = 0;
    }
    // Called each time its place in the stacking order has changed.
    static void after_restack(void (*call)()) { after_restack_ = call; }

private:
    static LRESULT CALLBACK record(int code, WPARAM wparam, LPARAM lparam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
        if (code == HC_ACTION && call->hwnd == target_) {
            const auto& position = *reinterpret_cast<const WINDOWPOS*>(call->lParam);
            if (call->message == WM_WINDOWPOSCHANGING) requests_.push_back(position);
            if (call->message == WM_WINDOWPOSCHANGED && !(position.flags & SWP_NOZORDER)) {
                ++restacks_;
                if (after_restack_ != nullptr) after_restack_();
            }
        }
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }

    static inline HWND target_ = nullptr;
    static inline std::vector<WINDOWPOS> requests_;
    static inline int restacks_ = 0;
    static inline void (*after_restack_)() = nullptr;
    HHOOK hook_ = nullptr;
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
    const HWND strip = taskbar.shown_while(app);
    ASSERT_NE(strip, nullptr);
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
        const HWND strip = taskbar.shown_while(app);
        ASSERT_NE(strip, nullptr);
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

// Another program's window put above every other, without taking the foreground.
void raise_above_all(HWND window) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The strip raising itself again and again at once, with no switch of programs, the program
// looking after each time: whether it is soon held off, left above the overlay.
bool held_off_after_raising(ScreenGridOverlay& app, HWND strip) {
    for (int time = 0; time < 5; ++time) {
        raise_above_all(strip);
        app.check_stacking();
        if (above(strip, app.root.get())) return true;
    }
    return false;
}

// Where the system tells nothing of another program's switch (Wine does not), the slow check
// sees it by itself: the strip raising itself again and again is held off, but once the
// foreground has changed since the check before, its cover is answered. No events run in
// between, so the pointer sampler sees nothing.
TEST(Stacking, ASwitchSeenOnlyByTheSlowCheckIsAnswered) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    TaskbarStandIn taskbar;
    const HWND strip = taskbar.shown_while(app);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(held_off_after_raising(app, strip));
    SetForegroundWindow(app.controls.get());  // a switch of programs
    raise_above_all(strip);
    app.check_stacking();
    EXPECT_TRUE(above(app.root.get(), strip));
}

// Once the system's foreground hook has told of another program's switch, the foreground window
// is no longer compared, neither at every pointer sample (while another program's topmost
// window lies on the grid's monitor) nor by the slow check: the hook's word alone answers a
// switch, here one that a strip held off for raising itself comes with.
TEST(Stacking, OnceTheSystemHasToldOfASwitchOnlyItsWordIsTaken) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    int asked = 0;
    app.foreground_window = [&asked] {
        ++asked;
        return GetForegroundWindow();
    };
    ASSERT_TRUE(testing::pump_past_start(app));
    ASSERT_NE(app.foreground_hook(), nullptr);
    TaskbarStandIn taskbar;
    const HWND strip = taskbar.shown_while(app);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(pump_until(
        app, [&] { return above(app.root.get(), strip); }, 3000));
    asked = 0;
    ASSERT_TRUE(testing::pump_samples(app, 3));
    EXPECT_GE(asked, 3) << "each sample compares while nothing told of a switch";

    const auto tell_foreground = [&app](HWND window) {
        ScreenGridOverlay::on_foreground_event(app.foreground_hook(), EVENT_SYSTEM_FOREGROUND,
                                               window, OBJID_WINDOW, CHILDID_SELF, 0, 0);
    };
    tell_foreground(GetDesktopWindow());  // a switch, answered once
    ASSERT_TRUE(held_off_after_raising(app, strip));
    asked = 0;
    ASSERT_TRUE(testing::pump_samples(app, 25));  // past a slow check
    EXPECT_EQ(asked, 0);
    tell_foreground(strip);  // the strip brought forward: a switch
    raise_above_all(strip);
    app.check_stacking();
    EXPECT_TRUE(above(app.root.get(), strip));
    EXPECT_EQ(asked, 0);
}

// While nobody can see the grid (here: the display is off), nothing looks at what lies above
// it; as the display comes on again, the overlay goes back above what came over it meanwhile.
TEST(Stacking, NoLookWhileTheDisplayIsOffAndOneAtOnceWhenItComesOn) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    testing::tell_power_setting(app.root.get(), GUID_CONSOLE_DISPLAY_STATE, 0);
    TaskbarStandIn taskbar;
    const HWND strip = taskbar.shown_while(app);
    ASSERT_NE(strip, nullptr);
    testing::handle_waiting_messages(app);
    ASSERT_TRUE(above(strip, app.root.get()));
    testing::tell_power_setting(app.root.get(), GUID_CONSOLE_DISPLAY_STATE, 1);
    EXPECT_TRUE(above(app.root.get(), strip));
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

TEST(Stacking, AScreenPressPlacesTheShownOverlayOnce) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    // A second monitor where the test display's one is: no window manager refits the overlay
    // there, which the program would answer with a placement of its own.
    const MonitorRecord screen = app.monitors.front();
    app.monitors = {screen, screen};
    ASSERT_TRUE(testing::pump_past_start(app));
    pump_for(app, static_cast<int>(kPlacementCheckMs) + 100);  // past the look after start's move
    const WindowMoves moves(app.root.get());
    testing::press(app.screen_button);
    EXPECT_EQ(WindowMoves::requests_for(app.monitors[1]), 1);
}

// Judged by what the program asks for: under Wine the overlay's next expose puts it above
// whatever it overlaps in the system's list again.
TEST(Stacking, NotKeptOnTopTheOverlayIsShownJustBelowTheControlWindow) {
    AppFolder folder;
    folder.write("config.json", R"({"always_on_top": false})");
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    const WindowMoves moves(app.root.get());
    testing::press(app.toggle_button);
    testing::press(app.toggle_button);  // Show Grid
    testing::press(app.screen_button);
    std::vector<HWND> shown_below;
    for (const WINDOWPOS& request : WindowMoves::requests()) {
        if (request.flags & SWP_SHOWWINDOW) shown_below.push_back(request.hwndInsertAfter);
    }
    EXPECT_EQ(shown_below, (std::vector<HWND>{app.controls.get(), app.controls.get()}));
}

TEST(Stacking, ShowingTheGridRestacksNoTooltip) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    const HWND tooltip = app.button_tooltips();
    ASSERT_NE(tooltip, nullptr);
    ShowWindow(tooltip, SW_SHOWNOACTIVATE);  // the pointer rests on a button
    const WindowMoves moves(tooltip);
    testing::press(app.toggle_button);
    testing::press(app.toggle_button);
    EXPECT_EQ(WindowMoves::restack_requests(), 0);
}

// The strip stands for a window in one of the system's bands above every program's topmost
// windows: each time the overlay is put on top, the strip is back above it at once.
HWND band_window = nullptr;
void put_band_window_back_on_top() {
    SetWindowPos(band_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The looks are made here one by one, without letting Wine handle the display's events
// between them: under Wine the overlay's next expose puts it above the strip again.
TEST(Stacking, AWindowTheOverlayCannotGoAboveIsLeftAloneUntilItMoves) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    TaskbarStandIn taskbar;
    band_window = taskbar.shown_while(app);
    ASSERT_NE(band_window, nullptr);
    const WindowMoves moves(app.root.get());
    WindowMoves::after_restack(put_band_window_back_on_top);
    put_band_window_back_on_top();
    app.check_stacking();
    EXPECT_EQ(WindowMoves::restacks(), 1);
    ASSERT_TRUE(above(band_window, app.root.get()));
    // Tried once more as the back-off allows (it might have been coming up just then), then
    // left alone past the wait of a back-off. The test lets the time pass.
    std::int64_t passed_ms = 0;
    app.tick_clock = [&passed_ms] { return now_ms() + passed_ms; };
    passed_ms += Backoff::kFirstWaitMs + 500;
    app.check_stacking();
    EXPECT_EQ(WindowMoves::restacks(), 2);
    passed_ms += Backoff::kFirstWaitMs + 500;
    app.check_stacking();
    EXPECT_EQ(WindowMoves::restacks(), 2);
    // Moved, it is tried again.
    const RECT strip = testing::window_rect(band_window);
    SetWindowPos(band_window, nullptr, strip.left, strip.top - 10, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    app.check_stacking();
    EXPECT_EQ(WindowMoves::restacks(), 3);
}

// The overlays of the running copies of the program other than this one.
std::vector<HWND> other_overlays() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (std::wstring_view(name) == L"TavrixOverlay" && process != GetCurrentProcessId() &&
                IsWindowVisible(window)) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(Stacking, AnotherCopysWindowsDoNotCountAsCovering) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    const WindowMoves moves(app.root.get());
    // Another copy in another folder, with its own settings, starts on the same monitor and
    // takes the foreground.
    AppFolder other_folder;
    std::filesystem::copy_file(TAVRIX_EXE, other_folder.path() / "tavrix.exe");
    const ChildProcess other(L"\"" + (other_folder.path() / "tavrix.exe").wstring() + L"\"");
    HWND other_overlay = nullptr;
    ASSERT_TRUE(pump_until(
        app,
        [&] {
            const std::vector<HWND> overlays = other_overlays();
            if (!overlays.empty()) other_overlay = overlays.front();
            return other_overlay != nullptr && above(other_overlay, app.root.get());
        },
        15000));
    // Looked at without letting Wine handle the display's events, as above.
    WindowMoves::forget();
    app.check_stacking();
    EXPECT_EQ(WindowMoves::restacks(), 0);
    EXPECT_TRUE(above(other_overlay, app.root.get()));
}

}  // namespace
}  // namespace tavrix
