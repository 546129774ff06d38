// The control window's buttons and the commands behind them, with the colour dialog replaced
// by a stand-in that answers "chosen" or "cancelled".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "panel/core/control_window_place.hpp"
#include "panel/panel_widgets.hpp"
#include "shell/core/settings.hpp"
#include "shell/dpi_awareness.hpp"
#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::box_of;
using testing::child_rect;
using testing::client_size;
using testing::ex_style;
using testing::font_height;
using testing::post_press;
using testing::press;
using testing::pump_for;
using testing::pump_until;
using testing::window_rect;
using testing::window_title;

std::vector<HWND> buttons_of(const ScreenGridOverlay& app) {
    return {app.toggle_button, app.color_button, app.screen_button, app.about_button,
            app.exit_button};
}

std::wstring class_name(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The text's extent in the font the button was given.
SIZE text_extent(HWND button) {
    const std::wstring text = window_title(button);
    HDC dc = GetDC(button);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(button, dc);
    return size;
}

// The control window's layout at `dpi` for its buttons' texts as they measure in their fonts
// and its logo, as the portable layout makes it.
struct ExpectedControlLayout {
    PanelLayout panel;
    std::vector<Box> buttons;  // in the client area
};
ExpectedControlLayout expected_control_layout(const ScreenGridOverlay& app, UINT dpi) {
    std::vector<Size> texts;
    for (HWND button : buttons_of(app)) {
        const SIZE extent = text_extent(button);
        texts.push_back(Size{extent.cx, extent.cy});
    }
    const ButtonRowLayout row = layout_button_row(texts, dpi);
    std::optional<Size> logo;
    if (app.logo_image) {
        logo = Size{app.logo_image->width_at_96_dpi, app.logo_image->height_at_96_dpi};
    }
    ExpectedControlLayout expected{layout_control_panel(logo, row.size, dpi), {}};
    for (const Box& button : row.buttons) {
        expected.buttons.push_back(Box{expected.panel.button_row.left + button.left,
                                       expected.panel.button_row.top + button.top, button.width,
                                       button.height});
    }
    return expected;
}

// Each button where the layout puts it, for its text in the font it was given at `dpi`.
void expect_buttons_laid_out(const ScreenGridOverlay& app, UINT dpi) {
    const ExpectedControlLayout expected = expected_control_layout(app, dpi);
    const std::vector<HWND> buttons = buttons_of(app);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(box_of(child_rect(buttons[i])), expected.buttons[i])
            << window_title(buttons[i]).c_str() << " at " << dpi;
    }
}

// The buttons and the client area as laid out at the control window's DPI.
void expect_control_layout(const ScreenGridOverlay& app) {
    const UINT dpi = app.controls_dpi();
    expect_buttons_laid_out(app, dpi);
    const SIZE client = client_size(app.controls.get());
    const Size expected = expected_control_layout(app, dpi).panel.client;
    EXPECT_EQ(client.cx, expected.width);
    EXPECT_EQ(client.cy, expected.height);
}

// A stand-in for the colour dialog that answers with `answer` and remembers what it was asked.
struct DialogStandIn {
    std::optional<Rgb> answer;
    int openings = 0;
    Rgb preselected{};
    HWND owner = nullptr;

    void install(ScreenGridOverlay& app) {
        app.choose_color = [this](HWND dialog_owner, Rgb initial) {
            ++openings;
            owner = dialog_owner;
            preselected = initial;
            return answer;
        };
    }
};

const grid::LineItem& first_line(const ScreenGridOverlay& app) {
    for (const auto& item : app.canvas->items()) {
        if (const auto* line = std::get_if<grid::LineItem>(&item)) return *line;
    }
    throw std::runtime_error("no line drawn");
}

// Three monitors in place of the one the test display has.
const std::vector<MonitorRecord> kThreeMonitors{
    {0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {-1280, 0, 1280, 1200}};

// Three monitors in place of the test display's one, also when the program looks for them again
// (as it does when something keeps moving the overlay off its monitor).
void use_three_monitors(ScreenGridOverlay& app) {
    app.monitors = kThreeMonitors;
    app.find_monitors = [] { return kThreeMonitors; };
}

// Whether the overlay covers `monitor`, or comes to once a window manager has had its say: the
// window manager of the test display may refit the overlay to where it was put before, late,
// and the program then puts it back.
bool overlay_comes_onto(ScreenGridOverlay& app, MonitorRecord monitor) {
    return pump_until(app, [&] {
        const RECT rect = window_rect(app.root.get());
        return rect.left == monitor.left && rect.top == monitor.top &&
               rect.right - rect.left == monitor.width && rect.bottom - rect.top == monitor.height;
    });
}

std::string saved_value(const AppFolder& folder, std::string_view key) {
    const std::optional<json::Value> file = json::parse(folder.read("config.json"));
    if (!file || !file->find(key)) return "(missing)";
    return json::write(*file->find(key), "\n");
}

TEST(ControlWindow, FiveFlatButtonsLeftToRightWithTheirTexts) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    EXPECT_EQ(testing::child_windows(app.controls.get()), buttons_of(app));  // also the Tab order
    const std::vector<std::wstring> texts{L"Hide Grid", L"Change Grid Colour", L"Screen: 1",
                                          L"About", L"Exit"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const HWND button = buttons_of(app)[i];
        EXPECT_EQ(window_title(button), texts[i]);
        EXPECT_EQ(class_name(button), L"Button");
        const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
        EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW);
        EXPECT_TRUE(style & WS_TABSTOP);
    }
    const LONG_PTR style = GetWindowLongPtrW(app.controls.get(), GWL_STYLE);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX));  // not resizable
    EXPECT_EQ(window_rect(app.controls.get()).left, 20);
    EXPECT_EQ(window_rect(app.controls.get()).top, 20);
}

