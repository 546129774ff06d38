#include <gtest/gtest.h>

#include <fstream>

#include "shell/core/settings.hpp"
#include "shell/dpi_awareness.hpp"
#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::ex_style;
using testing::pump_until;
using testing::window_title;

// Any program may send or post any message to the program's windows: a pointer that leads
// nowhere, or a message the system alone sends, changes nothing.
TEST(Controller, MessagesWhosePointersLeadNowhereAreIgnored) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    app.show_about();
    ASSERT_NE(app.about_window(), nullptr);
    const RECT far_away{3000, 3000, 3400, 3100};
    CREATESTRUCTW no_owner{};
    no_owner.lpCreateParams = reinterpret_cast<void*>(0x1234);
    const struct {
        HWND window;
        UINT message;
        LPARAM lparam;
        bool posted;
    } cases[] = {
        {app.controls.get(), WM_DPICHANGED, 0, false},
        {app.controls.get(), WM_DPICHANGED, 0, true},
        {app.controls.get(), WM_DPICHANGED, 0x1234, false},
        {app.controls.get(), WM_DPICHANGED, 0x10002, false},  // not aligned for a RECT
        {app.controls.get(), WM_DPICHANGED, ~LPARAM{0xF}, false},
        // A rectangle of this process, but posted: the system never posts this message.
        {app.controls.get(), WM_DPICHANGED, reinterpret_cast<LPARAM>(&far_away), true},
        {app.controls.get(), WM_GETDPISCALEDSIZE, 0, false},
        {app.controls.get(), WM_GETDPISCALEDSIZE, 0, true},
        {app.controls.get(), WM_DRAWITEM, 0, false},
        {app.about_window(), WM_DRAWITEM, 0, false},
        {app.controls.get(), WM_NCCREATE, 0, false},
        {app.controls.get(), WM_NCCREATE, reinterpret_cast<LPARAM>(&no_owner), false},
        {app.about_window(), WM_NCCREATE, reinterpret_cast<LPARAM>(&no_owner), false},
    };
    const RECT before = testing::window_rect(app.controls.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "message " << c.message << ", lparam " << c.lparam
                                          << (c.posted ? ", posted" : ", sent"));
        const WPARAM dpi = MAKEWPARAM(192, 192);
        if (c.posted) {
            PostMessageW(c.window, c.message, dpi, c.lparam);
        } else {
            SendMessageW(c.window, c.message, dpi, c.lparam);
        }
        testing::handle_waiting_messages(app);
        ASSERT_FALSE(app.closed());
        const RECT now = testing::window_rect(app.controls.get());
        EXPECT_EQ(now.left, before.left);
        EXPECT_EQ(now.top, before.top);
    }
    // Both windows still answer to the program: Close closes the About window.
    SendMessageW(app.about_window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(app.about_window(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(app.controls.get()));
}

// How a test hands the program a message that only the system sends.
enum class Delivery {
    from_another_program,  // sent by test_message_sender.exe
    posted,                // taken by the program's own loop
    // Taken by a loop like the system's while the control window moves (or shows its menu),
    // with another program's forged end of that loop in between.
    posted_while_moving,
    posted_in_menu,
};

// Posts the message while a loop of the system's runs for the control window, which hands on
// whatever it takes, as the system's loop does.
void post_inside_system_loop(ScreenGridOverlay& app, HWND window, UINT message, WPARAM wparam,
                             LPARAM lparam, UINT enter, UINT exit) {
    const HWND controls = app.controls.get();
    SendMessageW(controls, enter, 0, 0);
    testing::send_from_another_program(app, controls, exit, 0, 0);
    PostMessageW(window, message, wparam, lparam);
    MSG taken;
    while (PeekMessageW(&taken, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&taken);
    SendMessageW(controls, exit, 0, 0);
}

// What only the system sends, from another program or posted (to the program's own loop or
// while a loop of the system's runs): no size is written to the address given, the window
// does not go to the place given, and no window is destroyed or forgotten.
TEST(Controller, MessagesOnlyTheSystemSendsAreNotTakenFromAnotherProgram) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    const HWND controls = app.controls.get();
    const HWND root = app.root.get();
    const RECT place = testing::window_rect(controls);
    const UINT dpi = window_dpi(controls);
    SIZE asked{1, 1};
    const RECT far_away{32767, 32767, 32867, 32817};
    using enum Delivery;
    const struct {
        const char* what;
        HWND window;
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        Delivery delivery;
    } cases[] = {
        {"size at another DPI", controls, WM_GETDPISCALEDSIZE, 192,
         reinterpret_cast<LPARAM>(&asked), from_another_program},
        {"a new DPI and a place", controls, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
         reinterpret_cast<LPARAM>(&far_away), from_another_program},
        {"control window destroyed", controls, WM_DESTROY, 0, 0, from_another_program},
        {"control window gone", controls, WM_NCDESTROY, 0, 0, from_another_program},
        {"overlay destroyed", root, WM_DESTROY, 0, 0, from_another_program},
        {"overlay gone", root, WM_NCDESTROY, 0, 0, from_another_program},
        {"control window destroyed, posted", controls, WM_DESTROY, 0, 0, posted},
        {"control window gone, posted", controls, WM_NCDESTROY, 0, 0, posted},
        {"overlay gone, posted", root, WM_NCDESTROY, 0, 0, posted},
        {"a new DPI and a place, posted while moving", controls, WM_DPICHANGED,
         MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&far_away), posted_while_moving},
        {"control window gone, posted while moving", controls, WM_NCDESTROY, 0, 0,
         posted_while_moving},
        {"overlay gone, posted while moving", root, WM_NCDESTROY, 0, 0, posted_while_moving},
        {"control window destroyed, posted in its menu", controls, WM_DESTROY, 0, 0,
         posted_in_menu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.delivery) {
            case from_another_program:
                testing::send_from_another_program(app, c.window, c.message, c.wparam, c.lparam);
                break;
            case posted:
                PostMessageW(c.window, c.message, c.wparam, c.lparam);
                testing::handle_waiting_messages(app);
                break;
            case posted_while_moving:
                post_inside_system_loop(app, c.window, c.message, c.wparam, c.lparam,
                                        WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE);
                break;
            case posted_in_menu:
                post_inside_system_loop(app, c.window, c.message, c.wparam, c.lparam,
                                        WM_ENTERMENULOOP, WM_EXITMENULOOP);
                break;
        }
        ASSERT_FALSE(app.closed());
        EXPECT_EQ(app.root.get(), root);
        EXPECT_EQ(app.controls.get(), controls);
        EXPECT_NE(app.toggle_button, nullptr);
        EXPECT_TRUE(app.canvas);
        EXPECT_TRUE(testing::pump_samples(app, 1));  // the pointer sampler
        EXPECT_FALSE(testing::free_to_register(MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'G'));
        EXPECT_EQ(asked.cx, 1);
        EXPECT_EQ(asked.cy, 1);
        const RECT now = testing::window_rect(controls);
        EXPECT_EQ(now.left, place.left);
        EXPECT_EQ(now.top, place.top);
    }
    // A move by another program to a monitor of another DPI tells of it from that program's
    // thread: the window is laid out again for the DPI it has now, where that program put it.
    // (A button out of place shows it: a child window, which no window manager moves back.)
    const RECT button = testing::child_rect(app.toggle_button);
    SetWindowPos(app.toggle_button, nullptr, 0, 0, 5, 5, SWP_NOZORDER | SWP_NOACTIVATE);
    testing::send_from_another_program(app, controls, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                       reinterpret_cast<LPARAM>(&far_away));
    const RECT laid_out = testing::child_rect(app.toggle_button);
    EXPECT_EQ(laid_out.left, button.left);
    EXPECT_EQ(laid_out.top, button.top);
    EXPECT_EQ(laid_out.right, button.right);
    EXPECT_EQ(laid_out.bottom, button.bottom);
    EXPECT_EQ(testing::window_rect(controls).left, place.left);
    EXPECT_EQ(testing::window_rect(controls).top, place.top);

    // The buttons still work, and Exit still ends the program.
    testing::press(app.toggle_button);
    EXPECT_FALSE(IsWindowVisible(root));
    testing::post_press(app.exit_button);
    app.run();
    EXPECT_TRUE(app.closed());
    EXPECT_FALSE(IsWindow(controls));
    EXPECT_FALSE(IsWindow(root));
}

