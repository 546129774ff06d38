// Places in whole pixels: a point (a pointer position, a window's corner) and a rectangle by
// its top-left corner and its size (a monitor's area on the virtual screen, a control's place in
// its window), and what two rectangles have in common.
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

// How many pixels `a` and `b` have in common.
inline long long overlap_area(const Box& a, const Box& b) {
    const auto common = [](int start_a, int length_a, int start_b, int length_b) {
        const long long start = start_a > start_b ? start_a : start_b;
        const long long end_a = static_cast<long long>(start_a) + length_a;
        const long long end_b = static_cast<long long>(start_b) + length_b;
        const long long end = end_a < end_b ? end_a : end_b;
        return end > start ? end - start : 0;
    };
    return common(a.left, a.width, b.left, b.width) * common(a.top, a.height, b.top, b.height);
}

inline bool boxes_overlap(const Box& a, const Box& b) { return overlap_area(a, b) > 0; }

}  // namespace tavrix
