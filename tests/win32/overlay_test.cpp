#include <gtest/gtest.h>

#include "shell/core/settings.hpp"
#include "shell/dpi_awareness.hpp"
#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::ex_style;
using testing::pump_for;
using testing::pump_until;

TEST(Overlay, ClickThroughAddsTheFourStylesToWhatTheWindowHas) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const HWND root = app.root.get();
    // Taken after construction, so the comparison holds whatever other extended styles the window
    // already has: the call may add bits but must not drop one.
    const LONG_PTR before = ex_style(root);
    app._enable_clickthrough();
    const LONG_PTR once = ex_style(root);
    EXPECT_EQ(once, before | kClickThroughStyles);
    EXPECT_TRUE(once & WS_EX_TOPMOST);
    // A second call must change nothing. The styles are combined with OR, so repeating the call
    // cannot toggle a bit off.
    app._enable_clickthrough();
    EXPECT_EQ(ex_style(root), once);

    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(root, &key, &alpha, &flags));
    EXPECT_EQ(key, ScreenGridOverlay::_hex_to_colorref("#010203"));
    // A COLORREF is laid out as 0x00BBGGRR, the reverse of the written order: "#010203" has red
    // 01, green 02 and blue 03, which gives 0x00030201. Three different bytes are needed to show a
    // swap; a grey would pass either way.
    EXPECT_EQ(key, 0x00030201u);
    EXPECT_EQ(flags & LWA_COLORKEY, static_cast<DWORD>(LWA_COLORKEY));
}

TEST(Overlay, HidingWithdrawsTheWindowAndForgetsTheHighlight) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const MonitorRecord& monitor = app.monitors.at(app.current_monitor_index);
    const int cell_width = monitor.width / 7;
    const int cell_height = monitor.height / 10;
    // Tracking, with cell C4 highlighted.
    SetCursorPos(monitor.left + 2 * cell_width + 5, monitor.top + 3 * cell_height + 5);
    ASSERT_TRUE(pump_until(app, [&app] { return app.last_pointer_position.has_value(); }));
    SetCursorPos(monitor.left + 2 * cell_width + 9, monitor.top + 3 * cell_height + 5);
    ASSERT_TRUE(pump_until(app, [&app] { return app.hovered_cell == grid::Cell{2, 3}; }));
    app.grid_visible = false;
    app._hide_overlay();
    EXPECT_FALSE(IsWindowVisible(app.root.get()));
    EXPECT_FALSE(app.hovered_cell);
    EXPECT_FALSE(app.mouse_tracking_started);
    EXPECT_FALSE(app.last_pointer_position);
    EXPECT_TRUE(app.canvas->items().empty());

    // While hidden, nothing is highlighted and nothing drawn, wherever the pointer goes:
    // nothing samples it.
    EXPECT_FALSE(app.watching());
    EXPECT_EQ(testing::kill_timers(app.root.get()), std::vector<UINT_PTR>{});
    SetCursorPos(monitor.left + 100, monitor.top + 100);
    testing::handle_waiting_messages(app);
    SetCursorPos(monitor.left + 300, monitor.top + 300);
    testing::handle_waiting_messages(app);
    EXPECT_FALSE(app.hovered_cell);
    EXPECT_FALSE(app.last_pointer_position);
    EXPECT_TRUE(app.canvas->items().empty());
}

TEST(Overlay, ShowingAgainReappliesTheStylesAndDrawsOnTheCurrentMonitor) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    app.grid_visible = false;
    app._hide_overlay();
    // Strips the styles and misplaces the window while it is hidden, so the checks below can pass
    // only if _show_overlay sets both again and does not rely on what was there before.
    SetWindowLongPtrW(app.root.get(), GWL_EXSTYLE, ex_style(app.root.get()) & ~kClickThroughStyles);
    SetWindowPos(app.root.get(), nullptr, 5, 5, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);

    app.grid_visible = true;
    app._show_overlay();
    EXPECT_TRUE(IsWindowVisible(app.root.get()));
    EXPECT_EQ(ex_style(app.root.get()) & kClickThroughStyles, kClickThroughStyles);
    RECT window{};
    GetWindowRect(app.root.get(), &window);
    const MonitorRecord& monitor = app.monitors.at(app.current_monitor_index);
    EXPECT_EQ(window.left, monitor.left);
    EXPECT_EQ(window.right - window.left, monitor.width);
    EXPECT_EQ(window.bottom - window.top, monitor.height);
    // 176 items make up the grid with no cell highlighted; a highlighted undivided cell adds one,
    // making 177.
    EXPECT_EQ(app.canvas->items().size(), 176u);
    EXPECT_FALSE(app.hovered_cell);
}

