#include "panel/keyboard_layouts.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace tavrix {

namespace {

// ToUnicodeEx leaves the keyboard's state alone, a dead key it meets included: without this, a
// look at a dead key would put its accent on the next letter the user types (Windows 10 1607
// and later; the program asks for Windows 10 or 11).
constexpr UINT kKeepKeyboardState = 0x4;

}  // namespace

std::vector<HKL> installed_keyboard_layouts() {
    std::vector<HKL> layouts(
        static_cast<std::size_t>(std::max(GetKeyboardLayoutList(0, nullptr), 0)));
    const int found = GetKeyboardLayoutList(static_cast<int>(layouts.size()), layouts.data());
    layouts.resize(static_cast<std::size_t>(std::max(found, 0)));
    return layouts;
}

KeyOutput translate_key(HKL layout, unsigned modifiers, unsigned key) {
    // The keys of a modifier: either hand's counts, so both the left one and the generic one.
    std::array<BYTE, 256> state{};
    const auto hold = [&state](std::initializer_list<int> keys) {
        for (int held : keys) state[static_cast<std::size_t>(held)] = 0x80;
    };
    if ((modifiers & kCtrlModifier) != 0) hold({VK_CONTROL, VK_LCONTROL});
    if ((modifiers & kAltModifier) != 0) hold({VK_MENU, VK_LMENU});
    if ((modifiers & kShiftModifier) != 0) hold({VK_SHIFT, VK_LSHIFT});
    if ((modifiers & kWinModifier) != 0) hold({VK_LWIN});
    std::array<wchar_t, 16> text{};
    const int written =
        ToUnicodeEx(key, MapVirtualKeyExW(key, MAPVK_VK_TO_VSC, layout), state.data(), text.data(),
                    static_cast<int>(text.size()), kKeepKeyboardState, layout);
    KeyOutput output;
    output.dead_key = written < 0;
    const std::size_t length =
        std::min(static_cast<std::size_t>(written < 0 ? -written : written), text.size());
    output.text.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    return output;
}

bool typed_on_layouts(const Shortcut& shortcut, const std::vector<HKL>& layouts,
                      const LayoutKeyTranslator& translate) {
    return shortcut_types_character(
        shortcut, layouts.size(),
        [&layouts, &translate](std::size_t layout, unsigned modifiers, unsigned key) {
            return translate(layouts[layout], modifiers, key);
        });
}

}  // namespace tavrix
