/*
 * Decides the state of each wanted shortcut, leaving keyboard layouts and registration to the
 * callbacks passed in. The order of the wanted list matters: of two equal shortcuts the earlier
 * has first claim.
 */
#include "panel/core/shortcut_choice.hpp"

#include <algorithm>

namespace tavrix {

namespace {

// C0 and C1 control characters and DEL: what Ctrl with a letter, Enter, Tab or Escape give.
bool is_control_character(char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit < 0xA0); }

// Empty text counts as no text, since all_of is true for an empty range; a single printable unit
// among control characters is enough to count.
bool types_text(const KeyOutput& output) {
    return output.dead_key ||
           !std::all_of(output.text.begin(), output.text.end(), is_control_character);
}

}  // namespace

bool shortcut_types_character(const Shortcut& shortcut, std::size_t layout_count,
                              const KeyTranslator& translate) {
    const unsigned modifiers = shortcut.modifiers;
    if ((modifiers & kWinModifier) != 0) return false;
    // Ctrl+Alt together goes on to the layouts, because Windows treats it as AltGr.
    if ((modifiers & kAltModifier) != 0 && (modifiers & kCtrlModifier) == 0) return false;
    for (std::size_t layout = 0; layout < layout_count; ++layout) {
        if (types_text(translate(layout, modifiers, shortcut.key))) return true;
    }
    return false;
}

std::vector<ShortcutState> settle_shortcuts(
    const std::vector<std::optional<Shortcut>>& wanted,
    const std::function<bool(const Shortcut&)>& types_character,
    const std::function<bool(std::size_t index, const Shortcut&)>& take,
    const std::vector<ShortcutState>& before) {
    using Status = ShortcutState::Status;
    // Gets one entry per wanted shortcut, turned-off ones included, so indexes match those of
    // `wanted`.
    std::vector<ShortcutState> states;
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        if (!wanted[index]) {
            states.push_back(ShortcutState{});
            continue;
        }
        const Shortcut& shortcut = *wanted[index];
        // Only a working earlier entry blocks this one; after an equal one that was taken, the
        // system is asked again.
        const bool held_already =
            std::any_of(states.begin(), states.end(), [&shortcut](const ShortcutState& earlier) {
                return earlier.status == Status::working && earlier.shortcut == shortcut;
            });
        // Compared at the same index, so `before` must come from a list in the same order.
        const bool worked = index < before.size() && before[index].status == Status::working &&
                            before[index].shortcut == shortcut;
        Status status = Status::working;
        // Tested first, so even a shortcut that worked before is given up once a layout types with
        // it.
        if (types_character(shortcut)) {
            status = Status::types_character;
        } else if (held_already) {
            status = Status::repeated;
        } else if (!worked && !take(index, shortcut)) {
            status = Status::taken;
        }
        states.push_back(ShortcutState{status, shortcut});
    }
    return states;
}

}  // namespace tavrix
