// Places in whole pixels: a point (a pointer position, a window's corner) and a rectangle by
// its top-left corner and its size (a monitor's area on the virtual screen, a control's place in
// its window).
#pragma once

namespace tavrix {

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Box&, const Box&) = default;
};

}  // namespace tavrix
