// The notification icon and its menu, with the notification area and the capture exclusion
// replaced by stand-ins that note what the program asks of them, and the system's menu by one
// that reads the menu it is given and chooses an item.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "panel/core/command_ids.hpp"
#include "shell/core/settings.hpp"
#include "shell/dpi_awareness.hpp"
#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::handle_waiting_messages;
using testing::press;
using testing::window_title;

// A notification area and a capture exclusion that note every call; either may be missing.
struct DesktopStandIn {
    // The structure is copied because the caller's pointer need not outlive the call, while the
    // tests read the tip, window and id long afterwards.
    struct NotifyCall {
        DWORD message;
        NOTIFYICONDATAW data;
    };
    std::vector<NotifyCall> notify_calls;
    std::vector<std::pair<HWND, DWORD>> affinities;
    // The two flags are read at different times. This one is looked at on each notification call,
    // the one below just once, inside calls(), so a test has to clear that one before start().
    bool has_notification_area = true;
    bool excludes_from_captures = true;

    // The functions made here hold a pointer to this object, so it must stay where it is and
    // outlive the program that is given them.
    DesktopCalls calls() {
        DesktopCalls calls;
        calls.notify_icon = [this](DWORD message, NOTIFYICONDATAW* data) {
            notify_calls.push_back({message, *data});
            // The call is noted before the answer is given, so a refused NIM_ADD still appears in
            // the list.
            return has_notification_area ? TRUE : FALSE;
        };
        // With the flag off the function is left as DesktopCalls makes it, which is how a system
        // unable to exclude windows is played.
        if (excludes_from_captures) {
            calls.set_display_affinity = [this](HWND window, DWORD affinity) {
                affinities.emplace_back(window, affinity);
                return TRUE;
            };
        }
        return calls;
    }
    std::vector<DWORD> notify_messages() const {
        std::vector<DWORD> messages;
        for (const NotifyCall& call : notify_calls) messages.push_back(call.message);
        return messages;
    }
};

// What the icon tells its window, as the notification area posts it (version 4).
void post_icon_event(const ScreenGridOverlay& app, UINT event, POINT anchor = {},
                     UINT id = kNotifyIconId) {
    // The words of wParam hold the anchor, x low and y high: (700, 500) becomes 0x01F402BC. Those
    // of lParam hold the event, low, and the icon's id, high. The message is posted, so nothing
    // happens until the caller has the waiting messages handled.
    PostMessageW(app.controls.get(), kNotifyIconMessage,
                 MAKEWPARAM(static_cast<WORD>(anchor.x), static_cast<WORD>(anchor.y)),
                 MAKELPARAM(event, id));
}

// One item of the menu as the program built it.
struct ShownItem {
    int command;
    std::wstring text;
    bool checked;
    bool greyed;
};

std::vector<ShownItem> items_of(HMENU menu) {
    std::vector<ShownItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back({static_cast<int>(GetMenuItemID(menu, i)), text, (state & MF_CHECKED) != 0,
                         (state & MF_GRAYED) != 0});
    }
    return items;
}

// Opens the menu as a right click on the icon does; the stand-in menu chooses the item reading
// `choice` (none when empty) and keeps what the menu showed.
struct MenuStandIn {
    // Replaced at each opening, as are the anchor and the foreground window, while `opened` keeps
    // counting over all of them.
    std::vector<ShownItem> shown;
    POINT anchor{};
    HWND foreground = nullptr;
    int opened = 0;

    void attach(ScreenGridOverlay& app, std::wstring choice) {
        app.choose_from_menu = [this, choice](HWND, HMENU menu, POINT at) {
            ++opened;
            shown = items_of(menu);
            anchor = at;
            // Taken at the moment the menu would appear, since the foreground window may be
            // another once the choice has run.
            foreground = GetForegroundWindow();
            for (const ShownItem& item : shown) {
                // A greyed item cannot be chosen from a real menu either. Its text then falls
                // through to 0, the same answer the system's menu gives when it is dismissed.
                if (item.text == choice && !item.greyed) return item.command;
            }
            return 0;
        };
    }
};

