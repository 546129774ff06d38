/*
 * Converts shortcuts between text and modifier bits with a key code, using the same two name
 * tables in both directions so that reading and writing agree. Reading splits the text at each
 * plus sign, takes every part but the last as a modifier and the last as the key, and gives up at
 * the first part that does not fit. The settings lookup sits on top and decides between the parsed
 * shortcut, the fallback and none.
 */
#include "panel/core/shortcut_settings.hpp"

#include <array>

namespace tavrix {

namespace {

struct NamedPart {
    std::string_view name;
    unsigned code;
};

// In the order in which a shortcut's text lists them.
constexpr std::array<NamedPart, 4> kModifiers{{
    {"Ctrl", kCtrlModifier},
    {"Alt", kAltModifier},
    {"Shift", kShiftModifier},
    {"Win", kWinModifier},
}};

// Keys with a name of their own, and their virtual-key codes.
constexpr std::array<NamedPart, 17> kNamedKeys{{
    {"Space", 0x20},
    {"Enter", 0x0D},
    {"Tab", 0x09},
    {"Backspace", 0x08},
    {"Escape", 0x1B},
    {"Insert", 0x2D},
    {"Delete", 0x2E},
    {"Home", 0x24},
    {"End", 0x23},
    {"PageUp", 0x21},
    {"PageDown", 0x22},
    {"Left", 0x25},
    {"Right", 0x27},
    {"Up", 0x26},
    {"Down", 0x28},
    {"Pause", 0x13},
    {"PrintScreen", 0x2C},
}};

constexpr unsigned kF1 = 0x70;  // F1 to F24 follow one another
constexpr unsigned kFunctionKeys = 24;
constexpr unsigned kDebuggerKey = kF1 + 11;  // F12: RegisterHotKey must not be given it

// Handles ASCII letters only, whatever the locale; other bytes must match exactly.
char to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_upper(a[i]) != to_upper(b[i])) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view part) {
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    return part;
}

std::optional<unsigned> modifier_of(std::string_view part) {
    for (const NamedPart& modifier : kModifiers) {
        if (same_letters(part, modifier.name)) return modifier.code;
    }
    return std::nullopt;
}

// `part` must not be empty, since its first character is read unchecked; parse_shortcut sees to
// that.
std::optional<unsigned> key_of(std::string_view part) {
    if (part.size() == 1) {
        const char c = to_upper(part[0]);
        // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so "g"
        // gives 0x47.
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<unsigned>(c);
        return std::nullopt;
    }
    // Single characters have returned above, so part[1] exists. The first digit starts at 1, which
    // keeps out "F0" and "F01", and the length limit keeps the number below 100.
    if (to_upper(part[0]) == 'F' && part[1] >= '1' && part[1] <= '9' && part.size() <= 3) {
        unsigned number = 0;
        for (char digit : part.substr(1)) {
            if (digit < '0' || digit > '9') return std::nullopt;
            number = number * 10 + static_cast<unsigned>(digit - '0');
        }
        // "F24" gives 0x70 + 24 - 1 = 0x87; "F25" and "F12" are refused below.
        const unsigned code = kF1 + number - 1;
        if (number <= kFunctionKeys && code != kDebuggerKey) return code;
        return std::nullopt;
    }
    for (const NamedPart& key : kNamedKeys) {
        if (same_letters(part, key.name)) return key.code;
    }
    return std::nullopt;
}

std::string key_name(unsigned key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string(1, static_cast<char>(key));
    }
    std::string name;
    // F12 gets its name here too, although key_of refuses to read it.
    if (key >= kF1 && key < kF1 + kFunctionKeys) {
        name = "F";
        name += std::to_string(key - kF1 + 1);
        return name;
    }
    for (const NamedPart& named : kNamedKeys) {
        if (named.code == key) return std::string(named.name);
    }
    name = "#";  // a code that no reading gives
    name += std::to_string(key);
    return name;
}

}  // namespace

std::optional<Shortcut> parse_shortcut(std::string_view text) {
    Shortcut shortcut;
    while (true) {
        const std::size_t plus = text.find('+');
        // Without a plus sign the count is npos, and substr then takes all the remaining text.
        const std::string_view part = trimmed(text.substr(0, plus));
        if (plus == std::string_view::npos) {  // the last part: the key
            const std::optional<unsigned> key = part.empty() ? std::nullopt : key_of(part);
            // A key alone, such as "G", is refused; so is "Ctrl+", whose last part is empty.
            if (!key || shortcut.modifiers == 0) return std::nullopt;
            shortcut.key = *key;
            return shortcut;
        }
        const std::optional<unsigned> modifier = modifier_of(part);
        // The bit test refuses a modifier named twice. An empty part, as in "Ctrl++G", matches no
        // modifier and is refused too.
        if (!modifier || (shortcut.modifiers & *modifier) != 0) return std::nullopt;
        // "shift + ctrl+g" collects 0x4, then 0x2, making 0x6 before the key is read;
        // shortcut_text writes it as "Ctrl+Shift+G".
        shortcut.modifiers |= *modifier;
        text.remove_prefix(plus + 1);
    }
}

std::string shortcut_text(const Shortcut& shortcut) {
    std::string text;
    // The table's order decides the order of the text, not the order in which the modifiers were
    // read.
    for (const NamedPart& modifier : kModifiers) {
        if ((shortcut.modifiers & modifier.code) != 0) {
            text += modifier.name;
            text += '+';
        }
    }
    return text + key_name(shortcut.key);
}

std::optional<Shortcut> shortcut_setting(const json::Value& config, std::string_view key,
                                         const Shortcut& fallback) {
    const json::Value* stored = config.find(key);
    if (stored == nullptr || stored->kind() != json::Value::Kind::string) return fallback;
    // This must come before parsing: parse_shortcut gives nothing for empty text as well, and
    // value_or would then bring back the fallback the user turned off. A text of spaces alone is
    // not empty and does get the fallback.
    if (stored->text().empty()) return std::nullopt;
    return parse_shortcut(stored->text()).value_or(fallback);
}

}  // namespace tavrix