// The colour dialog runs a loop of its own, which hands on whatever it takes: a posted
// WM_NCDESTROY and WM_DESTROY for the control window, taken while it is open, do nothing.
TEST(Controller, MessagesOnlyTheSystemSendsPostedWhileTheColourDialogIsOpenAreDropped) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    const HWND controls = app.controls.get();
    ColorDialog dialog(L"Grid colour");
    static ColorDialog* open_dialog;
    static HWND target;
    open_dialog = &dialog;
    target = controls;
    // Once the dialog is open: the forgeries, then Cancel, all taken by the dialog's loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        if (open_dialog->window() == nullptr) return;
        PostMessageW(target, WM_NCDESTROY, 0, 0);
        PostMessageW(target, WM_DESTROY, 0, 0);
        PostMessageW(open_dialog->window(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(dialog.choose(controls, Rgb{255, 0, 0}));
    KillTimer(nullptr, timer);
    testing::handle_waiting_messages(app);
    ASSERT_FALSE(app.closed());
    EXPECT_EQ(app.controls.get(), controls);
    EXPECT_TRUE(IsWindow(controls));
    EXPECT_NE(app.toggle_button, nullptr);
    EXPECT_FALSE(testing::free_to_register(MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'G'));
}

// A DPI that another program names (its move of a window to a monitor of another DPI, or a
// forgery) is not taken: both windows stay laid out for the DPI they have where they stand.
TEST(Controller, ADpiAnotherProgramNamesIsNotTaken) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    app.show_about();
    const UINT dpi = app.controls_dpi();
    const UINT other = dpi == 192 ? 96 : 192;
    const RECT far_away{32767, 32767, 32867, 32817};
    for (const HWND window : {app.about_window(), app.controls.get()}) {
        SCOPED_TRACE(window_title(window).c_str());
        const RECT before = testing::window_rect(window);
        SIZE asked{1, 1};
        testing::send_from_another_program(app, window, WM_GETDPISCALEDSIZE, other,
                                           reinterpret_cast<LPARAM>(&asked));
        EXPECT_EQ(asked.cx, 1);
        EXPECT_EQ(asked.cy, 1);
        // A child out of place shows the window laid out again, for its own DPI: a child window,
        // which no window manager moves back late (a resize of the captioned window it may).
        const std::vector<HWND> children = testing::child_windows(window);
        ASSERT_FALSE(children.empty());
        const HWND child = children.back();
        const RECT child_before = testing::child_rect(child);
        SetWindowPos(child, nullptr, 0, 0, 5, 5, SWP_NOZORDER | SWP_NOACTIVATE);
        testing::send_from_another_program(app, window, WM_DPICHANGED, MAKEWPARAM(other, other),
                                           reinterpret_cast<LPARAM>(&far_away));
        const RECT child_after = testing::child_rect(child);
        EXPECT_EQ(child_after.left, child_before.left);
        EXPECT_EQ(child_after.top, child_before.top);
        EXPECT_EQ(child_after.right, child_before.right);
        EXPECT_EQ(child_after.bottom, child_before.bottom);
        const RECT after = testing::window_rect(window);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.right, before.right);
        EXPECT_EQ(after.bottom, before.bottom);
    }
    EXPECT_EQ(app.controls_dpi(), dpi);
}

