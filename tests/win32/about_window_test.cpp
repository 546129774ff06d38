// The About window: its content, its place beside the control window, and how it holds the
// program's input while it is open.
#include <gtest/gtest.h>

#include "panel/core/panel_texts.hpp"
#include "panel/panel_widgets.hpp"
#include "shell/dpi_awareness.hpp"
#include "shell/wide_text.hpp"
#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::box_of;
using testing::child_rect;
using testing::client_size;
using testing::ex_style;
using testing::font_height;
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

// The size of `lines`, one below the other, in the font of `control`.
Size lines_in_font_of(HWND control, const std::vector<std::string_view>& lines) {
    const WindowDc dc(control);
    const SelectionScope selected(dc.get(),
                                  reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    Size size{0, static_cast<int>(lines.size()) * metrics.tmHeight};
    for (const std::string_view line : lines) {
        const std::wstring text = wide(line);
        SIZE extent{};
        GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
        size.width = std::max(size.width, static_cast<int>(extent.cx));
    }
    return size;
}

// `text` broken into lines where it breaks at 96 DPI: at 300 pixels in the text font there.
std::vector<std::string_view> lines_at_96_dpi(std::string_view text) {
    const FontHandle font = create_ui_font(L"Segoe UI", 10, 96);
    const WindowDc dc(nullptr);
    const SelectionScope selected(dc.get(), font.get());
    return wrap_words(text, 300, [&dc](std::string_view line) {
        const std::wstring wide_line = wide(line);
        SIZE extent{};
        GetTextExtentPoint32W(dc.get(), wide_line.c_str(), static_cast<int>(wide_line.size()),
                              &extent);
        return static_cast<int>(extent.cx);
    });
}

// Its texts in the lines they have at 96 DPI, in the fonts its controls have at `dpi`, laid out
// as the portable layout lays them out there; the client area too where the window really has
// that DPI.
void expect_about_layout(HWND about, UINT dpi) {
    const std::vector<HWND> children = testing::child_windows(about);
    ASSERT_EQ(children.size(), 3u);
    for (HWND child : children) {
        EXPECT_EQ(font_height(child), -MulDiv(10, static_cast<int>(dpi), 72))
            << window_title(child).c_str();
    }
    EXPECT_EQ(window_title(children[0]), wide(kAboutDescription));
    EXPECT_EQ(window_title(children[1]), wide(kAboutCredit));
    const Size description = lines_in_font_of(children[0], lines_at_96_dpi(kAboutDescription));
    const Size credit = lines_in_font_of(children[1], lines_at_96_dpi(kAboutCredit));
    const Size close = lines_in_font_of(children[2], {"Close"});
    const AboutLayout expected = layout_about_window(description, credit, close, dpi);
    EXPECT_EQ(box_of(child_rect(children[0])), expected.description);
    EXPECT_EQ(box_of(child_rect(children[1])), expected.credit);
    EXPECT_EQ(box_of(child_rect(children[2])), expected.close_button);
    if (dpi == window_dpi(about)) {
        const SIZE client = client_size(about);
        EXPECT_EQ(client.cx, expected.client.width);
        EXPECT_EQ(client.cy, expected.client.height);
    }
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

    EXPECT_EQ(GetWindowLongPtrW(children[0], GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW);
    EXPECT_GT(lines_at_96_dpi(kAboutDescription).size(), 1u);
    expect_about_layout(about, app.controls_dpi());
}

// Opened on a monitor of another DPI than the control window's (across the edge between two),
// it is laid out for the DPI it is shown at, although no WM_DPICHANGED comes.
TEST(AboutWindow, OpenedOnAMonitorOfAnotherDpiItIsLaidOutForThatDpi) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const auto size_of = [](HWND window) {
        const RECT outer = testing::window_rect(window);
        return SIZE{outer.right - outer.left, outer.bottom - outer.top};
    };
    press(app.about_button);
    ASSERT_NE(app.about_window(), nullptr);
    const SIZE at_controls_dpi = size_of(app.about_window());
    press(testing::child_windows(app.about_window()).back());  // Close
    ASSERT_EQ(app.about_window(), nullptr);
    const UINT other_dpi = app.controls_dpi() * 3 / 2;
    app.find_window_dpi = [other_dpi](HWND window) {
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        return std::wstring_view(name) == L"TavrixAbout" ? other_dpi : window_dpi(window);
    };
    press(app.about_button);
    const HWND about = app.about_window();
    ASSERT_NE(about, nullptr);
    expect_about_layout(about, other_dpi);
    // Its frame and content at that DPI: half as large again, within a few pixels of rounding.
    const SIZE size = size_of(about);
    EXPECT_NEAR(size.cx, at_controls_dpi.cx * 3 / 2, 8);
    EXPECT_NEAR(size.cy, at_controls_dpi.cy * 3 / 2, 8);
}

// Told of another DPI, it is laid out for it in fonts of that DPI, its texts keeping the lines
// they have at 96 DPI, and takes the size it answers when asked for its size there. (Wine runs
// every window at one DPI: the new DPI here is the message's alone.)
TEST(AboutWindow, AtAnotherDpiItKeepsItsLinesAndIsLaidOutForThatDpi) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    press(app.about_button);
    const HWND about = app.about_window();
    ASSERT_NE(about, nullptr);
    const RECT at_start = window_rect(about);
    for (const UINT dpi : {120u, 144u, 192u, app.controls_dpi()}) {
        SCOPED_TRACE(dpi);
        const RECT suggested = testing::tell_of_new_dpi(about, dpi, POINT{200, 150});
        EXPECT_EQ(box_of(window_rect(about)), box_of(suggested));
        expect_about_layout(about, dpi);
    }
    EXPECT_EQ(box_of(window_rect(about)).width, box_of(at_start).width);
    EXPECT_EQ(box_of(window_rect(about)).height, box_of(at_start).height);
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
        const Point expected = about_window_position(Point{inner.x, inner.y}, app.controls_dpi());
        const RECT outer = window_rect(app.about_window());
        EXPECT_EQ(outer.left, expected.x) << place.x;
        EXPECT_EQ(outer.top, expected.y) << place.y;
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