TEST(ControlWindow, ThePointerIsAPointingHandOverEveryButton) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    for (HWND button : buttons_of(app)) {
        SetCursor(nullptr);
        SendMessageW(button, WM_SETCURSOR, reinterpret_cast<WPARAM>(button),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), hand) << window_title(button).c_str();
    }
    SendMessageW(app.controls.get(), WM_SETCURSOR, reinterpret_cast<WPARAM>(app.controls.get()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), hand);  // not over the panel around them
}

TEST(ControlWindow, ButtonsAreSizedFromTheirTextsBesideTheLogo) {
    AppFolder folder;
    folder.add_resource("MagGlass100.png");
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(app.logo_image);
    EXPECT_EQ(app.logo_image->width_at_96_dpi, 100);
    EXPECT_EQ(app.logo_image->height_at_96_dpi, 100);
    expect_control_layout(app);
    const Box logo = *expected_control_layout(app, app.controls_dpi()).panel.logo;
    ASSERT_NE(app.logo_bitmap(), nullptr);
    EXPECT_EQ(app.logo_bitmap()->width(), logo.width);
    EXPECT_EQ(app.logo_bitmap()->height(), logo.height);
}

// A 2 x 2 Windows bitmap file: an image, but not a PNG one.
std::string bitmap_file() {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const std::string pixels(16, '\x7f');
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    return std::string(reinterpret_cast<const char*>(&file), sizeof(file)) +
           std::string(reinterpret_cast<const char*>(&header), sizeof(header)) + pixels;
}

TEST(ControlWindow, TheLogoIsLaidOverThePanelColour) {
    AppFolder folder;
    folder.add_resource("MagGlass100.png");
    ScreenGridOverlay app(folder.paths());
    ASSERT_NE(app.logo_bitmap(), nullptr);
    const HDC dc = app.logo_bitmap()->dc();
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x3D, 0xC6, 0xF5));    // transparent corner
    EXPECT_NE(GetPixel(dc, 85, 85), RGB(0x3D, 0xC6, 0xF5));  // the handle
}

TEST(ControlWindow, WithoutALogoOnlyTheButtonRowIsShown) {
    AppFolder source;
    source.add_resource("MagGlass100.png");
    const std::string png = source.read("MagGlass100.png");
    const std::pair<const char*, std::string> unusable[] = {
        {"missing", ""},
        {"truncated", png.substr(0, png.size() / 2)},
        {"not a PNG", bitmap_file()},
        {"garbage after the signature", "\x89PNG\r\n\x1a\nnot really"},
    };
    for (const auto& [what, bytes] : unusable) {
        AppFolder folder;
        if (!bytes.empty()) folder.write("MagGlass100.png", bytes);
        ScreenGridOverlay app(folder.paths());
        EXPECT_FALSE(app.logo_image) << what;
        EXPECT_EQ(app.logo_bitmap(), nullptr) << what;
        expect_control_layout(app);
    }
}

