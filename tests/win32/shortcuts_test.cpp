// The shortcuts that work from any program, and the buttons' tooltips: what is registered with
// the system, what a shortcut held elsewhere leaves, what WM_HOTKEY does, and what each tooltip
// says.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <future>
#include <thread>

#include "panel/keyboard_layouts.hpp"
#include "shell/core/settings.hpp"
#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;
using testing::free_to_register;
using testing::handle_waiting_messages;
using testing::press;
using testing::pump_until;
using testing::window_title;

constexpr UINT kCtrlAltShift = MOD_CONTROL | MOD_ALT | MOD_SHIFT;

// The grid button's line for the keypad's shortcut, with its default keys free.
#define KEYPAD_LINE L"\r\nShow the keypad (Ctrl+Alt+Shift+D)"

// Another program's shortcut, held by a thread of the test's own until this goes.
class HeldElsewhere {
public:
    HeldElsewhere(UINT modifiers, UINT key) {
        std::promise<bool> registered;
        std::future<bool> result = registered.get_future();
        holder_ = std::thread([this, modifiers, key, &registered] {
            thread_id_ = GetCurrentThreadId();
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
            registered.set_value(RegisterHotKey(nullptr, 1, modifiers, key) != FALSE);
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            }
            UnregisterHotKey(nullptr, 1);
        });
        held_ = result.get();
    }
    ~HeldElsewhere() {
        PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
        holder_.join();
    }
    bool held() const { return held_; }

private:
    std::thread holder_;
    DWORD thread_id_ = 0;
    bool held_ = false;
};

