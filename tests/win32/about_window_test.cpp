// The About window: its content, its place beside the control window, and how it holds the
// program's input while it is open.
#include <gtest/gtest.h>

#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::child_rect;
using testing::client_size;
using testing::ex_style;
using testing::press;
using testing::pump_until;
using testing::window_rect;
using testing::window_title;

int about_windows_of_this_thread() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM counter) {
            if (window_title(window) == L"About Tavrix") ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

POINT client_origin(HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return origin;
}

TEST(AboutWindow, ShowsTheDescriptionTheCreditAndACloseButton) {
    AppFolder folder;
    folder.add_resource("favicon.ico");
    ScreenGridOverlay app(folder.paths());
    press(app.about_button);
    const HWND about = app.about_window();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(window_title(about), L"About Tavrix");
    EXPECT_EQ(GetWindow(about, GW_OWNER), app.controls.get());
    EXPECT_FALSE(GetWindowLongPtrW(about, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX));
    EXPECT_NE(GetClassLongPtrW(about, GCLP_HICON), 0);  // the program's icon, set nowhere else

    const std::vector<HWND> children = testing::child_windows(about);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(window_title(children[0]),
              L"Tavrix, version 2. A client-side application to be used when sharing screens, "
              L"so that support staff can direct clients to a screen location.");
    EXPECT_FALSE(window_title(children[1]).empty());
    EXPECT_EQ(window_title(children[2]), L"Close");

    // Both texts wrap at 300 pixels; the frame's border and padding make 15 pixels a side.
    const RECT description = child_rect(children[0]);
    const RECT credit = child_rect(children[1]);
    const RECT close = child_rect(children[2]);
    EXPECT_EQ(description.left, 15);
    EXPECT_EQ(description.top, 15);
    EXPECT_LE(description.right - description.left, 300);
    EXPECT_GT(description.bottom - description.top, 2 * (close.bottom - close.top - 12));
    EXPECT_EQ(credit.left, 15);
    EXPECT_EQ(credit.top, description.bottom + 10);
    EXPECT_EQ(close.top, credit.bottom + 10 + 4);
    const SIZE client = client_size(about);
    EXPECT_EQ(close.right, client.cx - 15);  // aligned right
    EXPECT_EQ(client.cy, close.bottom + 15);
}

TEST(AboutWindow, OpensBesideTheControlWindowWhereverThatIs) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    for (const POINT& place : {POINT{20, 20}, POINT{400, 300}, POINT{-150, -40}}) {
        SetWindowPos(app.controls.get(), nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        press(app.about_button);
        ASSERT_NE(app.about_window(), nullptr);
        const POINT inner = client_origin(app.controls.get());
        const RECT outer = window_rect(app.about_window());
        EXPECT_EQ(outer.left, inner.x + 20) << place.x;
        EXPECT_EQ(outer.top, inner.y + 60) << place.y;
        SendMessageW(app.about_window(), WM_CLOSE, 0, 0);
    }
}

TEST(AboutWindow, StaysOnTopEvenWhenTheSettingsSayOtherwise) {
    AppFolder folder;
    folder.write("config.json", R"({"always_on_top": false})");
    ScreenGridOverlay app(folder.paths());
    press(app.about_button);
    EXPECT_FALSE(ex_style(app.controls.get()) & WS_EX_TOPMOST);
    EXPECT_TRUE(ex_style(app.about_window()) & WS_EX_TOPMOST);
}

TEST(AboutWindow, HoldsTheInputUntilItsCloseButtonOrCloseBoxCloseIt) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    for (bool close_box : {false, true}) {
        press(app.about_button);
        const HWND about = app.about_window();
        ASSERT_NE(about, nullptr);
        EXPECT_FALSE(IsWindowEnabled(app.controls.get()));
        // A press that still reaches the control window changes nothing, and opens no second
        // About window.
        press(app.toggle_button);
        press(app.about_button);
        EXPECT_TRUE(app.grid_visible);
        EXPECT_EQ(about_windows_of_this_thread(), 1);

        if (close_box) {
            PostMessageW(about, WM_CLOSE, 0, 0);
        } else {
            testing::post_press(GetDlgItem(about, 201));
        }
        EXPECT_TRUE(pump_until(app, [&app] { return app.about_window() == nullptr; }));
        EXPECT_FALSE(IsWindow(about));
        EXPECT_TRUE(IsWindowEnabled(app.controls.get()));
        EXPECT_EQ(GetActiveWindow(), app.controls.get());
        EXPECT_TRUE(IsChild(app.controls.get(), GetFocus()));
        press(app.toggle_button);  // the buttons work again
        EXPECT_FALSE(app.grid_visible);
        press(app.toggle_button);
    }
}