// The large logo is read first and scaled down to the window's size at its DPI; without it, or
// where it cannot be read, the 100-pixel one serves, stretched above 96 DPI. Either is shown
// 100 x 100 at 96 DPI and twice that at 192.
TEST(ControlWindow, TheLargeLogoIsReadFirstAndTheSmallOneServesWithoutIt) {
    AppFolder source;
    source.add_resource("MagGlass400.png");
    source.add_resource("MagGlass100.png");
    const std::string large = source.read("MagGlass400.png");
    const std::string small = source.read("MagGlass100.png");
    const struct {
        const char* what;
        std::string large;  // "" for none
        std::string small;
        int picture_side;  // of the file read; 0 for no logo
    } cases[] = {
        {"both", large, small, 400},
        {"the large one alone", large, "", 400},
        {"the small one alone", "", small, 100},
        {"the large one cut short", large.substr(0, large.size() / 2), small, 100},
        {"the large one not a PNG", bitmap_file(), small, 100},
        {"the large one not a PNG, no small one", bitmap_file(), "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppFolder folder;
        if (!c.large.empty()) folder.write("MagGlass400.png", c.large);
        if (!c.small.empty()) folder.write("MagGlass100.png", c.small);
        ScreenGridOverlay app(folder.paths());
        if (c.picture_side == 0) {
            EXPECT_FALSE(app.logo_image);
            EXPECT_EQ(app.logo_bitmap(), nullptr);
            continue;
        }
        ASSERT_TRUE(app.logo_image);
        EXPECT_EQ(app.logo_image->picture.width, c.picture_side);
        EXPECT_EQ(app.logo_image->picture.height, c.picture_side);
        EXPECT_EQ(app.logo_image->width_at_96_dpi, 100);
        EXPECT_EQ(app.logo_image->height_at_96_dpi, 100);
        expect_control_layout(app);
        for (const UINT dpi : {96u, 192u}) {
            testing::tell_of_new_dpi(app.controls.get(), dpi, POINT{100, 80});
            ASSERT_NE(app.logo_bitmap(), nullptr) << dpi;
            EXPECT_EQ(app.logo_bitmap()->width(), scale_to_dpi(100, dpi));
            EXPECT_EQ(app.logo_bitmap()->height(), scale_to_dpi(100, dpi));
            const HDC dc = app.logo_bitmap()->dc();
            EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x3D, 0xC6, 0xF5)) << dpi;  // transparent corner
            const int handle = scale_to_dpi(85, dpi);
            EXPECT_NE(GetPixel(dc, handle, handle), RGB(0x3D, 0xC6, 0xF5)) << dpi;
        }
    }
}

TEST(ControlWindow, HideAndShowRelabelTheButtonAndResizeTheWindow) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    const std::string file_before = folder.read("config.json");

    press(app.toggle_button);
    EXPECT_FALSE(app.grid_visible);
    EXPECT_FALSE(IsWindowVisible(app.root.get()));
    EXPECT_EQ(window_title(app.toggle_button), L"Show Grid");
    expect_control_layout(app);

    press(app.toggle_button);
    EXPECT_TRUE(app.grid_visible);
    EXPECT_TRUE(IsWindowVisible(app.root.get()));
    EXPECT_EQ(window_title(app.toggle_button), L"Hide Grid");
    EXPECT_EQ(app.canvas->items().size(), 176u);
    expect_control_layout(app);
    EXPECT_EQ(folder.read("config.json"), file_before);  // visibility is never saved
}

TEST(ControlWindow, ChosenColourIsSavedAndDrawn) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    DialogStandIn dialog{Rgb{0x12, 0x34, 0xAB}};
    dialog.install(app);
    ASSERT_TRUE(testing::pump_past_start(app));

    press(app.color_button);
    EXPECT_EQ(dialog.openings, 1);
    EXPECT_EQ(dialog.owner, app.controls.get());
    EXPECT_EQ(dialog.preselected, (Rgb{0x00, 0xFF, 0x9C}));
    EXPECT_EQ(saved_value(folder, "line_color"), "\"#1234AB\"");
    EXPECT_EQ(first_line(app).color, (Rgb{0x12, 0x34, 0xAB}));

    press(app.color_button);  // the new colour is preselected next time
    EXPECT_EQ(dialog.preselected, (Rgb{0x12, 0x34, 0xAB}));
}

TEST(ControlWindow, HideChangeColourShowDrawsTheNewColour) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    DialogStandIn dialog{Rgb{200, 10, 20}};
    dialog.install(app);
    ASSERT_TRUE(testing::pump_past_start(app));
    press(app.toggle_button);
    press(app.color_button);
    EXPECT_TRUE(app.canvas->items().empty());  // only stored while hidden
    EXPECT_EQ(saved_value(folder, "line_color"), "\"#C80A14\"");
    press(app.toggle_button);
    EXPECT_EQ(first_line(app).color, (Rgb{200, 10, 20}));
}