TEST(Controller, StartCreatesBothWindowsAndTheDefaultSettingsFile) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(app.root);
    ASSERT_TRUE(app.controls);
    EXPECT_EQ(window_title(app.root.get()), L"Tavrix");
    EXPECT_EQ(window_title(app.controls.get()), L"Tavrix");
    const LONG_PTR root_style = GetWindowLongPtrW(app.root.get(), GWL_STYLE);
    EXPECT_TRUE(root_style & WS_POPUP);
    EXPECT_FALSE(root_style & WS_CAPTION);
    EXPECT_TRUE(ex_style(app.root.get()) & WS_EX_LAYERED);
    EXPECT_TRUE(ex_style(app.root.get()) & WS_EX_TOPMOST);
    EXPECT_TRUE(ex_style(app.controls.get()) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongPtrW(app.controls.get(), GWL_STYLE) & WS_CAPTION);
    EXPECT_FALSE(GetWindowLongPtrW(app.controls.get(), GWL_STYLE) & WS_THICKFRAME);

    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(app.root.get(), &key, &alpha, &flags));
    EXPECT_EQ(key, 0x00030201u);
    EXPECT_TRUE(flags & LWA_COLORKEY);

    EXPECT_EQ(folder.read("config.json"), json::write(default_settings(), "\r\n"));
}