// Attaches afresh each time, so one MenuStandIn can serve several openings with different choices.
// The event is posted first and handled after, so on return the choice has run unless the program
// put it off or dropped it.
void choose_from_menu(ScreenGridOverlay& app, MenuStandIn& menu, const std::wstring& choice) {
    menu.attach(app, choice);
    post_icon_event(app, WM_CONTEXTMENU, POINT{700, 500});
    handle_waiting_messages(app);
}

// Two monitors of different size, side by side, give the screen button somewhere to go: index 0 is
// "Screen: 1", index 1 is "Screen: 2".
const std::vector<MonitorRecord> kTwoMonitors{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

// The program in a folder of its own with the stand-ins, started once they are set up, on two
// monitors.
struct IconProgram {
    AppFolder folder;
    DesktopStandIn desktop;
    std::optional<ScreenGridOverlay> app;

    // Kept apart from construction so that a test can first write config.json or clear a flag.
    // Constructing the program already adds the icon and sets the capture affinity, so anything
    // changed later would miss those calls.
    ScreenGridOverlay& start() {
        app.emplace(folder.paths(), desktop.calls());
        // Set after construction, so the start itself still saw the real display. From here on the
        // screen button depends on these two records and not on the machine running the tests.
        app->monitors = kTwoMonitors;
        return *app;
    }
};

TEST(NotifyIcon, AddedForTheControlWindowInVersion4AndRemovedAtExit) {
    IconProgram program;
    ScreenGridOverlay& app = program.start();
    // The version can be set only for an icon that is already there, hence the order. This is an
    // ASSERT because the checks below index both calls.
    ASSERT_EQ(program.desktop.notify_messages(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION}));
    EXPECT_TRUE(app.notify_icon().added());
    const NOTIFYICONDATAW& added = program.desktop.notify_calls[0].data;
    EXPECT_EQ(added.cbSize, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(added.hWnd, app.controls.get());
    EXPECT_EQ(added.uID, kNotifyIconId);
    // Identified by window and id: a GUID would tie the icon to the executable's path.
    EXPECT_EQ(added.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP));
    EXPECT_EQ(added.uCallbackMessage, kNotifyIconMessage);
    EXPECT_STREQ(added.szTip, L"Tavrix: grid shown on screen 1");
    // The program's own icon, at the notification area's size for the DPI.
    ICONINFO image{};
    // GetIconInfo hands out new bitmaps that belong to the caller. Both are deleted here, the
    // colour one after its size has been read.
    ASSERT_TRUE(GetIconInfo(added.hIcon, &image));
    BITMAP colour{};
    GetObjectW(image.hbmColor, sizeof(colour), &colour);
    DeleteObject(image.hbmColor);
    DeleteObject(image.hbmMask);
    const int size = system_metric_for_dpi(SM_CXSMICON, primary_monitor_dpi());
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    const NOTIFYICONDATAW& version = program.desktop.notify_calls[1].data;
    EXPECT_EQ(version.hWnd, app.controls.get());
    EXPECT_EQ(version.uID, kNotifyIconId);
    EXPECT_EQ(version.uVersion, static_cast<UINT>(NOTIFYICON_VERSION_4));

    // Kept before Exit is pressed, because the removal has to name the window the icon was added
    // for, and that window is gone afterwards.
    const HWND controls = app.controls.get();
    press(app.exit_button);
    ASSERT_TRUE(app.closed());
    EXPECT_EQ(program.desktop.notify_calls.back().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(program.desktop.notify_calls.back().data.hWnd, controls);
    EXPECT_EQ(program.desktop.notify_calls.back().data.uID, kNotifyIconId);
    EXPECT_FALSE(app.notify_icon().added());
}

TEST(NotifyIcon, TheTipFollowsTheGrid) {
    IconProgram program;
    ScreenGridOverlay& app = program.start();
    // Reads the tip of the latest call and checks that it changed the existing icon. If a press
    // made no call, the previous tip would still be the latest and the comparison would fail.
    const auto last_tip = [&program] {
        EXPECT_EQ(program.desktop.notify_calls.back().message, static_cast<DWORD>(NIM_MODIFY));
        return std::wstring(program.desktop.notify_calls.back().data.szTip);
    };
    press(app.screen_button);
    EXPECT_EQ(last_tip(), L"Tavrix: grid shown on screen 2");
    // The hidden tip names no screen, yet showing the grid again has to bring back screen 2, not
    // the first one.
    press(app.toggle_button);
    EXPECT_EQ(last_tip(), L"Tavrix: grid hidden");
    press(app.toggle_button);
    EXPECT_EQ(last_tip(), L"Tavrix: grid shown on screen 2");
}

// Explorer started again, or a DPI change: the taskbar is new and the icon is added to it again.
TEST(NotifyIcon, AddedAgainWhenTheTaskbarIsMadeAnew) {
    IconProgram program;
    ScreenGridOverlay& app = program.start();
    // Hidden first, so that the tip of the icon added again shows whether it carries the present
    // state or that of the start.
    press(app.toggle_button);
    program.desktop.notify_calls.clear();
    // The old icon is expected to be deleted before the new one is added, since adding fails while
    // an icon with the same window and id exists, as it may after a DPI change.
    PostMessageW(app.controls.get(), app.notify_icon().taskbar_created_message(), 0, 0);
    handle_waiting_messages(app);
    ASSERT_EQ(program.desktop.notify_messages(),
              (std::vector<DWORD>{NIM_DELETE, NIM_ADD, NIM_SETVERSION}));
    EXPECT_EQ(program.desktop.notify_calls[1].data.hWnd, app.controls.get());
    EXPECT_STREQ(program.desktop.notify_calls[1].data.szTip, L"Tavrix: grid hidden");
    EXPECT_TRUE(app.notify_icon().added());
}

TEST(NotifyIcon, WithoutANotificationAreaTheProgramRunsAsBefore) {
    IconProgram program;
    program.desktop.has_notification_area = false;
    ScreenGridOverlay& app = program.start();
    EXPECT_FALSE(app.notify_icon().added());
    EXPECT_TRUE(IsWindowVisible(app.controls.get()));
    press(app.toggle_button);
    EXPECT_FALSE(app.grid_visible);
    EXPECT_EQ(window_title(app.toggle_button), L"Show Grid");
    press(app.exit_button);
    EXPECT_TRUE(app.closed());
    // Only the one try to add it: nothing changed, nothing removed of an icon that is not there.
    EXPECT_EQ(program.desktop.notify_messages(), (std::vector<DWORD>{NIM_ADD}));
}

TEST(NotifyIcon, ALeftClickHidesTheControlWindowOrBringsItBack) {
    IconProgram program;
    ScreenGridOverlay& app = program.start();
    const HWND controls = app.controls.get();
    const std::string first_start_file = program.folder.read("config.json");

    post_icon_event(app, NIN_SELECT);
    handle_waiting_messages(app);
    EXPECT_FALSE(IsWindowVisible(controls));
    EXPECT_FALSE(app.control_window_shown());
    EXPECT_TRUE(IsWindowVisible(app.root.get()));  // the grid stays

    post_icon_event(app, NIN_SELECT);
    handle_waiting_messages(app);
    EXPECT_TRUE(IsWindowVisible(controls));
    EXPECT_EQ(GetForegroundWindow(), controls);

    // A minimized window still counts as visible for IsWindowVisible, so a plain test of
    // visibility would hide it here. The click has to restore it, which IsIconic confirms.
    ShowWindow(controls, SW_MINIMIZE);
    post_icon_event(app, NIN_SELECT);
    handle_waiting_messages(app);
    EXPECT_TRUE(IsWindowVisible(controls));
    EXPECT_FALSE(IsIconic(controls));

    // Another icon's event, and the clicks' own messages, do nothing.
    post_icon_event(app, NIN_SELECT, POINT{}, kNotifyIconId + 1);
    // In version 4 a left click brings WM_LBUTTONUP as well as NIN_SELECT. Acting on both would
    // hide the window and bring it straight back.
    post_icon_event(app, WM_LBUTTONUP);
    post_icon_event(app, WM_MOUSEMOVE);
    handle_waiting_messages(app);
    EXPECT_TRUE(app.control_window_shown());
    EXPECT_EQ(program.folder.read("config.json"), first_start_file);  // hiding it is not saved
}

TEST(NotifyIconMenu, OpensInTheForegroundAtTheAnchorWithTheStatesOfNow) {
    IconProgram program;
    ScreenGridOverlay& app = program.start();
    MenuStandIn menu;
    // The empty choice matches none of the texts, so nothing runs and the menu can be looked at
    // alone.
    choose_from_menu(app, menu, L"");
    ASSERT_EQ(menu.opened, 1);
    EXPECT_EQ(menu.anchor.x, 700);
    EXPECT_EQ(menu.anchor.y, 500);
    // The system closes a popup menu on a click elsewhere only if its owner is in the foreground,
    // so the control window has to be there before the menu opens.
    EXPECT_EQ(menu.foreground, app.controls.get());
    const std::vector<std::wstring> texts{L"Hide Grid",
                                          L"Change Grid Colour...",
                                          L"Screen: 1",
                                          L"Keypad",
                                          L"Contrast edge",
                                          L"Leave the Tavrix window out of the share",
                                          L"Show the Tavrix window",
                                          L"About Tavrix",
                                          L"Exit"};
    ASSERT_EQ(menu.shown.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(menu.shown[i].text, texts[i]);
        const bool on_at_start =
            texts[i] == L"Contrast edge" || texts[i] == L"Show the Tavrix window";
        EXPECT_EQ(menu.shown[i].checked, on_at_start) << i;
        EXPECT_FALSE(menu.shown[i].greyed) << i;
    }

    // Turns each state the menu shows to its opposite. The control window is hidden last, so the
    // second menu is also opened from a hidden window.
    press(app.toggle_button);
    press(app.screen_button);
    app.toggle_keypad();
    app.toggle_contrast_edge();
    app.toggle_hide_from_share();
    app.toggle_control_window();
    choose_from_menu(app, menu, L"");
    ASSERT_EQ(menu.shown.size(), texts.size());
    EXPECT_EQ(menu.shown[0].text, L"Show Grid");
    EXPECT_EQ(menu.shown[2].text, L"Screen: 2");
    EXPECT_TRUE(menu.shown[3].checked);
    EXPECT_FALSE(menu.shown[4].checked);
    EXPECT_TRUE(menu.shown[5].checked);
    EXPECT_FALSE(menu.shown[6].checked);
}

// Each item does what its button or shortcut does, with the same saves.
TEST(NotifyIconMenu, EachItemRunsItsCommand) {
    const struct {
        const wchar_t* item;
        std::string_view saved_key;  // empty: nothing saved
        // A plain function pointer, so the lambdas below capture nothing and get the program as
        // their argument.
        bool (*done)(const ScreenGridOverlay&);
    } cases[] = {
        {L"Hide Grid", "",
         [](const ScreenGridOverlay& app) {
             return !app.grid_visible && !IsWindowVisible(app.root.get()) &&
                    window_title(app.toggle_button) == L"Show Grid";
         }},
        {L"Change Grid Colour...", "line_color",
         [](const ScreenGridOverlay& app) {
             return app.config.find("line_color")->text() == "#123456";
         }},
        {L"Screen: 1", "monitor_index",
         [](const ScreenGridOverlay& app) {
             // The item's text names the present screen, and choosing it moves on to the next:
             // index 0 becomes 1 and the button then reads "Screen: 2".
             return app.current_monitor_index == 1 &&
                    window_title(app.screen_button) == L"Screen: 2";
         }},
        {L"Keypad", kKeypadKey,
         [](const ScreenGridOverlay& app) {
             return optional_setting_truth(app.config, kKeypadKey);
         }},
        {L"Contrast edge", kContrastEdgeKey,
         [](const ScreenGridOverlay& app) { return !contrast_edge_on(app.config); }},
        {L"Leave the Tavrix window out of the share", kHideFromShareKey,
         [](const ScreenGridOverlay& app) {
             return optional_setting_truth(app.config, kHideFromShareKey);
         }},
        {L"Show the Tavrix window", "",
         [](const ScreenGridOverlay& app) { return !IsWindowVisible(app.controls.get()); }},
        {L"About Tavrix", "",
         [](const ScreenGridOverlay& app) { return app.about_window() != nullptr; }},
        {L"Exit", "", [](const ScreenGridOverlay& app) { return app.closed(); }},
    };
    for (const auto& c : cases) {
        // Narrows the text one character at a time, which is enough for the ASCII texts of this
        // table.
        SCOPED_TRACE(::testing::Message() << std::string(c.item, c.item + wcslen(c.item)));
        // A new program and folder for each item, because Exit ends the program and the saved file
        // has to be compared with that of an untouched start.
        IconProgram program;
        ScreenGridOverlay& app = program.start();
        // Answers in place of the system's dialog, which would wait for a user. The three bytes
        // 0x12, 0x34 and 0x56 are the "#123456" expected above.
        app.choose_color = [](HWND, Rgb) { return std::optional<Rgb>(Rgb{0x12, 0x34, 0x56}); };
        const std::string first_start_file = program.folder.read("config.json");
        MenuStandIn menu;
        choose_from_menu(app, menu, c.item);
        EXPECT_TRUE(c.done(app));
        const std::string file = program.folder.read("config.json");
        if (c.saved_key.empty()) {
            EXPECT_EQ(file, first_start_file);
        } else {
            const std::optional<json::Value> saved = json::parse(file);
            ASSERT_TRUE(saved && saved->find(c.saved_key));
            // Both values are compared as written text, so the file has to hold what the running
            // program holds, whatever type the setting has.
            EXPECT_EQ(json::write(*saved->find(c.saved_key), "\n"),
                      json::write(*app.config.find(c.saved_key), "\n"));
        }
    }
}

// The notification area tells the icon's events from a thread of its own, without waiting
// (SendNotifyMessage): Exit chosen then ends the program all the same.
TEST(NotifyIconMenu, ExitEndsTheProgramWhenTheMenuWasOpenedFromAnotherThread) {
    IconProgram program;
    ScreenGridOverlay& app = program.start();
    MenuStandIn menu;
    menu.attach(app, L"Exit");
    const HWND controls = app.controls.get();
    // The thread gets the bare window handle and touches nothing else of the program. The call
    // returns without waiting for the window's thread, so the join below can finish before
    // messages are handled; a call that waited would block both threads.
    std::thread notification_area([controls] {
        SendNotifyMessageW(controls, kNotifyIconMessage, MAKEWPARAM(700, 500),
                           MAKELPARAM(WM_CONTEXTMENU, kNotifyIconId));
    });
    notification_area.join();
    EXPECT_TRUE(testing::pump_until(app, [&app] { return app.closed(); }));
    EXPECT_EQ(menu.opened, 1);
    EXPECT_FALSE(IsWindow(controls));
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));  // the loop ends
}

