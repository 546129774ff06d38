// What the keyboard layouts the user has installed type: a shortcut that one of them turns into
// a character is left to the keyboard.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "panel/core/shortcut_choice.hpp"

namespace tavrix {

// The input layouts the user has installed, as the system lists them.
std::vector<HKL> installed_keyboard_layouts();

// What `layout` types for the virtual key `key` with the ShortcutModifier bits `modifiers` held
// (and nothing else: the real keyboard's state is not read, nor is its dead-key state changed).
KeyOutput translate_key(HKL layout, unsigned modifiers, unsigned key);

// What a layout types for keys held together, as `translate_key` says.
using LayoutKeyTranslator = std::function<KeyOutput(HKL layout, unsigned modifiers, unsigned key)>;

// Whether `shortcut` types a character on one of `layouts`.
bool typed_on_layouts(const Shortcut& shortcut, const std::vector<HKL>& layouts,
                      const LayoutKeyTranslator& translate = translate_key);

}  // namespace tavrix