// Measured on the clock the program schedules by, so a slow machine can only make it later.
TEST(Controller, FirstDrawingAndClickThroughComeNoSoonerThan100MsAfterStart) {
    AppFolder folder;
    const ULONGLONG start = GetTickCount64();
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(app.canvas);
    EXPECT_EQ(ex_style(app.root.get()) & kClickThroughStyles, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    EXPECT_TRUE(app.canvas->items().empty());
    const auto styled = [&app] {
        return (ex_style(app.root.get()) & kClickThroughStyles) == kClickThroughStyles;
    };
    const auto drawn = [&app] { return app.canvas->items().size() == 176u; };
    EXPECT_TRUE(pump_until(app, [&] { return styled() || drawn(); }));
    EXPECT_GE(GetTickCount64() - start, 100u);
    EXPECT_TRUE(pump_until(app, [&] { return styled() && drawn(); }));
}

TEST(Controller, OverlayCoversTheChosenMonitor) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    RECT window{};
    GetWindowRect(app.root.get(), &window);
    const MonitorRecord& monitor = app.monitors.at(app.current_monitor_index);
    EXPECT_EQ(window.left, monitor.left);
    EXPECT_EQ(window.top, monitor.top);
    EXPECT_EQ(window.right - window.left, monitor.width);
    EXPECT_EQ(window.bottom - window.top, monitor.height);
    EXPECT_EQ(app.canvas->width(), monitor.width);
    EXPECT_EQ(app.canvas->height(), monitor.height);
}

std::vector<double> vertical_line_xs(const std::vector<grid::DrawItem>& items) {
    std::vector<double> xs;
    for (const auto& item : items) {
        if (const auto* line = std::get_if<grid::LineItem>(&item); line && line->x0 == line->x1) {
            xs.push_back(line->x0);
        }
    }
    return xs;
}

TEST(Controller, ResizingOrMovingTheOverlayRedraws) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    SetWindowPos(app.root.get(), nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(vertical_line_xs(app.canvas->items()),
              (std::vector<double>{0, 100, 200, 300, 400, 500, 600, 700}));
    app.canvas->delete_all();
    SetWindowPos(app.root.get(), nullptr, 10, 10, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    EXPECT_EQ(app.canvas->items().size(), 176u);
}

TEST(Controller, AlwaysOnTopOffKeepsBothWindowsOffTheTopmostBand) {
    for (const char* value : {"false", "0", "\"\"", "null", "[]"}) {
        AppFolder folder;
        folder.write("config.json", std::string("{\"always_on_top\": ") + value + "}");
        ScreenGridOverlay app(folder.paths());
        EXPECT_FALSE(ex_style(app.root.get()) & WS_EX_TOPMOST) << value;
        EXPECT_FALSE(ex_style(app.controls.get()) & WS_EX_TOPMOST) << value;
    }
    AppFolder folder;
    folder.write("config.json", "{\"always_on_top\": \"false\"}");
    ScreenGridOverlay app(folder.paths());
    EXPECT_TRUE(ex_style(app.root.get()) & WS_EX_TOPMOST);
}

// Each way out ends the event loop with both windows gone.
void expect_request_ends_program(void (*request)(ScreenGridOverlay&)) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const HWND root = app.root.get();
    const HWND controls = app.controls.get();
    ASSERT_TRUE(testing::pump_past_start(app));
    request(app);
    app.run();
    EXPECT_TRUE(app.closed());
    EXPECT_FALSE(app.controls);
    EXPECT_FALSE(IsWindow(root));
    EXPECT_FALSE(IsWindow(controls));
}

TEST(Controller, CloseRequestToTheOverlayEndsTheProgram) {
    expect_request_ends_program(
        [](ScreenGridOverlay& app) { PostMessageW(app.root.get(), WM_CLOSE, 0, 0); });
}