TEST(NotifyIconMenu, NothingRunsWhileTheAboutWindowIsOpen) {
    IconProgram program;
    ScreenGridOverlay& app = program.start();
    press(app.about_button);
    ASSERT_NE(app.about_window(), nullptr);
    MenuStandIn menu;
    // Only the outcome is checked, not how often the menu opened, so the test holds whether the
    // menu stays shut or its choice is dropped.
    for (const wchar_t* item : {L"Hide Grid", L"Show the Tavrix window", L"Exit"}) {
        choose_from_menu(app, menu, item);
    }
    post_icon_event(app, NIN_SELECT);
    handle_waiting_messages(app);
    EXPECT_FALSE(app.closed());
    EXPECT_TRUE(app.grid_visible);
    EXPECT_TRUE(IsWindowVisible(app.controls.get()));
}

TEST(NotifyIconMenu, WhileTheColourDialogIsOpenTheChoiceWaitsForIt) {
    IconProgram program;
    ScreenGridOverlay& app = program.start();
    MenuStandIn menu;
    // Empty until the dialog has run, so a dialog that never opened cannot pass for index 0 below.
    std::optional<std::size_t> index_while_open;
    app.choose_color = [&](HWND owner, Rgb) {
        EnableWindow(owner, FALSE);                 // as the system's modal dialog does
        choose_from_menu(app, menu, L"Screen: 1");  // as the dialog's own message loop would
        index_while_open = app.current_monitor_index;
        EnableWindow(owner, TRUE);
        // An empty answer is a cancelled dialog, so the colour plays no part in what follows.
        return std::optional<Rgb>();
    };
    press(app.color_button);
    EXPECT_EQ(menu.opened, 1);
    // The choice was made inside the dialog but the index was still 0 there. It is 1 once the
    // dialog has returned, so the choice was kept and run afterwards, not lost.
    EXPECT_EQ(index_while_open, 0u);
    EXPECT_EQ(app.current_monitor_index, 1u);
}

