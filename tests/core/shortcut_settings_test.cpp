// The shortcuts' text form: what the settings may say, what is refused, and the text the
// tooltips show.
#include "panel/core/shortcut_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/core/panel_texts.hpp"

namespace tavrix {
namespace {

// The modifiers are bits joined with |, so a shortcut keeps no trace of the order they were typed
// in.
constexpr unsigned kCtrlAltShift = kCtrlModifier | kAltModifier | kShiftModifier;

// One row of the table below: the text given to the parser, the modifiers and key it must give,
// and the one spelling written back for them.
struct Accepted {
    const char* text;
    Shortcut shortcut;
    // The modifiers come out in the order Ctrl, Alt, Shift, Win and the key in its own casing, so
    // "Win+Shift+Alt+Ctrl+s" is shown as "Ctrl+Alt+Shift+Win+S".
    const char* shown;  // as the tooltip writes it
};

// Rows that differ only in case, order or blanks pin the reading as lenient, while the shown text
// pins the writing as exact. A new named key needs a row here, as the test after this one covers
// letters, digits and function keys only.
TEST(ShortcutText, EveryAcceptedFormAndHowTheTooltipWritesIt) {
    const Accepted cases[] = {
        {"Ctrl+Alt+Shift+G", {kCtrlAltShift, 'G'}, "Ctrl+Alt+Shift+G"},
        {"shift+ALT+ctrl+g", {kCtrlAltShift, 'G'}, "Ctrl+Alt+Shift+G"},
        {"Win+Shift+Alt+Ctrl+s", {kCtrlAltShift | kWinModifier, 'S'}, "Ctrl+Alt+Shift+Win+S"},
        {" Ctrl + Alt\t+ G ", {kCtrlModifier | kAltModifier, 'G'}, "Ctrl+Alt+G"},
        {"Alt+0", {kAltModifier, '0'}, "Alt+0"},
        {"Ctrl+9", {kCtrlModifier, '9'}, "Ctrl+9"},
        {"Shift+A", {kShiftModifier, 'A'}, "Shift+A"},
        {"Win+z", {kWinModifier, 'Z'}, "Win+Z"},
        {"Ctrl+F1", {kCtrlModifier, 0x70}, "Ctrl+F1"},
        {"Ctrl+f9", {kCtrlModifier, 0x78}, "Ctrl+F9"},
        {"Ctrl+F10", {kCtrlModifier, 0x79}, "Ctrl+F10"},
        {"Ctrl+F11", {kCtrlModifier, 0x7A}, "Ctrl+F11"},
        {"Ctrl+F13", {kCtrlModifier, 0x7C}, "Ctrl+F13"},
        {"Ctrl+F24", {kCtrlModifier, 0x87}, "Ctrl+F24"},
        {"Ctrl+Space", {kCtrlModifier, 0x20}, "Ctrl+Space"},
        {"ctrl+alt+pageup", {kCtrlModifier | kAltModifier, 0x21}, "Ctrl+Alt+PageUp"},
        {"Ctrl+PAGEDOWN", {kCtrlModifier, 0x22}, "Ctrl+PageDown"},
        {"Ctrl+Home", {kCtrlModifier, 0x24}, "Ctrl+Home"},
        {"Ctrl+End", {kCtrlModifier, 0x23}, "Ctrl+End"},
        {"Ctrl+Insert", {kCtrlModifier, 0x2D}, "Ctrl+Insert"},
        {"Ctrl+Delete", {kCtrlModifier, 0x2E}, "Ctrl+Delete"},
        {"Ctrl+Enter", {kCtrlModifier, 0x0D}, "Ctrl+Enter"},
        {"Ctrl+Tab", {kCtrlModifier, 0x09}, "Ctrl+Tab"},
        {"Ctrl+Backspace", {kCtrlModifier, 0x08}, "Ctrl+Backspace"},
        {"Ctrl+Escape", {kCtrlModifier, 0x1B}, "Ctrl+Escape"},
        {"Ctrl+Left", {kCtrlModifier, 0x25}, "Ctrl+Left"},
        {"Ctrl+Up", {kCtrlModifier, 0x26}, "Ctrl+Up"},
        {"Ctrl+Right", {kCtrlModifier, 0x27}, "Ctrl+Right"},
        {"Ctrl+Down", {kCtrlModifier, 0x28}, "Ctrl+Down"},
        {"Ctrl+Pause", {kCtrlModifier, 0x13}, "Ctrl+Pause"},
        {"Ctrl+PrintScreen", {kCtrlModifier, 0x2C}, "Ctrl+PrintScreen"},
    };
    for (const Accepted& c : cases) {
        const std::optional<Shortcut> read = parse_shortcut(c.text);
        // The lines below dereference the result, so an empty one has to end the test here, and
        // the rows after it do not run.
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(*read, c.shortcut) << c.text;
        EXPECT_EQ(shortcut_text(*read), c.shown) << c.text;
        // Compares two optionals without dereferencing the new one, so a shown text that the
        // parser refuses fails here as a plain mismatch.
        EXPECT_EQ(parse_shortcut(shortcut_text(*read)), read) << c.text;  // round trip
    }
}

TEST(ShortcutText, EveryLetterDigitAndFunctionKeyButF12ReadsBackFromItsText) {
    // Holds 26 letters, 10 digits and 23 function keys, each spelled as the tooltip spells it, so
    // that the text can be compared unchanged below.
    std::vector<std::string> keys;
    for (char c = 'A'; c <= 'Z'; ++c) keys.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) keys.emplace_back(1, c);
    for (int f = 1; f <= 24; ++f) {
        // F12 is left out because the parser refuses it with any modifiers, which would end the
        // test at the assertion below.
        if (f != 12) keys.push_back(std::string("F").append(std::to_string(f)));
    }
    // The codes of the keys read so far. A key is compared before its own code is added, so it
    // never meets itself.
    std::vector<unsigned> codes;
    for (const std::string& key : keys) {
        // One modifier is needed because a key alone is refused, and a single one leaves no order
        // for the writer to change.
        const std::string text = std::string("Alt+").append(key);
        const std::optional<Shortcut> read = parse_shortcut(text);
        ASSERT_TRUE(read) << key;
        EXPECT_EQ(shortcut_text(*read), text);
        // Letters and function keys could collide if a letter kept its lower case: 'p' is 0x70,
        // the code of F1, whereas 'P' is 0x50.
        for (unsigned code : codes) EXPECT_NE(code, read->key) << key;  // no two keys alike
        codes.push_back(read->key);
    }
}

// Refused means that the parser returns an empty optional. Nearly every row breaks a single rule,
// so a failure points at the rule that was loosened.
TEST(ShortcutText, RefusedForms) {
    // The parser refuses the empty text like any other bad one. That an empty setting turns a
    // shortcut off is decided in shortcut_setting, not here.
    const char* const refused[] = {
        "",                    // nothing
        "G",                   // no modifier
        "F5",                  // no modifier
        "Ctrl+Alt",            // no key
        "Ctrl+",               // no key after the last "+"
        "+G",                  // an empty part
        "Ctrl++G",             // an empty part
        "Ctrl+ +G",            // a blank part
        "Ctrl+Ctrl+G",         // a repeated modifier
        "Ctrl+Alt+ctrl+G",     // a repeated modifier, in another case
        "Ctrl+G+H",            // two keys
        "G+Ctrl",              // the key first
        "Ctrl+Alt+G+Shift",    // a modifier after the key
        "Ctrl+F0",             // no such function key
        "Ctrl+F25",            // no such function key
        "Ctrl+F12",            // kept by Windows for debuggers
        "Ctrl+Alt+Shift+f12",  // with any modifiers
        "Ctrl+F01",            // a leading zero
        "Ctrl+F1x",            // not a function key
        "Ctrl+Foo",            // an unknown key
        "Control+G",           // an unknown modifier
        "Ctrl+Alt+Shift+GG",   // an unknown key
        "Ctrl+#",              // not a letter or digit
        "Ctrl+\xc3\xa9",       // a letter outside ASCII
        "Ctrl-Alt-G",          // another separator
        "Ctrl Alt G",          // no separator
        "Ctrl+Page Up",        // a named key written apart
        "Ctrl+Alt+Shift+G\n",  // a line break is not a space
    };
    for (const char* text : refused) {
        // The quotes make the empty text and the trailing line break visible in a failure message.
        EXPECT_FALSE(parse_shortcut(text)) << '"' << text << '"';
    }
}

// There are three outcomes: a readable text gives its shortcut, exactly "" gives none, and
// everything else gives the fallback. A null, a false or a single blank therefore does not turn
// the shortcut off.
TEST(ShortcutSetting, AbsentOrUnreadableGivesTheDefaultAndEmptyTurnsItOff) {
    const Shortcut fallback = kToggleGridShortcut;
    struct Case {
        const char* file;  // the settings file's text
        // An empty optional here means that the shortcut is turned off, not that reading failed.
        std::optional<Shortcut> expected;
    };
    const Case cases[] = {
        {R"({})", fallback},
        {R"({"toggle_grid_hotkey": "Ctrl+Alt+F7"})", Shortcut{kCtrlModifier | kAltModifier, 0x76}},
        {R"({"toggle_grid_hotkey": ""})", std::nullopt},
        {R"({"toggle_grid_hotkey": " "})", fallback},
        {R"({"toggle_grid_hotkey": "Ctrl+Nothing"})", fallback},
        {R"({"toggle_grid_hotkey": "G"})", fallback},
        {R"({"toggle_grid_hotkey": "Ctrl+F12"})", fallback},
        {R"({"toggle_grid_hotkey": "Ctrl+Ctrl+G"})", fallback},
        {R"({"toggle_grid_hotkey": null})", fallback},
        {R"({"toggle_grid_hotkey": false})", fallback},
        {R"({"toggle_grid_hotkey": 71})", fallback},
        {R"({"toggle_grid_hotkey": ["Ctrl+G"]})", fallback},
        {R"({"toggle_grid_hotkey": {"key": "Ctrl+G"}})", fallback},
        {R"({"change_screen_hotkey": ""})", fallback},  // the other setting
    };
    for (const Case& c : cases) {
        const std::optional<json::Value> config = json::parse(c.file);
        // Each row must be valid JSON, even those with a value of the wrong type, since what is
        // tested is the reading of the setting and not of the file.
        ASSERT_TRUE(config) << c.file;
        // Only the value under the given key counts: the row that empties change_screen_hotkey
        // still gives the grid's fallback.
        EXPECT_EQ(shortcut_setting(*config, kToggleGridShortcutKey, fallback), c.expected)
            << c.file;
    }
}

// The tooltip tests below spell these texts out, so changing a default means changing their
// expected strings too.
TEST(ShortcutSetting, TheDefaultsReadAsTheirText) {
    EXPECT_EQ(shortcut_text(kToggleGridShortcut), "Ctrl+Alt+Shift+G");
    EXPECT_EQ(shortcut_text(kChangeScreenShortcut), "Ctrl+Alt+Shift+S");
    EXPECT_EQ(shortcut_text(kToggleKeypadShortcut), "Ctrl+Alt+Shift+D");
}

TEST(ButtonTooltip, SaysWhatTheButtonDoesAndWhatBecameOfItsShortcut) {
    using Status = ShortcutState::Status;
    // Whatever became of the keys is told inside the parentheses after the button's text; a
    // shortcut that is off leaves the parentheses out altogether.
    const struct {
        ShortcutState shortcut;
        const char* tip;
    } cases[] = {
        {{Status::working, kToggleGridShortcut}, "Hide the grid (Ctrl+Alt+Shift+G)"},
        {{Status::taken, kToggleGridShortcut},
         "Hide the grid (Ctrl+Alt+Shift+G is used by another program)"},
        {{Status::repeated, kToggleGridShortcut},
         "Hide the grid (Ctrl+Alt+Shift+G is already another button's shortcut)"},
        {{Status::types_character, kChangeScreenShortcut},
         "Hide the grid (Ctrl+Alt+Shift+S types a character on this keyboard)"},
        {{Status::off, kToggleGridShortcut}, "Hide the grid"},
    };
    for (const auto& c : cases) EXPECT_EQ(button_tooltip(kHideGridTip, c.shortcut), c.tip);
    EXPECT_EQ(button_tooltip(kExitTip), "End Tavrix");
    // The argument is whether the grid is visible now, and the text names what a press will do,
    // hence true gives "Hide".
    EXPECT_EQ(toggle_button_tip(true), "Hide the grid");
    EXPECT_EQ(toggle_button_tip(false), "Show the grid");
}

// The keypad's shortcut has no button: the grid button's tooltip gives it a line of its own,
// saying what a press does now and what became of the keys.
TEST(ButtonTooltip, TheGridButtonsTellsOfTheKeypadsShortcutToo) {
    using Status = ShortcutState::Status;
    // The grid's own shortcut stays working in every row, so the first line varies only with
    // grid_visible and other differences come from the keypad.
    const ShortcutState grid{Status::working, kToggleGridShortcut};
    const struct {
        bool grid_visible;
        bool keypad_on;
        ShortcutState keypad;
        const char* tip;
    } cases[] = {
        {true,
         false,
         {Status::working, kToggleKeypadShortcut},
         "Hide the grid (Ctrl+Alt+Shift+G)\r\n"
         "Show the keypad (Ctrl+Alt+Shift+D)"},
        {false,
         true,
         {Status::working, kToggleKeypadShortcut},
         "Show the grid (Ctrl+Alt+Shift+G)\r\n"
         "Hide the keypad (Ctrl+Alt+Shift+D)"},
        {true,
         false,
         {Status::taken, kToggleKeypadShortcut},
         "Hide the grid (Ctrl+Alt+Shift+G)\r\n"
         "Show the keypad (Ctrl+Alt+Shift+D is used by another program)"},
        {true,
         true,
         {Status::types_character, kToggleKeypadShortcut},
         "Hide the grid (Ctrl+Alt+Shift+G)\r\n"
         "Hide the keypad (Ctrl+Alt+Shift+D types a character on this "
         "keyboard)"},
        {true,
         false,
         {Status::repeated, kToggleGridShortcut},
         "Hide the grid (Ctrl+Alt+Shift+G)\r\n"
         "Show the keypad (Ctrl+Alt+Shift+G is already another button's "
         "shortcut)"},
        {true, false, {Status::off, kToggleKeypadShortcut}, "Hide the grid (Ctrl+Alt+Shift+G)"},
    };
    for (const auto& c : cases) {
        // With the keypad's shortcut off, its line goes together with the line break before it,
        // whatever the grid's line says.
        EXPECT_EQ(grid_button_tooltip(c.grid_visible, grid, c.keypad_on, c.keypad), c.tip);
    }
    // States built with {} read like shortcuts that are off: no parentheses and no keypad line.
    EXPECT_EQ(grid_button_tooltip(true, {}, false, {}), "Hide the grid");
}

}  // namespace
}  // namespace tavrix