TEST(Overlay, ShowingNeverTakesTheFocusFromAnotherWindow) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    const WindowHandle other(CreateWindowExW(0, L"STATIC", L"Another program",
                                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 300, 200,
                                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    SetForegroundWindow(other.get());
    SetActiveWindow(other.get());
    pump_for(app, 200);
    // An assertion, not an expectation: the system may refuse a change of foreground window, and
    // without the other window in front the checks below would prove nothing.
    ASSERT_EQ(GetForegroundWindow(), other.get());
    app._show_overlay();
    pump_for(app, 200);
    EXPECT_EQ(GetForegroundWindow(), other.get());
    app._enable_clickthrough();
    pump_for(app, 100);
    EXPECT_EQ(GetForegroundWindow(), other.get());
}

TEST(Overlay, ACommandThatEndsTheProgramDuringShowLeavesNothingTouched) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    // Posted, not sent, so the close request waits in the queue until _show_overlay handles
    // messages. It thus arrives in the middle of that call, which must notice on return that the
    // canvas is gone.
    PostMessageW(app.controls.get(), WM_CLOSE, 0, 0);
    app._show_overlay();  // runs the close request nested, then must stop
    EXPECT_TRUE(app.closed());
    EXPECT_FALSE(app.canvas);
    // Must return at once for a program that has already closed; otherwise the test would hang
    // here.
    app.run();
}

TEST(Overlay, ACallbackThatHidesTheOverlayDuringShowWins) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    // Due immediately, but run only when events are handled, which _show_overlay does itself. The
    // hide therefore happens inside the show, and the rest of the show must not make the window
    // visible or draw the grid again.
    app.schedule(0, [&app] {
        app.grid_visible = false;
        app._hide_overlay();
    });
    app._show_overlay();
    EXPECT_FALSE(app.closed());
    EXPECT_FALSE(IsWindowVisible(app.root.get()));
    EXPECT_TRUE(app.canvas->items().empty());
}

// An overlay over part of the display stands for one monitor of several: the pointer can leave
// it. Coming back, the pointer is sampled resting for a few samples, counted, and highlights
// nothing until it moves.
TEST(PointerTracking, BackOverTheOverlayThePointerMustMoveAgain) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    app.monitors = {MonitorRecord{0, 0, 1400, 1000}};  // cells of 200 x 100
    app.current_monitor_index = 0;
    app._apply_monitor_geometry();
    // The canvas takes its new size through window messages, so the cursor is placed only once the
    // 1400 pixel width has arrived; earlier samples could be measured against the old size.
    ASSERT_TRUE(pump_until(app, [&app] { return app.canvas->width() == 1400; }));
    SetCursorPos(100, 150);
    ASSERT_TRUE(pump_until(app, [&app] { return app.last_pointer_position.has_value(); }));
    SetCursorPos(110, 150);
    ASSERT_TRUE(pump_until(app, [&app] { return app.hovered_cell == grid::Cell{0, 1}; }));

    // The system keeps the cursor within the display, so this point may be pulled in. It still
    // lies off the overlay as long as the display is larger than 1400 x 1000.
    SetCursorPos(2000, 1500);  // off the overlay
    EXPECT_TRUE(pump_until(app, [&app] { return !app.hovered_cell; }));
    EXPECT_FALSE(app.last_pointer_position);

    SetCursorPos(700, 550);  // back, resting
    ASSERT_TRUE(testing::pump_samples(app, 3));
    // Leaving cleared the position, so the first sample back only sets a new starting point. The
    // move to x = 705 is then a real one: 705 / 200 gives column 3 and 550 / 100 gives row 5.
    EXPECT_EQ(app.last_pointer_position, (Point{700, 550}));
    EXPECT_FALSE(app.hovered_cell);
    EXPECT_FALSE(app.mouse_tracking_started);
    SetCursorPos(705, 550);
    EXPECT_TRUE(pump_until(app, [&app] { return app.hovered_cell == grid::Cell{3, 5}; }));
}

