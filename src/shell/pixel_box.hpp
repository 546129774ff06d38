// A rectangle in whole pixels, by its top-left corner and its size: a monitor's area on the
// virtual screen, a control's place in its window.
#pragma once

namespace tavrix {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Box&, const Box&) = default;
};

}  // namespace tavrix
