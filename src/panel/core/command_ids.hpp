// The program's commands by number: a button's control id is its command's, a shortcut's id is
// the command it presses, and each item of the notification icon's menu names its command so.
#pragma once

namespace tavrix {

enum CommandId : int {
    // The control window's buttons, left to right.
    kToggleButtonId = 101,
    kColorButtonId,
    kScreenButtonId,
    kAboutButtonId,
    kExitButtonId,
    // Commands without a button: a shortcut's, or a menu item's of the notification icon.
    kToggleKeypadCommandId,
    kToggleContrastEdgeCommandId,
    kToggleHideFromShareCommandId,
    kToggleControlWindowCommandId,
};

}  // namespace tavrix