std::wstring tooltip_of(const ScreenGridOverlay& app, HWND button) {
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = app.controls.get();
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = text;
    SendMessageW(app.button_tooltips(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// What the system sends when the keys of the button's shortcut are pressed.
void post_shortcut(const ScreenGridOverlay& app, HWND button) {
    PostMessageW(app.controls.get(), WM_HOTKEY, static_cast<WPARAM>(GetDlgCtrlID(button)), 0);
}

const std::vector<MonitorRecord> kThreeMonitors{
    {0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {-1280, 0, 1280, 1200}};

TEST(Shortcuts, AllAreHeldWhileTheProgramRunsAndReleasedWhenItEnds) {
    AppFolder folder;
    {
        ScreenGridOverlay app(folder.paths());
        EXPECT_FALSE(free_to_register(kCtrlAltShift, 'G'));
        EXPECT_FALSE(free_to_register(kCtrlAltShift, 'S'));
        EXPECT_FALSE(free_to_register(kCtrlAltShift, 'D'));  // the keypad's
        EXPECT_TRUE(free_to_register(kCtrlAltShift, 'H'));
        EXPECT_EQ(tooltip_of(app, app.toggle_button),
                  L"Hide the grid (Ctrl+Alt+Shift+G)" KEYPAD_LINE);
        EXPECT_EQ(tooltip_of(app, app.color_button), L"Choose the colour of the grid");
        EXPECT_EQ(tooltip_of(app, app.screen_button),
                  L"Move the grid to the next screen (Ctrl+Alt+Shift+S)");
        EXPECT_EQ(tooltip_of(app, app.about_button), L"What Tavrix is for, and who made it");
        EXPECT_EQ(tooltip_of(app, app.exit_button), L"End Tavrix");
        PostMessageW(app.controls.get(), WM_CLOSE, 0, 0);
        app.run();
        EXPECT_TRUE(free_to_register(kCtrlAltShift, 'G'));  // released as the program ended
        EXPECT_TRUE(free_to_register(kCtrlAltShift, 'S'));
        EXPECT_TRUE(free_to_register(kCtrlAltShift, 'D'));
    }
    // Nothing in the settings file says so: a new file holds only the twelve keys.
    EXPECT_EQ(folder.read("config.json"), json::write(default_settings(), "\r\n"));
}

TEST(Tooltips, AreTheCommonControlsOfVersion6FromTheSystem) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    wchar_t class_name[64] = {};
    GetClassNameW(app.button_tooltips(), class_name, 64);
    EXPECT_STREQ(class_name, TOOLTIPS_CLASSW);
    EXPECT_EQ(GetWindow(app.button_tooltips(), GW_OWNER), app.controls.get());
    // Always shown, also while another program is active.
    EXPECT_TRUE(GetWindowLongPtrW(app.button_tooltips(), GWL_STYLE) & TTS_ALWAYSTIP);

    // Version 6, from the system's side-by-side store, as the manifest asks. (Wine's
    // DllGetVersion says 5.81 for either version, so the place tells.)
    const HMODULE library = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(library, nullptr);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(library, path, MAX_PATH);
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    std::wstring place(path);
    CharLowerW(place.data());
    CharLowerW(windows);
    EXPECT_EQ(place.rfind(std::wstring(windows) + L"\\winsxs\\", 0), 0u) << path;
    EXPECT_NE(place.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::wstring::npos)
        << path;
}

TEST(Shortcuts, AShortcutHeldByAnotherProgramIsLeftOutAndTheRestWorks) {
    AppFolder folder;
    const HeldElsewhere other(kCtrlAltShift, 'G');
    ASSERT_TRUE(other.held());
    ScreenGridOverlay app(folder.paths());
    app.monitors = kThreeMonitors;
    EXPECT_EQ(tooltip_of(app, app.toggle_button),
              L"Hide the grid (Ctrl+Alt+Shift+G is used by another program)" KEYPAD_LINE);
    EXPECT_EQ(tooltip_of(app, app.screen_button),
              L"Move the grid to the next screen (Ctrl+Alt+Shift+S)");
    EXPECT_FALSE(free_to_register(kCtrlAltShift, 'S'));
    post_shortcut(app, app.screen_button);
    EXPECT_TRUE(pump_until(app, [&app] { return app.current_monitor_index == 1; }));
    press(app.toggle_button);
    EXPECT_FALSE(app.grid_visible);
    EXPECT_EQ(tooltip_of(app, app.toggle_button),
              L"Show the grid (Ctrl+Alt+Shift+G is used by another program)" KEYPAD_LINE);
}

TEST(Shortcuts, TheSettingsChooseOtherKeysOrTurnThemOff) {
    const struct {
        const char* file;
        const wchar_t* toggle_tip;
        const wchar_t* screen_tip;
        std::vector<std::pair<UINT, UINT>> held;  // by the program
        std::vector<std::pair<UINT, UINT>> left;  // free for others
    } cases[] = {
        {R"({"toggle_grid_hotkey": "ctrl+alt+f7", "change_screen_hotkey": ""})",
         L"Hide the grid (Ctrl+Alt+F7)" KEYPAD_LINE,
         L"Move the grid to the next screen",
         {{MOD_CONTROL | MOD_ALT, VK_F7}},
         {{kCtrlAltShift, 'G'}, {kCtrlAltShift, 'S'}}},
        {R"({"toggle_grid_hotkey": "", "change_screen_hotkey": "Win+Shift+PageDown"})",
         L"Hide the grid" KEYPAD_LINE,
         L"Move the grid to the next screen (Shift+Win+PageDown)",
         {{MOD_WIN | MOD_SHIFT, VK_NEXT}},
         {{kCtrlAltShift, 'G'}, {kCtrlAltShift, 'S'}}},
        // Unreadable values: the defaults serve.
        {R"({"toggle_grid_hotkey": "Ctrl+Ctrl+G", "change_screen_hotkey": 83})",
         L"Hide the grid (Ctrl+Alt+Shift+G)" KEYPAD_LINE,
         L"Move the grid to the next screen (Ctrl+Alt+Shift+S)",
         {{kCtrlAltShift, 'G'}, {kCtrlAltShift, 'S'}},
         {{MOD_CONTROL, 'G'}}},
        // Shift+A types "A": not taken, the keys left to the keyboard. F12 is not a shortcut's
        // key: the default serves.
        {R"({"toggle_grid_hotkey": "Shift+A", "change_screen_hotkey": "Ctrl+F12"})",
         L"Hide the grid (Shift+A types a character on this keyboard)" KEYPAD_LINE,
         L"Move the grid to the next screen (Ctrl+Alt+Shift+S)",
         {{kCtrlAltShift, 'S'}},
         {{MOD_SHIFT, 'A'}, {kCtrlAltShift, 'G'}}},
        // The same keys for both: the toggle has them.
        {R"({"toggle_grid_hotkey": "Alt+F8", "change_screen_hotkey": "alt+F8"})",
         L"Hide the grid (Alt+F8)" KEYPAD_LINE,
         L"Move the grid to the next screen (Alt+F8 is already another button's shortcut)",
         {{MOD_ALT, VK_F8}},
         {{kCtrlAltShift, 'G'}, {kCtrlAltShift, 'S'}}},
    };
    for (const auto& c : cases) {
        AppFolder folder;
        folder.write("config.json", c.file);
        ScreenGridOverlay app(folder.paths());
        EXPECT_EQ(tooltip_of(app, app.toggle_button), c.toggle_tip) << c.file;
        EXPECT_EQ(tooltip_of(app, app.screen_button), c.screen_tip) << c.file;
        for (const auto& [modifiers, key] : c.held) {
            EXPECT_FALSE(free_to_register(modifiers, key)) << c.file << " key " << key;
        }
        for (const auto& [modifiers, key] : c.left) {
            EXPECT_TRUE(free_to_register(modifiers, key)) << c.file << " key " << key;
        }
        // A save keeps both settings as they stand in the file.
        press(app.screen_button);
        const std::optional<json::Value> saved = json::parse(folder.read("config.json"));
        ASSERT_TRUE(saved);
        const std::optional<json::Value> original = json::parse(c.file);
        for (std::string_view key : {"toggle_grid_hotkey", "change_screen_hotkey"}) {
            EXPECT_EQ(json::write(*saved->find(key), "\n"),
                      json::write(*original->find(key), "\n"));
        }
    }
}

// The keypad's shortcut, which has no button, follows its setting as the others do theirs, and
// the grid button's tooltip tells what became of it.
TEST(Shortcuts, TheKeypadsShortcutFollowsItsSetting) {
    const struct {
        const char* file;
        std::vector<std::pair<UINT, UINT>> held;  // by the program
        std::vector<std::pair<UINT, UINT>> left;  // free for others
        const wchar_t* keypad_line;               // of the grid button's tooltip
    } cases[] = {
        {R"({"toggle_subcells_hotkey": ""})", {}, {{kCtrlAltShift, 'D'}}, L""},
        {R"({"toggle_subcells_hotkey": "Ctrl+Alt+F9"})",
         {{MOD_CONTROL | MOD_ALT, VK_F9}},
         {{kCtrlAltShift, 'D'}},
         L"\r\nShow the keypad (Ctrl+Alt+F9)"},
        {R"({"toggle_subcells_hotkey": ["Ctrl+Alt+F9"]})",
         {{kCtrlAltShift, 'D'}},
         {{MOD_CONTROL | MOD_ALT, VK_F9}},
         KEYPAD_LINE},
        // The grid's toggle comes first and keeps its keys; the keypad goes without.
        {R"({"toggle_subcells_hotkey": "Ctrl+Alt+Shift+G"})",
         {{kCtrlAltShift, 'G'}},
         {{kCtrlAltShift, 'D'}},
         L"\r\nShow the keypad (Ctrl+Alt+Shift+G is already another "
         L"button's shortcut)"},
        {R"({"toggle_subcells_hotkey": "Shift+D"})",
         {},
         {{MOD_SHIFT, 'D'}, {kCtrlAltShift, 'D'}},
         L"\r\nShow the keypad (Shift+D types a character on this "
         L"keyboard)"},
        // Turned on in the file: a press hides the keypad.
        {R"({"subcells": true})",
         {{kCtrlAltShift, 'D'}},
         {},
         L"\r\nHide the keypad (Ctrl+Alt+Shift+D)"},
    };
    for (const auto& c : cases) {
        AppFolder folder;
        folder.write("config.json", c.file);
        ScreenGridOverlay app(folder.paths());
        EXPECT_EQ(tooltip_of(app, app.toggle_button),
                  std::wstring(L"Hide the grid (Ctrl+Alt+Shift+G)") + c.keypad_line)
            << c.file;
        for (const auto& [modifiers, key] : c.held) {
            EXPECT_FALSE(free_to_register(modifiers, key)) << c.file << " key " << key;
        }
        for (const auto& [modifiers, key] : c.left) {
            EXPECT_TRUE(free_to_register(modifiers, key)) << c.file << " key " << key;
        }
        press(app.screen_button);  // a save keeps the setting as it stands in the file
        const std::optional<json::Value> saved = json::parse(folder.read("config.json"));
        ASSERT_TRUE(saved);
        const json::Value* kept = saved->find(kToggleKeypadShortcutKey);
        const std::optional<json::Value> original = json::parse(c.file);
        const json::Value* written = original->find(kToggleKeypadShortcutKey);
        ASSERT_EQ(kept == nullptr, written == nullptr) << c.file;
        if (kept != nullptr) {
            EXPECT_EQ(json::write(*kept, "\n"), json::write(*written, "\n")) << c.file;
        }
    }
}

// A keyboard layout added while the program runs, on which AltGr+Shift+S types "\u015A" (a
// stand-in: Wine lists one layout and types nothing for Ctrl and Alt together): the program lets
// go of Ctrl+Alt+Shift+S and its tooltip says why; once the layout is removed, it takes them
// again. The other shortcuts stay held. Seen at once when the input language changes, and by
// the slow check otherwise.
TEST(Shortcuts, ALayoutAddedOrRemovedWhileTheProgramRunsSettlesThemAgain) {
    const auto polish = reinterpret_cast<HKL>(static_cast<UINT_PTR>(0x04150415));
    for (const bool language_changed : {true, false}) {
        SCOPED_TRACE(language_changed ? "told of the input language" : "the slow check");
        AppFolder folder;
        ScreenGridOverlay app(folder.paths());
        ASSERT_TRUE(testing::pump_past_start(app));
        const std::vector<HKL> installed = installed_keyboard_layouts();
        std::vector<HKL> layouts = installed;
        app.list_keyboard_layouts = [&layouts] { return layouts; };
        app.translate_layout_key = [polish](HKL layout, unsigned modifiers, unsigned key) {
            if (layout != polish) return translate_key(layout, modifiers, key);
            const bool altgr_shift_s =
                modifiers == (kCtrlModifier | kAltModifier | kShiftModifier) && key == 'S';
            return altgr_shift_s ? KeyOutput{u"\u015A", false} : KeyOutput{};
        };
        const auto screen_tip = [&app] { return tooltip_of(app, app.screen_button); };
        const auto settles_to = [&](const std::wstring& tip) {
            if (!language_changed) return pump_until(app, [&] { return screen_tip() == tip; });
            SendMessageW(app.controls.get(), WM_INPUTLANGCHANGE, 0,
                         reinterpret_cast<LPARAM>(layouts.back()));
            return screen_tip() == tip;
        };

        layouts.push_back(polish);
        EXPECT_TRUE(
            settles_to(L"Move the grid to the next screen (Ctrl+Alt+Shift+S types a "
                       L"character on this keyboard)"))
            << screen_tip();
        EXPECT_TRUE(free_to_register(kCtrlAltShift, 'S'));
        EXPECT_FALSE(free_to_register(kCtrlAltShift, 'G'));
        EXPECT_FALSE(free_to_register(kCtrlAltShift, 'D'));
        EXPECT_EQ(tooltip_of(app, app.toggle_button),
                  L"Hide the grid (Ctrl+Alt+Shift+G)" KEYPAD_LINE);

        layouts = installed;
        EXPECT_TRUE(settles_to(L"Move the grid to the next screen (Ctrl+Alt+Shift+S)"))
            << screen_tip();
        EXPECT_FALSE(free_to_register(kCtrlAltShift, 'S'));
        EXPECT_FALSE(free_to_register(kCtrlAltShift, 'G'));
    }
}

// Keys pressed as the keyboard would: SendInput's keys reach the system's shortcuts.
void press_keys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Ctrl+Alt+Shift+D turns the keypad on and saves that; again, turns it off.
TEST(Shortcuts, TheKeypadsShortcutTogglesItAndSavesIt) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    ASSERT_TRUE(testing::pump_past_start(app));
    press_keys({VK_CONTROL, VK_MENU, VK_SHIFT, 'D'});
    ASSERT_TRUE(pump_until(app, [&app] { return optional_setting_truth(app.config, kKeypadKey); }));
    EXPECT_NE(folder.read("config.json").find("\"subcells\": true"), std::string::npos);
    EXPECT_EQ(tooltip_of(app, app.toggle_button),
              L"Hide the grid (Ctrl+Alt+Shift+G)\r\n"
              L"Hide the keypad (Ctrl+Alt+Shift+D)");
    press_keys({VK_CONTROL, VK_MENU, VK_SHIFT, 'D'});
    ASSERT_TRUE(
        pump_until(app, [&app] { return !optional_setting_truth(app.config, kKeypadKey); }));
    EXPECT_NE(folder.read("config.json").find("\"subcells\": false"), std::string::npos);
    EXPECT_EQ(tooltip_of(app, app.toggle_button), L"Hide the grid (Ctrl+Alt+Shift+G)" KEYPAD_LINE);
}

TEST(Shortcuts, AShortcutPressesItsButton) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    app.monitors = kThreeMonitors;
    const std::string first_start_file = folder.read("config.json");

    post_shortcut(app, app.toggle_button);
    EXPECT_TRUE(pump_until(app, [&app] { return !app.grid_visible; }));
    EXPECT_FALSE(IsWindowVisible(app.root.get()));
    EXPECT_EQ(window_title(app.toggle_button), L"Show Grid");
    EXPECT_EQ(tooltip_of(app, app.toggle_button), L"Show the grid (Ctrl+Alt+Shift+G)" KEYPAD_LINE);
    EXPECT_EQ(folder.read("config.json"), first_start_file);  // nothing saved
    post_shortcut(app, app.toggle_button);
    EXPECT_TRUE(pump_until(app, [&app] { return app.grid_visible; }));
    EXPECT_TRUE(IsWindowVisible(app.root.get()));
    EXPECT_EQ(tooltip_of(app, app.toggle_button), L"Hide the grid (Ctrl+Alt+Shift+G)" KEYPAD_LINE);

    post_shortcut(app, app.screen_button);
    EXPECT_TRUE(pump_until(app, [&app] { return app.current_monitor_index == 1; }));
    EXPECT_EQ(window_title(app.screen_button), L"Screen: 2");
    EXPECT_NE(folder.read("config.json").find("\"monitor_index\": 1"), std::string::npos);

    // Other ids are not shortcuts of the program: nothing happens, the program goes on.
    for (HWND button : {app.color_button, app.about_button, app.exit_button}) {
        post_shortcut(app, button);
    }
    handle_waiting_messages(app);
    EXPECT_FALSE(app.closed());
    EXPECT_EQ(app.about_window(), nullptr);
}

TEST(Shortcuts, EachPressRunsWhenNoneWaits) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    app.monitors = kThreeMonitors;
    press(app.toggle_button);  // hidden: moving the overlay lets no other event run meanwhile
    post_shortcut(app, app.screen_button);
    post_shortcut(app, app.screen_button);
    handle_waiting_messages(app);
    EXPECT_EQ(app.current_monitor_index, 2u);
    EXPECT_EQ(window_title(app.screen_button), L"Screen: 3");
    EXPECT_NE(folder.read("config.json").find("\"monitor_index\": 2"), std::string::npos);
    post_shortcut(app, app.toggle_button);
    post_shortcut(app, app.toggle_button);
    handle_waiting_messages(app);
    EXPECT_FALSE(app.grid_visible);
    EXPECT_FALSE(IsWindowVisible(app.root.get()));
    EXPECT_EQ(window_title(app.toggle_button), L"Show Grid");
}

