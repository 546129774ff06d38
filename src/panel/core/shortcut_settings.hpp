// The system-wide shortcuts of the program's commands, as the settings file and the tooltips
// write them: modifiers joined by "+", then one key, such as "Ctrl+Alt+Shift+G".
//
// Reading: the modifiers Ctrl, Alt, Shift and Win in any order and letter case, each at most
// once, at least one of them, then the key: a letter, a digit, F1 to F24 but F12 (which Windows
// keeps for debuggers, whatever the modifiers), or one of the named
// keys (Space, Enter, Tab, Backspace, Escape, Insert, Delete, Home, End, PageUp, PageDown, Left,
// Right, Up, Down, Pause, PrintScreen), in any letter case; spaces around the parts are
// allowed. Writing: the modifiers in the order Ctrl, Alt, Shift, Win, the key's name as above.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/core/json.hpp"

namespace tavrix {

// The modifier bits, with the values RegisterHotKey takes (MOD_ALT, MOD_CONTROL, MOD_SHIFT,
// MOD_WIN).
enum ShortcutModifier : unsigned {
    kAltModifier = 0x1,
    kCtrlModifier = 0x2,
    kShiftModifier = 0x4,
    kWinModifier = 0x8,
};

struct Shortcut {
    unsigned modifiers = 0;  // ShortcutModifier bits, at least one
    unsigned key = 0;        // the key's Windows virtual-key code

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// What became of a command's shortcut when the program set it up.
struct ShortcutState {
    enum class Status {
        off,              // turned off in the settings
        working,          // it works from any program
        taken,            // another program holds it
        repeated,         // the settings name it for another command too, which has it
        types_character,  // a keyboard layout of the user's types a character with these keys
    };
    Status status = Status::off;
    Shortcut shortcut;
};

// Nothing when `text` is not a shortcut in the form above.
std::optional<Shortcut> parse_shortcut(std::string_view text);

// The shortcut as the tooltips show it; `parse_shortcut` reads it back to the same shortcut.
std::string shortcut_text(const Shortcut& shortcut);

// The settings that name the shortcuts, and the shortcuts used without them. None of the keys
// is among the defaults a new settings file holds.
inline constexpr std::string_view kToggleGridShortcutKey = "toggle_grid_hotkey";
inline constexpr std::string_view kChangeScreenShortcutKey = "change_screen_hotkey";
inline constexpr std::string_view kToggleKeypadShortcutKey = "toggle_subcells_hotkey";
inline constexpr Shortcut kToggleGridShortcut{kCtrlModifier | kAltModifier | kShiftModifier, 'G'};
inline constexpr Shortcut kChangeScreenShortcut{kCtrlModifier | kAltModifier | kShiftModifier, 'S'};
// Turns the keypad on or off; it has no button.
inline constexpr Shortcut kToggleKeypadShortcut{kCtrlModifier | kAltModifier | kShiftModifier, 'D'};

// The shortcut that the setting `key` of `config` names; nothing when it is "" (turned off).
// `fallback` when the key is absent, or its value is not text or not a shortcut (the value
// stays in the settings as it is).
std::optional<Shortcut> shortcut_setting(const json::Value& config, std::string_view key,
                                         const Shortcut& fallback);

}  // namespace tavrix