TEST(Controller, CloseBoxOfTheControlWindowEndsTheProgram) {
    expect_request_ends_program(
        [](ScreenGridOverlay& app) { PostMessageW(app.controls.get(), WM_CLOSE, 0, 0); });
}

TEST(Controller, EscapeInTheControlWindowEndsTheProgram) {
    expect_request_ends_program([](ScreenGridOverlay& app) {
        PostMessageW(app.controls.get(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    });
}

TEST(Controller, OtherKeysAndEscapeElsewhereDoNotEndIt) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    PostMessageW(app.controls.get(), WM_KEYDOWN, 'A', 0);
    PostMessageW(app.root.get(), WM_KEYDOWN, VK_ESCAPE, 0);
    testing::handle_waiting_messages(app);
    EXPECT_FALSE(app.closed());
}

TEST(Controller, DestroyingTheOverlayTakesTheControlWindowAndPendingCallbacks) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const HWND controls = app.controls.get();
    DestroyWindow(app.root.get());
    EXPECT_FALSE(app.root);
    EXPECT_FALSE(IsWindow(controls));
    EXPECT_EQ(app.scheduler().pending(), 0u);
    app.run();  // returns at once
}

TEST(Controller, IconFileGivesBothWindowsTheIcon) {
    AppFolder folder;
    folder.add_resource("favicon.ico");
    ScreenGridOverlay app(folder.paths());
    EXPECT_NE(SendMessageW(app.root.get(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(app.controls.get(), WM_GETICON, ICON_SMALL, 0), 0);
}

TEST(Controller, MissingOrBrokenIconIsSkipped) {
    for (bool broken : {false, true}) {
        AppFolder folder;
        if (broken) folder.write("favicon.ico", "not an icon at all");
        ScreenGridOverlay app(folder.paths());
        EXPECT_EQ(SendMessageW(app.root.get(), WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_EQ(SendMessageW(app.controls.get(), WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_TRUE(pump_until(app, [&app] { return app.canvas->items().size() == 176u; }));
    }
}

TEST(Controller, UnreadableSettingsRunOnDefaultsAndLeaveTheFileAlone) {
    AppFolder folder;
    folder.write("config.json", "{\"line_color\": \"#123456\",");
    ScreenGridOverlay app(folder.paths());
    EXPECT_EQ(app.config, default_settings());
    ASSERT_TRUE(testing::pump_past_start(app));
    EXPECT_EQ(folder.read("config.json"), "{\"line_color\": \"#123456\",");
}

}  // namespace
}  // namespace tavrix

namespace tavrix {
namespace {

TEST(AppPaths, FilesLiveBesideTheRunningExecutable) {
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::filesystem::path directory = std::filesystem::path(module).parent_path();
    const AppPaths paths = running_app_paths();
    EXPECT_TRUE(std::filesystem::equivalent(paths.app_dir, directory));
    EXPECT_TRUE(paths.app_dir.is_absolute());
    // The file names are those of AppPaths::for_directory, which every test of the program
    // uses with files of its own folder.
    EXPECT_EQ(paths.config_path, AppPaths::for_directory(paths.app_dir).config_path);
}

// A short path comes back plain; one too long for MAX_PATH keeps the \\?\ form that reaches it.
TEST(AppPaths, FinalPathsKeepTheLongFormOnlyWhereTheyNeedIt) {
    testing::AppFolder folder;
    std::filesystem::path deep = folder.path();
    while (deep.native().size() < 300) deep /= std::wstring(40, L'd');
    std::filesystem::create_directories(L"\\\\?\\" + deep.native());
    struct Case {
        std::filesystem::path file;
        bool needs_long_form;
    };
    for (const Case& at : {Case{folder.path() / "config.json", false},
                           Case{deep / "config.json", !plain_long_paths_work()}}) {
        const std::filesystem::path& file = at.file;
        std::ofstream(std::filesystem::path(L"\\\\?\\" + file.native())) << "{}";
        const std::wstring resolved = final_path(file).native();
        EXPECT_EQ(resolved.starts_with(L"\\\\?\\"), at.needs_long_form) << file.native().size();
        EXPECT_EQ(std::ifstream(std::filesystem::path(resolved)).get(), '{');
    }
}

}  // namespace
}  // namespace tavrix