TEST(ControlWindow, CancellingTheDialogChangesAndWritesNothing) {
    AppFolder folder;
    folder.write("config.json", R"({"line_color": "#123456", "mine": [1, 2]})");
    ScreenGridOverlay app(folder.paths());
    DialogStandIn dialog{std::nullopt};
    dialog.install(app);
    ASSERT_TRUE(testing::pump_past_start(app));
    const json::Value config_before = app.config;
    press(app.color_button);
    EXPECT_EQ(dialog.openings, 1);
    EXPECT_EQ(app.config, config_before);
    EXPECT_EQ(folder.read("config.json"), R"({"line_color": "#123456", "mine": [1, 2]})");
}

TEST(ControlWindow, ChoosingTheSameColourAgainStillWritesTheWholeFile) {
    AppFolder folder;
    folder.write("config.json", R"({"line_color": "#123456", "mine": {"deep": 1e400}})");
    ScreenGridOverlay app(folder.paths());
    DialogStandIn dialog{Rgb{0x12, 0x34, 0x56}};
    dialog.install(app);
    press(app.color_button);
    json::Value expected = default_settings();
    expected.set("line_color", json::Value::from_string("#123456"));
    json::Value mine = json::Value::empty_object();
    mine.set("deep", *json::parse("1e400"));
    expected.set("mine", mine);
    EXPECT_EQ(folder.read("config.json"), json::write(expected, "\r\n"));
}

TEST(ControlWindow, AnUnusableStoredColourPreselectsTheDefault) {
    AppFolder folder;
    folder.write("config.json", R"({"line_color": "green"})");
    ScreenGridOverlay app(folder.paths());
    DialogStandIn dialog{std::nullopt};
    dialog.install(app);
    press(app.color_button);
    EXPECT_EQ(dialog.preselected, (Rgb{0x00, 0xFF, 0x9C}));
}

TEST(ControlWindow, ScreenButtonStepsThroughThreeMonitorsAndSavesEachStep) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    use_three_monitors(app);
    ASSERT_TRUE(testing::pump_past_start(app));
    for (const auto& [number, index] :
         {std::pair{L"Screen: 2", "1"}, {L"Screen: 3", "2"}, {L"Screen: 1", "0"}}) {
        press(app.screen_button);
        EXPECT_EQ(window_title(app.screen_button), number);
        EXPECT_EQ(saved_value(folder, "monitor_index"), index);
        EXPECT_TRUE(overlay_comes_onto(app, app.monitors.at(app.current_monitor_index)));
        EXPECT_TRUE(IsWindowVisible(app.root.get()));
        EXPECT_EQ(app.canvas->items().size(), 176u);
    }
}

TEST(ControlWindow, WithOneMonitorTheScreenButtonStillSavesAndRedraws) {
    AppFolder folder;
    folder.write("config.json", R"({"monitor_index": 7})");
    ScreenGridOverlay app(folder.paths());
    app.monitors = {kThreeMonitors[0]};
    app.current_monitor_index = 0;
    ASSERT_TRUE(testing::pump_past_start(app));
    app.canvas->delete_all();
    press(app.screen_button);
    EXPECT_EQ(window_title(app.screen_button), L"Screen: 1");
    EXPECT_EQ(saved_value(folder, "monitor_index"), "0");
    EXPECT_EQ(app.canvas->items().size(), 176u);
}

TEST(ControlWindow, HideChangeScreenShowPutsTheOverlayOnTheNewMonitor) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    use_three_monitors(app);
    ASSERT_TRUE(testing::pump_past_start(app));
    press(app.toggle_button);
    press(app.screen_button);
    EXPECT_FALSE(IsWindowVisible(app.root.get()));  // moved, but still hidden
    press(app.toggle_button);
    EXPECT_TRUE(IsWindowVisible(app.root.get()));
    EXPECT_TRUE(overlay_comes_onto(app, kThreeMonitors[1]));
    EXPECT_EQ(app.canvas->items().size(), 176u);
}

TEST(ControlWindow, TenMonitorsWidenTheScreenButton) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    app.monitors.assign(10, kThreeMonitors[0]);
    app.current_monitor_index = 7;
    press(app.screen_button);
    const int width_at_9 = child_rect(app.screen_button).right - child_rect(app.screen_button).left;
    press(app.screen_button);
    EXPECT_EQ(window_title(app.screen_button), L"Screen: 10");
    EXPECT_GT(child_rect(app.screen_button).right - child_rect(app.screen_button).left, width_at_9);
    expect_control_layout(app);
}

TEST(ControlWindow, APressDuringAnotherCommandRunsAfterIt) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    use_three_monitors(app);
    ASSERT_TRUE(testing::pump_past_start(app));
    press(app.toggle_button);
    // Moved away while hidden: showing puts it back on its monitor after the pending events.
    SetWindowPos(app.root.get(), nullptr, 100, 100, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);

    // The colour press is posted; showing the overlay runs pending events, which must not
    // start the colour command half-way through the show.
    bool show_had_finished = false;
    app.choose_color = [&](HWND, Rgb) {
        show_had_finished = IsWindowVisible(app.root.get()) &&
                            window_rect(app.root.get()).right == kThreeMonitors[0].width &&
                            app.canvas->items().size() >= 176u;  // 177 with a highlight
        return std::optional<Rgb>(Rgb{1, 1, 1});
    };
    post_press(app.color_button);
    press(app.toggle_button);
    EXPECT_TRUE(show_had_finished);
    EXPECT_EQ(saved_value(folder, "line_color"), "\"#010101\"");

    // A press while the dialog is open waits for it to close.
    std::size_t index_while_open = 99;
    app.choose_color = [&](HWND, Rgb) {
        post_press(app.screen_button);
        app.process_pending_events();  // as the dialog's own message loop would
        index_while_open = app.current_monitor_index;
        return std::optional<Rgb>();
    };
    press(app.color_button);
    EXPECT_EQ(index_while_open, 0u);
    EXPECT_EQ(app.current_monitor_index, 1u);
}