TEST(Shortcuts, IgnoredWhileTheAboutWindowIsOpen) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    app.monitors = kThreeMonitors;
    press(app.about_button);
    ASSERT_NE(app.about_window(), nullptr);
    post_shortcut(app, app.toggle_button);
    post_shortcut(app, app.screen_button);
    handle_waiting_messages(app);
    PostMessageW(app.about_window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(pump_until(app, [&app] { return app.about_window() == nullptr; }));
    handle_waiting_messages(app);
    EXPECT_TRUE(app.grid_visible);  // neither ran then, nor once the window had gone
    EXPECT_EQ(app.current_monitor_index, 0u);
    post_shortcut(app, app.toggle_button);
    EXPECT_TRUE(pump_until(app, [&app] { return !app.grid_visible; }));
}

// A window or control whose content waits to be painted.
bool waits_for_paint(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != FALSE; }

TEST(Shortcuts, WhileTheColourDialogIsOpenOnePressOfEachWaitsForIt) {
    AppFolder folder;
    ScreenGridOverlay app(folder.paths());
    app.monitors = kThreeMonitors;
    bool changed_while_open = false;
    app.choose_color = [&](HWND owner, Rgb) {
        EnableWindow(owner, FALSE);  // as the system's modal dialog does
        for (int i = 0; i < 100; ++i) {
            post_shortcut(app, app.toggle_button);
            post_shortcut(app, app.screen_button);
        }
        handle_waiting_messages(app);  // as the dialog's own message loop would
        changed_while_open = !app.grid_visible || app.current_monitor_index != 0;
        EnableWindow(owner, TRUE);
        return std::optional<Rgb>();
    };
    press(app.color_button);
    EXPECT_FALSE(changed_while_open);
    // Once each, after the dialog, as a press then would.
    EXPECT_FALSE(app.grid_visible);
    EXPECT_EQ(window_title(app.toggle_button), L"Show Grid");
    EXPECT_EQ(app.current_monitor_index, 1u);
    EXPECT_EQ(window_title(app.screen_button), L"Screen: 2");
    // Painted as the commands ran, before the event loop has had a turn.
    EXPECT_FALSE(waits_for_paint(app.controls.get()));
    for (HWND button : testing::child_windows(app.controls.get())) {
        EXPECT_FALSE(waits_for_paint(button)) << window_title(button);
    }
    handle_waiting_messages(app);
    EXPECT_EQ(app.current_monitor_index, 1u);
}