// With the keypad on (`subcells`), the ninth under the pointer is highlighted within its cell,
// from the first sample after a move; the shortcut's command turns the keypad off and on at once
// and saves it.
TEST(PointerTracking, WithTheKeypadTheNinthFollowsThePointer) {
    AppFolder folder;
    folder.write("config.json", R"({"subcells": true, "line_color": "#00FF9C"})");
    ScreenGridOverlay app(folder.paths());
    app.monitors = {MonitorRecord{0, 0, 1400, 1000}};  // cells of 200 x 100, ninths 66.7 x 33.3
    app.current_monitor_index = 0;
    app._apply_monitor_geometry();
    ASSERT_TRUE(pump_until(app, [&app] { return app.canvas->width() == 1400; }));
    SetCursorPos(100, 150);
    ASSERT_TRUE(pump_until(app, [&app] { return app.last_pointer_position.has_value(); }));
    ASSERT_TRUE(testing::pump_samples(app, 2));
    EXPECT_FALSE(app.hovered_ninth);  // resting: nothing yet
    SetCursorPos(110, 150);
    ASSERT_TRUE(pump_until(app, [&app] { return app.hovered_cell == grid::Cell{0, 1}; }));
    EXPECT_EQ(app.hovered_ninth, 5);
    SetCursorPos(20, 190);  // the same cell's bottom-left ninth
    ASSERT_TRUE(pump_until(app, [&app] { return app.hovered_ninth == 7; }));
    EXPECT_EQ(app.hovered_cell, (grid::Cell{0, 1}));
    const grid::KeypadItem* keypad = grid::keypad_of(app.canvas->items());
    ASSERT_NE(keypad, nullptr);
    EXPECT_DOUBLE_EQ(keypad->fill_x0, 0);
    EXPECT_DOUBLE_EQ(keypad->fill_y0, 100 + 200 / 3.0);

    app.toggle_keypad();
    EXPECT_FALSE(app.hovered_ninth);
    EXPECT_EQ(grid::keypad_of(app.canvas->items()), nullptr);
    EXPECT_NE(folder.read("config.json").find("\"subcells\": false"), std::string::npos);
    app.toggle_keypad();
    EXPECT_EQ(app.hovered_ninth, 7);
    EXPECT_NE(grid::keypad_of(app.canvas->items()), nullptr);
    EXPECT_NE(folder.read("config.json").find("\"subcells\": true"), std::string::npos);

    SetCursorPos(2000, 1500);  // off the overlay: no cell, no ninth
    EXPECT_TRUE(pump_until(app, [&app] { return !app.hovered_cell; }));
    EXPECT_FALSE(app.hovered_ninth);
    SetCursorPos(700, 550);
    ASSERT_TRUE(pump_until(app, [&app] { return app.last_pointer_position.has_value(); }));
    SetCursorPos(705, 550);
    ASSERT_TRUE(pump_until(app, [&app] { return app.hovered_ninth.has_value(); }));
    app.grid_visible = false;
    app._hide_overlay();
    EXPECT_FALSE(app.hovered_ninth);
    app.toggle_keypad();  // while hidden: saved, nothing drawn
    EXPECT_TRUE(app.canvas->items().empty());
    EXPECT_FALSE(app.hovered_ninth);
}

// The contrast edge, on unless the file turns it off, is turned off and on again by its
// command, which saves it each time and draws the grid again with it or without; while hidden,
// it is only saved.
TEST(Overlay, TogglingTheContrastEdgeSavesItAndDrawsAgain) {
    AppFolder folder;
    folder.write("config.json", R"({"line_color": "#00FF9C"})");
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(pump_until(app, [&app] { return !app.canvas->items().empty(); }));
    // The edge every line is drawn with now.
    const auto line_edge = [&app] {
        for (const grid::DrawItem& item : app.canvas->items()) {
            if (const auto* line = std::get_if<grid::LineItem>(&item)) return line->edge;
        }
        return -1;
    };
    const int edge = grid::contrast_edge_width(window_dpi(app.root.get()));
    EXPECT_EQ(line_edge(), edge);
    app.toggle_contrast_edge();
    EXPECT_FALSE(contrast_edge_on(app.config));
    EXPECT_NE(folder.read("config.json").find("\"contrast_edge\": false"), std::string::npos);
    EXPECT_EQ(line_edge(), 0);
    app.toggle_keypad();  // another setting's save keeps it
    EXPECT_NE(folder.read("config.json").find("\"contrast_edge\": false"), std::string::npos);
    EXPECT_EQ(line_edge(), 0);
    app.toggle_contrast_edge();
    EXPECT_TRUE(contrast_edge_on(app.config));
    EXPECT_NE(folder.read("config.json").find("\"contrast_edge\": true"), std::string::npos);
    EXPECT_EQ(line_edge(), edge);
    app.grid_visible = false;
    app._hide_overlay();
    app.toggle_contrast_edge();
    EXPECT_NE(folder.read("config.json").find("\"contrast_edge\": false"), std::string::npos);
    EXPECT_TRUE(app.canvas->items().empty());
}

TEST(PointerTracking, SamplesFollowThePointerAndKeepGoing) {
    AppFolder folder;
    folder.write("config.json", R"({"line_width": "wide", "highlight_color": "none"})");
    ScreenGridOverlay app(folder.paths());
    const MonitorRecord& monitor = app.monitors.at(app.current_monitor_index);
    const int cell_width = monitor.width / 7;
    const int cell_height = monitor.height / 10;
    SetCursorPos(monitor.left + cell_width / 2, monitor.top + cell_height / 2);
    ASSERT_TRUE(pump_until(app, [&app] { return app.last_pointer_position.has_value(); }));
    ASSERT_TRUE(pump_until(app, [&app] { return app.canvas->items().size() == 176u; }));
    ASSERT_TRUE(testing::pump_samples(app, 3));
    EXPECT_FALSE(app.hovered_cell);  // resting since the start
    EXPECT_FALSE(app.mouse_tracking_started);

    SetCursorPos(monitor.left + 3 * cell_width + 5, monitor.top + 4 * cell_height + 5);
    EXPECT_TRUE(pump_until(app, [&app] { return app.hovered_cell == grid::Cell{3, 4}; }));
    EXPECT_TRUE(app.mouse_tracking_started);
    EXPECT_EQ(app.canvas->items().size(), 177u);  // the highlight, drawn with the defaults
    EXPECT_FALSE(app.hovered_ninth);              // the keypad off

    SetCursorPos(monitor.left + monitor.width - 1, monitor.top + monitor.height - 1);
    EXPECT_TRUE(pump_until(app, [&app] { return app.hovered_cell == grid::Cell{6, 9}; }));
    EXPECT_TRUE(testing::pump_samples(app, 2));  // and on it goes
}

TEST(Overlay, GoesBackOntoItsMonitorWhenSomethingElseMovedIt) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    // As a window manager refitting it would, or another program.
    SetWindowPos(app.root.get(), nullptr, -300, 40, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    // The correction comes through the event loop, not within SetWindowPos, so position and size
    // are polled together until all four values match.
    const MonitorRecord monitor = app.monitors.at(app.current_monitor_index);
    EXPECT_TRUE(pump_until(app, [&] {
        RECT window{};
        GetWindowRect(app.root.get(), &window);
        return window.left == monitor.left && window.top == monitor.top &&
               window.right - window.left == monitor.width &&
               window.bottom - window.top == monitor.height;
    }));
    EXPECT_EQ(app.canvas->width(), monitor.width);
}

// The extended style of the first overlay window shown on this thread, as it was shown.
LONG_PTR style_at_first_show = 0;
// A hook procedure gets no pointer of the caller's, hence the variable outside it. WH_CALLWNDPROC
// runs before the window's own procedure sees the message, so the style read here is the one in
// force as the window is being shown. The call is passed on whatever was recorded.
LRESULT CALLBACK record_first_show(int code, WPARAM wparam, LPARAM lparam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    wchar_t name[32] = {};
    GetClassNameW(call->hwnd, name, 32);
    // WM_SHOWWINDOW is also sent for hiding, with wParam zero. The test for zero at the end keeps
    // the first showing; later ones would hide a style that was added too late.
    if (code == HC_ACTION && call->message == WM_SHOWWINDOW && call->wParam &&
        std::wstring(name) == L"TavrixOverlay" && style_at_first_show == 0) {
        style_at_first_show = ex_style(call->hwnd);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(Overlay, IsAToolWindowAlreadyWhenFirstShown) {
    style_at_first_show = 0;
    // Installed before the overlay is built, because the constructor already shows the window.
    // Limiting the hook to this thread lets the procedure live in the test program, so no module
    // handle is passed.
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, record_first_show, nullptr, GetCurrentThreadId());
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    UnhookWindowsHookEx(hook);
    ASSERT_NE(style_at_first_show, 0);
    EXPECT_TRUE(style_at_first_show & WS_EX_TOOLWINDOW);  // so it never gets a taskbar button
    EXPECT_TRUE(style_at_first_show & WS_EX_LAYERED);
}

TEST(Overlay, IsMarkedAsNoFullScreenProgramWhileItExists) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    // The property marks the window for the shell, which might otherwise take a window covering a
    // whole monitor for a full-screen program. It belongs to the window, so it has to survive
    // hiding and showing.
    EXPECT_NE(GetPropW(app.root.get(), L"NonRudeHWND"), nullptr);
    ASSERT_TRUE(testing::pump_past_start(app));
    app.grid_visible = false;
    app._hide_overlay();
    app.grid_visible = true;
    app._show_overlay();
    EXPECT_NE(GetPropW(app.root.get(), L"NonRudeHWND"), nullptr);
    const MonitorRecord& monitor = app.monitors.at(app.current_monitor_index);
    RECT window{};
    GetWindowRect(app.root.get(), &window);
    EXPECT_EQ(window.right - window.left, monitor.width);  // and still covers it exactly
}

// The monitors a display change reports, counted.
struct MonitorsStandIn {
    std::vector<MonitorRecord> reported;
    int enumerations = 0;

    // The callback holds a pointer to this object and copies `reported` at each call, so changing
    // the list later changes what the next look finds. The object must stay in place for as long
    // as the program may look.
    void install(ScreenGridOverlay& app) {
        app.find_monitors = [this] {
            ++enumerations;
            return reported;
        };
    }
};

TEST(Overlay, ADisplayChangeFindsTheMonitorsAgainOnceItHasSettled) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    // Three made-up monitors replace those of the test machine, so two presses go from index 0 to
    // 2 on any display. The presses also save index 2, which is the file content compared at the
    // end.
    app.monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {3200, 0, 1280, 1200}};
    ASSERT_TRUE(testing::pump_past_start(app));
    testing::press(app.screen_button);
    testing::press(app.screen_button);
    ASSERT_EQ(app.current_monitor_index, 2u);
    const std::string file = folder.read("config.json");

    // The third monitor goes; the system tells of it in several messages.
    MonitorsStandIn system{{{0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}}};
    system.install(app);
    // SendMessageW returns only after the handler has run, so the count of zero below shows that
    // the handler merely starts the wait. The three messages must share one wait and lead to one
    // look.
    for (int i = 0; i < 3; ++i) SendMessageW(app.root.get(), WM_DISPLAYCHANGE, 32, 0);
    EXPECT_EQ(system.enumerations, 0);
    EXPECT_TRUE(pump_until(app, [&] { return system.enumerations > 0; }));
    EXPECT_EQ(system.enumerations, 1);
    // Nothing is left to look again: the settling wait ended with the one look.
    EXPECT_FALSE(KillTimer(app.root.get(), kDisplaySettledTimer));
    EXPECT_EQ(app.monitors, system.reported);
    // Index 2 no longer exists among two monitors, so the last one, index 1, is used. The button
    // counts from one and shows 2.
    EXPECT_EQ(app.current_monitor_index, 1u);
    EXPECT_EQ(testing::window_title(app.screen_button), L"Screen: 2");
    RECT window{};
    GetWindowRect(app.root.get(), &window);
    EXPECT_EQ(window.left, -1280);
    EXPECT_EQ(window.bottom - window.top, 1024);
    EXPECT_EQ(app.canvas->items().size(), 176u);
    EXPECT_EQ(folder.read("config.json"), file);  // the settings keep the index they had
}