TEST(ControlWindow, TheSecondClickOfADoubleClickIsASecondPress) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    use_three_monitors(app);
    ASSERT_TRUE(testing::pump_past_start(app));
    const HWND button = app.screen_button;
    const LPARAM inside = MAKELPARAM(5, 5);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    PostMessageW(button, WM_LBUTTONUP, 0, inside);
    PostMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, inside);
    PostMessageW(button, WM_LBUTTONUP, 0, inside);
    // A press posted after the clicks: once it has run, every click has been handled.
    testing::post_press(app.toggle_button);
    EXPECT_TRUE(pump_until(app, [&app] { return !app.grid_visible; }));
    EXPECT_EQ(app.current_monitor_index, 2u);
    EXPECT_EQ(window_title(button), L"Screen: 3");
}

void post_key(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

TEST(ControlWindow, TabMovesBetweenTheButtonsAndSpaceOrEnterPressesOne) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    use_three_monitors(app);
    ASSERT_TRUE(testing::pump_past_start(app));
    SetFocus(app.toggle_button);
    for (HWND expected : {app.color_button, app.screen_button, app.about_button, app.exit_button,
                          app.toggle_button}) {
        post_key(GetFocus(), VK_TAB);
        EXPECT_TRUE(pump_until(app, [&] { return GetFocus() == expected; }))
            << window_title(expected).c_str();
    }
    post_key(app.toggle_button, VK_SPACE);
    EXPECT_TRUE(pump_until(app, [&app] { return !app.grid_visible; }));
    SetFocus(app.screen_button);
    post_key(app.screen_button, VK_RETURN);
    // A press posted after the key: once it has run, the key has been handled whole.
    testing::post_press(app.toggle_button);
    EXPECT_TRUE(pump_until(app, [&app] { return app.grid_visible; }));
    EXPECT_EQ(app.current_monitor_index, 1u);  // one press per key
    EXPECT_FALSE(app.closed());
}

TEST(ControlWindow, EscapeOnAFocusedButtonEndsTheProgram) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    SetFocus(app.color_button);
    PostMessageW(app.color_button, WM_KEYDOWN, VK_ESCAPE, 1);
    app.run();
    EXPECT_TRUE(app.closed());
}

TEST(ControlWindow, ExitEndsTheProgram) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const HWND controls = app.controls.get();
    post_press(app.exit_button);
    app.run();
    EXPECT_TRUE(app.closed());
    EXPECT_FALSE(IsWindow(controls));
}

// Pixels of row 3 of the button (where the cue runs, above the text) that are not its face.
int cue_pixels(HWND button) {
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(button);
    const SIZE size = client_size(button);
    int other = 0;
    for (int x = 3; x < size.cx - 3; ++x) other += GetPixel(dc, x, 3) != RGB(0xE5, 0xE7, 0xEB);
    const COLORREF face = GetPixel(dc, 1, 1);
    ReleaseDC(button, dc);
    EXPECT_EQ(face, RGB(0xE5, 0xE7, 0xEB));
    return other;
}

TEST(ControlWindow, TheFocusCueLeavesTheButtonColoursAlone) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    // The cue shows once the keyboard has been used.
    SendMessageW(app.controls.get(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SetFocus(app.toggle_button);
    EXPECT_EQ(cue_pixels(app.color_button), 0);
    SetFocus(app.color_button);
    EXPECT_GT(cue_pixels(app.color_button), 0);
}

// The face of a button as it is drawn, plain or held down.
COLORREF face_of(HWND button, bool held_down) {
    SendMessageW(button, BM_SETSTATE, held_down ? TRUE : FALSE, 0);
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const WindowDc dc(button);
    return GetPixel(dc.get(), 1, 1);
}

TEST(ControlWindow, ButtonFacesPlainAndHeldDown) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    for (HWND button : {app.toggle_button, app.color_button, app.screen_button, app.about_button}) {
        EXPECT_EQ(face_of(button, false), RGB(0xE5, 0xE7, 0xEB)) << window_title(button).c_str();
        EXPECT_EQ(face_of(button, true), RGB(0xFF, 0xFF, 0xFF)) << window_title(button).c_str();
    }
    EXPECT_EQ(face_of(app.exit_button, false), RGB(0xF9, 0x73, 0x16));
    EXPECT_EQ(face_of(app.exit_button, true), RGB(0xFB, 0x92, 0x3C));
    face_of(app.exit_button, false);
}