TEST(KeyboardLayouts, WhatTheInstalledLayoutTypesUnderWine) {
    // Wine lists one layout, the X server's (US English here). Like Windows it types the letter
    // for Alt with a letter, which reaches a program as a menu's key; unlike Windows it never
    // types a character with Ctrl and Alt together, so AltGr characters cannot be seen here.
    const std::vector<HKL> layouts = installed_keyboard_layouts();
    ASSERT_FALSE(layouts.empty());
    EXPECT_EQ(translate_key(layouts[0], kShiftModifier, 'A').text, u"A");
    EXPECT_EQ(translate_key(layouts[0], kAltModifier, 'A').text, u"a");
    EXPECT_EQ(translate_key(layouts[0], kCtrlModifier, 'A').text, u"\u0001");
    EXPECT_EQ(translate_key(layouts[0], kCtrlModifier, VK_F7).text, u"");
    const struct {
        const char* shortcut;
        bool types_character;
    } cases[] = {
        {"Shift+A", true},
        {"Shift+1", true},
        {"Ctrl+Space", true},
        {"Ctrl+A", false},
        {"Alt+A", false},
        {"Alt+Shift+A", false},
        {"Shift+Win+A", false},
        {"Ctrl+Alt+Shift+S", false},
        {"Ctrl+Alt+Shift+G", false},
        {"Ctrl+F7", false},
        {"Shift+Enter", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typed_on_layouts(*parse_shortcut(c.shortcut), layouts), c.types_character)
            << c.shortcut;
    }
}

}  // namespace
}  // namespace tavrix