TEST(Overlay, TheChosenMonitorBackAfterADisplayChangeTakesTheGridBack) {
    AppFolder folder;
    // Spaced as no save of the program's would write it.
    const std::string file = R"({"monitor_index":   1})";
    folder.write("config.json", file);
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    MonitorsStandIn system{{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}};
    system.install(app);
    // Takes the list by value, so that passing system.reported itself works: the move below then
    // comes from a copy. The count is compared with its earlier value because it keeps growing
    // over the test's several changes.
    const auto display_change = [&](std::vector<MonitorRecord> reported) {
        system.reported = std::move(reported);
        const int before = system.enumerations;
        SendMessageW(app.root.get(), WM_DISPLAYCHANGE, 32, 0);
        return pump_until(app, [&] { return system.enumerations > before; });
    };
    // The test machine may have a single monitor, in which case index 1 could not be honoured at
    // the start. Reporting two puts the grid on the chosen one before the real steps begin.
    ASSERT_TRUE(display_change(system.reported));
    ASSERT_EQ(app.current_monitor_index, 1u);
    // Undocked: the second monitor goes, and the grid moves to the first.
    ASSERT_TRUE(display_change({{0, 0, 1920, 1080}}));
    EXPECT_EQ(app.current_monitor_index, 0u);
    EXPECT_EQ(testing::window_title(app.screen_button), L"Screen: 1");
    // The window manager of the test display may refit the overlay for a moment; the program
    // puts it back where it belongs.
    const auto placed_on = [&app](const MonitorRecord& monitor) {
        return pump_until(app, [&] {
            const RECT window = testing::window_rect(app.root.get());
            return window.left == monitor.left && window.bottom - window.top == monitor.height;
        });
    };
    EXPECT_TRUE(placed_on({0, 0, 1920, 1080}));
    // Docked again: it is back where the settings say.
    ASSERT_TRUE(display_change({{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}));
    // The index in use had dropped to 0, so the return to 1 can only come from the setting. That
    // is why the move to the first monitor must not be saved: it would overwrite the choice needed
    // here.
    EXPECT_EQ(app.current_monitor_index, 1u);
    EXPECT_EQ(testing::window_title(app.screen_button), L"Screen: 2");
    EXPECT_TRUE(placed_on({1920, 0, 1280, 1024}));
    EXPECT_EQ(app.canvas->items().size(), 176u);
    EXPECT_EQ(folder.read("config.json"), file);  // never written
}

TEST(Overlay, WithNoMonitorReportedTheFallbackServes) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    app.grid_visible = false;
    app._hide_overlay();
    // An empty report, as opposed to no change at all. The monitor list must still end up with one
    // entry, since code such as monitors.at(current_monitor_index) throws on an empty list.
    MonitorsStandIn system{{}};
    system.install(app);
    SendMessageW(app.root.get(), WM_DISPLAYCHANGE, 32, 0);
    EXPECT_TRUE(pump_until(app, [&] { return system.enumerations > 0; }));
    EXPECT_EQ(app.monitors, (std::vector<MonitorRecord>{kFallbackMonitor}));
    EXPECT_EQ(app.current_monitor_index, 0u);
    // Moving to the fallback goes through the same placement as a visible overlay's, and must
    // neither show the window nor fill the canvas while grid_visible is false.
    EXPECT_FALSE(IsWindowVisible(app.root.get()));  // moved, and still hidden
    EXPECT_TRUE(app.canvas->items().empty());
}

}  // namespace
}  // namespace tavrix