// Calls `on_message` with every message sent to a window of this thread while it is alive.
class SentMessageHook {
public:
    explicit SentMessageHook(std::function<void(const CWPSTRUCT&)> on_message)
        : hook_(SetWindowsHookExW(WH_CALLWNDPROC, &SentMessageHook::record, nullptr,
                                  GetCurrentThreadId())) {
        on_message_ = std::move(on_message);
    }
    ~SentMessageHook() {
        UnhookWindowsHookEx(hook_);
        on_message_ = nullptr;
    }
    SentMessageHook(const SentMessageHook&) = delete;
    SentMessageHook& operator=(const SentMessageHook&) = delete;

private:
    static inline std::function<void(const CWPSTRUCT&)> on_message_;
    HHOOK hook_;

    static LRESULT CALLBACK record(int code, WPARAM wparam, LPARAM lparam) {
        if (code == HC_ACTION) on_message_(*reinterpret_cast<const CWPSTRUCT*>(lparam));
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }
};

// The focus cues are hidden until the keyboard is used: the control window is told so once
// its buttons exist, since the message reaches only the children there are.
TEST(ControlWindow, FocusCuesAreSetUpOnceTheButtonsExist) {
    std::vector<std::size_t> buttons_at_ui_state_change;
    const SentMessageHook hook([&](const CWPSTRUCT& call) {
        if (call.message == WM_CHANGEUISTATE && class_name(call.hwnd) == L"TavrixControls") {
            EXPECT_EQ(call.wParam, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS));
            buttons_at_ui_state_change.push_back(testing::child_windows(call.hwnd).size());
        }
    });
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    EXPECT_EQ(buttons_at_ui_state_change, std::vector<std::size_t>{5});
}

TEST(ControlWindow, ADpiChangeSizesAndMovesTheWindowInOneStep) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    const HWND window = app.controls.get();
    const RECT fitting = window_rect(window);
    // Too small for its content, as if it had been laid out for another DPI.
    SetWindowPos(window, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT suggested{300, 200, 350, 240};
    const UINT dpi = window_dpi(window);
    std::vector<WINDOWPOS> moves;
    {
        const SentMessageHook hook([&](const CWPSTRUCT& call) {
            if (call.hwnd == window && call.message == WM_WINDOWPOSCHANGING) {
                moves.push_back(*reinterpret_cast<const WINDOWPOS*>(call.lParam));
            }
        });
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
    }
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_FALSE(moves.front().flags & (SWP_NOMOVE | SWP_NOSIZE));
    const RECT after = window_rect(window);
    EXPECT_EQ(after.left, 300);
    EXPECT_EQ(after.top, 200);
    EXPECT_EQ(after.right - after.left, fitting.right - fitting.left);
    EXPECT_EQ(after.bottom - after.top, fitting.bottom - fitting.top);
}

SIZE frame_of(HWND window) {
    const RECT outer = window_rect(window);
    const SIZE client = client_size(window);
    return SIZE{outer.right - outer.left - client.cx, outer.bottom - outer.top - client.cy};
}

// Asked for its size at another DPI, the window answers with its content laid out there (its
// texts in fonts of that DPI) in the frame the system draws there; told of the change, it takes
// that size and lays its content out so. Wine runs every window at one DPI, so the new DPI
// here is the message's, not the monitor's: the window's real frame stays the one it has.
TEST(ControlWindow, AtAnotherDpiItIsLaidOutAndSizedForThatDpi) {
    AppFolder folder;
    folder.add_resource("MagGlass100.png");
    ScreenGridOverlay app(folder.paths());
    const HWND window = app.controls.get();
    const UINT current_dpi = app.controls_dpi();
    const SIZE real_frame = frame_of(window);
    const RECT at_start = window_rect(window);
    int previous_frame_height = 0;
    // Up through the common DPIs, and back.
    for (const UINT dpi : {current_dpi, 120u, 144u, 192u, current_dpi}) {
        SCOPED_TRACE(dpi);
        const RECT suggested = testing::tell_of_new_dpi(window, dpi, POINT{100, 80});
        const SIZE answer{suggested.right - suggested.left, suggested.bottom - suggested.top};

        EXPECT_EQ(app.controls_dpi(), dpi);
        EXPECT_EQ(box_of(window_rect(window)), box_of(suggested));
        for (HWND button : buttons_of(app)) {
            EXPECT_EQ(font_height(button), -MulDiv(10, static_cast<int>(dpi), 72));
        }
        expect_buttons_laid_out(app, dpi);
        const ExpectedControlLayout expected = expected_control_layout(app, dpi);
        const SIZE frame{answer.cx - expected.panel.client.width,
                         answer.cy - expected.panel.client.height};
        if (dpi == current_dpi) {
            EXPECT_EQ(frame.cx, real_frame.cx);
            EXPECT_EQ(frame.cy, real_frame.cy);
            EXPECT_EQ(answer.cx, at_start.right - at_start.left);
            EXPECT_EQ(answer.cy, at_start.bottom - at_start.top);
        } else {
            EXPECT_GT(frame.cy, previous_frame_height);  // the caption grows with the DPI
        }
        previous_frame_height = frame.cy;

        // The logo drawn anew at that size: still the logo, its corner the panel's colour.
        ASSERT_NE(app.logo_bitmap(), nullptr);
        EXPECT_EQ(app.logo_bitmap()->width(), expected.panel.logo->width);
        EXPECT_EQ(app.logo_bitmap()->height(), expected.panel.logo->height);
        const int handle = scale_to_dpi(85, dpi);
        EXPECT_EQ(GetPixel(app.logo_bitmap()->dc(), 0, 0), RGB(0x3D, 0xC6, 0xF5));
        EXPECT_NE(GetPixel(app.logo_bitmap()->dc(), handle, handle), RGB(0x3D, 0xC6, 0xF5));
    }
}