TEST(AboutWindow, EnterOrSpacePressesItsFocusedCloseButton) {
    for (const WPARAM key : {VK_RETURN, VK_SPACE}) {
        SCOPED_TRACE(key);
        AppFolder folder;
        ScreenGridOverlay app(folder.paths());
        press(app.about_button);
        SetFocus(app.about_window());  // which hands the focus to the Close button
        ASSERT_EQ(window_title(GetFocus()), L"Close");
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
        EXPECT_TRUE(pump_until(app, [&app] { return app.about_window() == nullptr; }));
        EXPECT_TRUE(IsWindowEnabled(app.controls.get()));
        EXPECT_FALSE(app.closed());
    }
}

// While the About window is open, the control window is disabled; a key that reaches it all
// the same (a second start once brought it to the front with the focus) does nothing.
TEST(AboutWindow, NoKeyActsInTheDisabledControlWindow) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    press(app.about_button);
    const HWND about = app.about_window();
    const HWND controls = app.controls.get();
    constexpr LPARAM kAltDown = 1 << 29;
    const struct {
        HWND window;
        UINT message;
        WPARAM key;
        LPARAM flags;
    } keys[] = {
        {controls, WM_KEYDOWN, VK_ESCAPE, 1},
        {app.toggle_button, WM_KEYDOWN, VK_ESCAPE, 1},
        {app.toggle_button, WM_KEYDOWN, VK_RETURN, 1},
        {app.toggle_button, WM_KEYDOWN, VK_SPACE, 1},
        {app.toggle_button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001)},
        {controls, WM_SYSKEYDOWN, VK_F4, kAltDown | 1},
        {app.exit_button, WM_SYSKEYDOWN, VK_F4, kAltDown | 1},
        {controls, WM_SYSCOMMAND, SC_CLOSE, 0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(::testing::Message() << "message " << k.message << ", key " << k.key);
        PostMessageW(k.window, k.message, k.key, k.flags);
        testing::handle_waiting_messages(app);
        ASSERT_FALSE(app.closed());
        EXPECT_EQ(app.about_window(), about);
        EXPECT_TRUE(app.grid_visible);
    }
}

TEST(AboutWindow, EscapeDoesNothingInIt) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    press(app.about_button);
    const HWND about = app.about_window();
    SetFocus(about);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(about, WM_KEYDOWN, VK_ESCAPE, 1);
    testing::handle_waiting_messages(app);
    EXPECT_FALSE(app.closed());
    EXPECT_EQ(app.about_window(), about);
}

// The control window makes its fonts again when its DPI changes; an About window open then
// keeps drawing with fonts that still exist, and frees them when it closes.
TEST(AboutWindow, KeepsLiveFontsThroughAControlWindowDpiChangeAndFreesThemOnClose) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    press(app.about_button);
    const HWND about = app.about_window();
    ASSERT_NE(about, nullptr);
    const auto font_of = [](HWND control) {
        return reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    };
    const RECT place = window_rect(app.controls.get());
    const UINT dpi = GetDpiForWindow(app.controls.get());
    SendMessageW(app.controls.get(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&place));
    std::vector<HGDIOBJ> fonts;
    for (HWND child : testing::child_windows(about)) {
        fonts.push_back(font_of(child));
        EXPECT_EQ(GetObjectType(fonts.back()), static_cast<DWORD>(OBJ_FONT))
            << window_title(child).c_str();
    }
    SendMessageW(about, WM_CLOSE, 0, 0);
    ASSERT_EQ(app.about_window(), nullptr);
    for (HGDIOBJ font : fonts) EXPECT_EQ(GetObjectType(font), 0u);
}

TEST(AboutWindow, GoesWithTheProgram) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    press(app.about_button);
    const HWND about = app.about_window();
    app._close_app();
    EXPECT_FALSE(IsWindow(about));
    EXPECT_EQ(app.about_window(), nullptr);
}

}  // namespace
}  // namespace tavrix
