// A shortcut that works from any program: registered with the system for one window, which
// gets WM_HOTKEY with its id while another program has the keyboard focus; released when its
// owner goes (and by the system when the window or the process ends first).
#pragma once

#include <windows.h>

#include <utility>

#include "panel/core/shortcut_settings.hpp"

namespace tavrix {

static_assert(kAltModifier == MOD_ALT && kCtrlModifier == MOD_CONTROL &&
              kShiftModifier == MOD_SHIFT && kWinModifier == MOD_WIN);

class GlobalShortcut {
public:
    GlobalShortcut() = default;
    // Held keys do not repeat it.
    GlobalShortcut(HWND window, int id, const Shortcut& shortcut)
        : window_(window),
          id_(id),
          registered_(RegisterHotKey(window, id, shortcut.modifiers | MOD_NOREPEAT, shortcut.key) !=
                      FALSE) {}
    GlobalShortcut(const GlobalShortcut&) = delete;
    GlobalShortcut& operator=(const GlobalShortcut&) = delete;
    GlobalShortcut(GlobalShortcut&& other) noexcept
        : window_(other.window_),
          id_(other.id_),
          registered_(std::exchange(other.registered_, false)) {}
    GlobalShortcut& operator=(GlobalShortcut&& other) noexcept {
        reset();
        window_ = other.window_;
        id_ = other.id_;
        registered_ = std::exchange(other.registered_, false);
        return *this;
    }
    ~GlobalShortcut() { reset(); }

    // False when the system refused it: another program holds the same keys.
    bool registered() const { return registered_; }

    void reset() {
        if (std::exchange(registered_, false)) UnregisterHotKey(window_, id_);
    }

private:
    HWND window_ = nullptr;
    int id_ = 0;
    bool registered_ = false;
};

}  // namespace tavrix