// Another program's handle on config.json, opened without sharing it, as a virus scanner may.
HANDLE hold_settings_file(const AppFolder& folder) {
    return CreateFileW((folder.path() / "config.json").c_str(), GENERIC_READ, 0, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::size_t files_in(const AppFolder& folder) {
    return static_cast<std::size_t>(std::distance(
        std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()));
}

// The system's replace step of the program's saves, noting what each try came to.
FileReplacer noting_replace(std::vector<SaveResult::Kind>& results) {
    return [&results](const Replacement& replacement) {
        const SaveResult result = replace_file(replacement);
        results.push_back(result.kind);
        return result;
    };
}

// The program, its colour dialog answering #AABBCC, and its config.json held by another program.
struct ProgramWithHeldSettings {
    explicit ProgramWithHeldSettings(const AppFolder& folder)
        : app(folder.paths()), holder(std::in_place, hold_settings_file(folder)) {
        dialog.install(app);
        app.replace_settings_file = noting_replace(replace_results);
    }

    std::vector<SaveResult::Kind> replace_results;  // outlives `app`, which may save as it ends
    ScreenGridOverlay app;
    DialogStandIn dialog{Rgb{0xAA, 0xBB, 0xCC}};
    std::optional<FileHandle> holder;
};

TEST(ControlWindow, ASaveWaitsForAFileAnotherProgramHoldsWhileTheWindowsGoOn) {
    AppFolder folder;
    const std::string original = R"({"line_color": "#123456"})";
    folder.write("config.json", original);
    ProgramWithHeldSettings program(folder);
    ScreenGridOverlay& app = program.app;
    use_three_monitors(app);
    ASSERT_TRUE(program.holder->valid());
    press(app.color_button);
    press(app.screen_button);  // a second save while the first waits
    EXPECT_TRUE(app.save_retry().waiting());
    // Tried again, twice, while the file stays held, and found busy each time.
    ASSERT_TRUE(pump_until(app, [&] { return program.replace_results.size() >= 4; }));
    EXPECT_EQ(std::count(program.replace_results.begin(), program.replace_results.end(),
                         SaveResult::busy),
              static_cast<std::ptrdiff_t>(program.replace_results.size()));
    press(app.toggle_button);
    EXPECT_FALSE(app.grid_visible);  // the buttons work meanwhile
    program.holder.reset();

    EXPECT_TRUE(pump_until(app, [&] { return !app.save_retry().waiting(); }));
    EXPECT_EQ(program.replace_results.back(), SaveResult::saved);
    EXPECT_EQ(saved_value(folder, "line_color"), "\"#AABBCC\"");
    EXPECT_EQ(saved_value(folder, "monitor_index"), "1");
    EXPECT_EQ(files_in(folder), 1u);  // no temporary file left
    // With nothing waiting any more, the next press saves at once.
    press(app.screen_button);
    EXPECT_EQ(saved_value(folder, "monitor_index"), "2");
}

TEST(ControlWindow, AtExitTheWindowsGoAtOnceAndAWaitingSaveHasItsTriesAfterwards) {
    AppFolder folder;
    folder.write("config.json", "{}");
    {
        ProgramWithHeldSettings program(folder);
        ScreenGridOverlay& app = program.app;
        ASSERT_TRUE(program.holder->valid());
        press(app.color_button);
        ASSERT_TRUE(app.save_retry().waiting());
        const HWND overlay = app.root.get();
        const HWND controls = app.controls.get();
        press(app.exit_button);
        EXPECT_TRUE(app.closed());
        EXPECT_FALSE(IsWindow(overlay));
        EXPECT_FALSE(IsWindow(controls));
        EXPECT_TRUE(app.save_retry().waiting());  // the windows did not wait for it
        EXPECT_EQ(program.replace_results, std::vector<SaveResult::Kind>{SaveResult::busy});

        // The other program lets go during the first pause: the try after it lands.
        std::vector<int> pauses;
        app.save_retry().finish([&](int ms) {
            pauses.push_back(ms);
            program.holder.reset();
        });
        EXPECT_EQ(pauses, std::vector<int>{kBusyRetryPausesMs[0]});
        EXPECT_EQ(saved_value(folder, "line_color"), "\"#AABBCC\"");
        EXPECT_EQ(files_in(folder), 1u);
    }

    // Where the program itself ends, after its loop, the controller's end gives the tries.
    folder.write("config.json", "{}");
    {
        ProgramWithHeldSettings program(folder);
        press(program.app.color_button);
        press(program.app.exit_button);
        ASSERT_TRUE(program.app.save_retry().waiting());
        program.holder.reset();
    }
    EXPECT_EQ(saved_value(folder, "line_color"), "\"#AABBCC\"");
    EXPECT_EQ(files_in(folder), 1u);
}

// Signing out or shutting down: the save still waiting for a held file and the control window's
// move that has not settled yet are both finished before the system is answered, since it may
// end the process right after; a session that goes on changes nothing.
TEST(ControlWindow, TheSessionsEndFinishesAWaitingSaveAndAnUnsettledMoveFirst) {
    AppFolder folder;
    folder.write("config.json", "{}");
    std::vector<SaveResult::Kind> replace_results;  // outlives `app`
    ScreenGridOverlay app(folder.paths());
    use_three_monitors(app);
    // Held by a sync client for the first two tries, as right after its own write.
    app.replace_settings_file = [&replace_results](const Replacement& replacement) {
        const SaveResult result =
            replace_results.size() < 2 ? SaveResult{SaveResult::busy} : replace_file(replacement);
        replace_results.push_back(result.kind);
        return result;
    };
    ASSERT_TRUE(testing::pump_past_start(app));
    press(app.screen_button);
    ASSERT_TRUE(app.save_retry().waiting());
    SetWindowPos(app.controls.get(), nullptr, 300, 200, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    EXPECT_EQ(SendMessageW(app.root.get(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    SendMessageW(app.root.get(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);  // cancelled
    EXPECT_FALSE(app.closed());
    EXPECT_EQ(folder.read("config.json"), "{}");

    SendMessageW(app.controls.get(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(app.closed());
    EXPECT_FALSE(app.save_retry().waiting());
    EXPECT_EQ(saved_value(folder, "monitor_index"), "1");
    EXPECT_EQ(saved_value(folder, "control_window_position"),
              json::write(control_window_position_value(Point{300, 200}), "\n"));
    EXPECT_EQ(files_in(folder), 1u);
}

TEST(ControlWindow, AFailedSaveKeepsTheOldFileAndTheNewValue) {
    AppFolder folder;
    folder.write("config.json", R"({"line_color": "#123456"})");
    ScreenGridOverlay app(folder.paths());
    DialogStandIn dialog{Rgb{0xAA, 0xBB, 0xCC}};
    dialog.install(app);
    // The folder has gone from where the program keeps its settings: nothing can be written.
    const std::filesystem::path moved = folder.path().string() + "-moved";
    std::filesystem::rename(folder.path(), moved);
    press(app.color_button);
    std::filesystem::rename(moved, folder.path());
    EXPECT_FALSE(app.closed());
    EXPECT_EQ(folder.read("config.json"), R"({"line_color": "#123456"})");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(setting_color(app.config, "line_color"), "#AABBCC");
    EXPECT_EQ(first_line(app).color, (Rgb{0xAA, 0xBB, 0xCC}));
}

// The user marked config.json read-only to keep it: a change lasts until the program ends.
TEST(ControlWindow, AReadOnlySettingsFileIsNotReplaced) {
    AppFolder folder;
    const std::string original = R"({"font_size": 30})";
    folder.write("config.json", original);
    const std::wstring file = (folder.path() / "config.json").wstring();
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        std::vector<SaveResult::Kind> replace_results;
        ScreenGridOverlay app(folder.paths());
        app.replace_settings_file = noting_replace(replace_results);
        use_three_monitors(app);
        press(app.screen_button);
        // Tried, refused at once, and not waited for.
        EXPECT_EQ(replace_results, std::vector<SaveResult::Kind>{SaveResult::failed});
        EXPECT_FALSE(app.save_retry().waiting());
        EXPECT_FALSE(app.closed());
        EXPECT_EQ(to_whole_number(*app.config.find("monitor_index")), 1);
    }
    EXPECT_EQ(folder.read("config.json"), original);
    EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(files_in(folder), 1u);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
}

}  // namespace
}  // namespace tavrix