TEST(HideFromShare, TheTavrixAndAboutWindowsAreLeftOutAndTheGridNever) {
    IconProgram program;
    program.folder.write("config.json", "{\"hide_from_share\": true}");
    ScreenGridOverlay& app = program.start();
    using Affinities = std::vector<std::pair<HWND, DWORD>>;
    // The whole list is compared, so a call for the grid's window at the start would fail here as
    // well.
    EXPECT_EQ(program.desktop.affinities,
              (Affinities{{app.controls.get(), WDA_EXCLUDEFROMCAPTURE}}));
    press(app.about_button);
    ASSERT_NE(app.about_window(), nullptr);
    EXPECT_EQ(program.desktop.affinities.back(),
              (std::pair<HWND, DWORD>{app.about_window(), WDA_EXCLUDEFROMCAPTURE}));
    // Closed before the menu is used, since choices do not run while the About window is open.
    SendMessageW(app.about_window(), WM_CLOSE, 0, 0);

    program.desktop.affinities.clear();
    MenuStandIn menu;
    choose_from_menu(app, menu, L"Leave the Tavrix window out of the share");
    EXPECT_EQ(program.desktop.affinities, (Affinities{{app.controls.get(), WDA_NONE}}));
    EXPECT_NE(program.folder.read("config.json").find("\"hide_from_share\": false"),
              std::string::npos);
    // Kept by the saves of other settings.
    press(app.screen_button);
    EXPECT_NE(program.folder.read("config.json").find("\"hide_from_share\": false"),
              std::string::npos);
    // Hides the grid and shows it again, the moments at which its window might be given an
    // affinity too.
    press(app.toggle_button);
    press(app.toggle_button);
    for (const auto& [window, affinity] : program.desktop.affinities)
        EXPECT_NE(window, app.root.get());
}

