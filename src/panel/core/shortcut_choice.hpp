// Which of the shortcuts the settings ask for the program takes from the system: none that a
// keyboard layout of the user's turns into a character (on the Polish layout Ctrl+Alt, which
// Windows takes as AltGr, with Shift and S types "Ś": holding that shortcut, the program would
// stop the user typing it in every program), none twice, and none that another program holds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "panel/core/shortcut_settings.hpp"

namespace tavrix {

// What a keyboard layout gives for a key pressed with modifiers held, as the system translates
// it: the UTF-16 text it types (empty for none), or a dead key, which types nothing yet but an
// accent on the next letter.
struct KeyOutput {
    std::u16string text;
    bool dead_key = false;
};

// Says what layout number `layout` gives for the virtual key `key` with the ShortcutModifier
// bits `modifiers` held.
using KeyTranslator =
    std::function<KeyOutput(std::size_t layout, unsigned modifiers, unsigned key)>;

// Whether pressing `shortcut` types a character, or starts one (a dead key), on one of
// `layout_count` layouts. Only keys that type text count: not those held with Win, nor with Alt
// but not Ctrl (they reach a program as a menu's key, whatever character the layout has for
// them), nor control characters (Ctrl+A's U+0001, Enter's carriage return).
bool shortcut_types_character(const Shortcut& shortcut, std::size_t layout_count,
                              const KeyTranslator& translate);

// What becomes of each of `wanted` (nothing where the settings turn one off), in order: one that
// `types_character` is never asked for; one equal to an earlier working one is left to that
// one; the others are asked for through `take(index, shortcut)`, true when the system gave it.
// Settled again (after the keyboard layouts changed), with `before` what the last settling
// gave: one that works and may go on working keeps working without being asked for again; the
// caller lets go of each that worked before and does not now.
std::vector<ShortcutState> settle_shortcuts(
    const std::vector<std::optional<Shortcut>>& wanted,
    const std::function<bool(const Shortcut&)>& types_character,
    const std::function<bool(std::size_t index, const Shortcut&)>& take,
    const std::vector<ShortcutState>& before = {});

}  // namespace tavrix