TEST(HideFromShare, OffAtStartTheWindowIsShownInCaptures) {
    IconProgram program;
    ScreenGridOverlay& app = program.start();
    // The affinity is set at the start even with the setting off, explicitly to WDA_NONE.
    EXPECT_EQ(program.desktop.affinities,
              (std::vector<std::pair<HWND, DWORD>>{{app.controls.get(), WDA_NONE}}));
}

// A system before Windows 10 version 2004 would take the request as WDA_MONITOR and show a
// black box: nothing is asked for, and the item is greyed.
TEST(HideFromShare, WhereTheSystemCannotNothingIsLeftOutAndTheItemIsGreyed) {
    IconProgram program;
    program.folder.write("config.json", "{\"hide_from_share\": true}");
    program.desktop.excludes_from_captures = false;
    ScreenGridOverlay& app = program.start();
    const std::string file = program.folder.read("config.json");
    MenuStandIn menu;
    choose_from_menu(app, menu, L"Leave the Tavrix window out of the share");
    ASSERT_EQ(menu.shown.size(), 9u);
    EXPECT_TRUE(menu.shown[5].greyed);
    // The file asks for the exclusion, but the item stays unticked: the tick tells what is in
    // effect, not what is saved.
    EXPECT_FALSE(menu.shown[5].checked);
    app.toggle_hide_from_share();  // as a forged choice of the greyed item would
    press(app.about_button);
    EXPECT_TRUE(program.desktop.affinities.empty());
    EXPECT_EQ(program.folder.read("config.json"), file);
}

}  // namespace
}  // namespace tavrix
