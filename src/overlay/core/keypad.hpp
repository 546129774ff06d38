// The keypad over the highlighted cell: the cell's ninths, numbered 1 to 9 in reading order like
// a phone's keypad, so that a place can be named finer than a cell ("D4, seven"). Its inner lines
// lie at the cell's thirds; each number stands in its ninth's top-left corner, fitted to the
// ninth's pixels at the canvas's DPI: clear of the lines around the ninth, of the highlight's
// outline and of the cell's own label, which stays whole.
#pragma once

#include "overlay/core/grid_drawing.hpp"

namespace tavrix::grid {

// The smallest height in pixels a keypad number is drawn at: below it a digit is hard to read,
// and a number that does not fit even so is left out.
inline constexpr int kSmallestNumberHeight = 8;

// Where the keypad lies: the hovered cell, its size on the canvas, the highlight drawn around it
// and the cell's own label (its number and its letter, as drawn).
struct KeypadCell {
    Cell cell;
    double cell_width = 0.0;
    double cell_height = 0.0;
    const RectangleItem* highlight = nullptr;
    const TextItem* label_number = nullptr;
    const TextItem* label_letter = nullptr;
};

// The keypad of `where`, ninth `ninth` (1 to 9) filled. Its numbers take the cell-label font
// `font` where that fits every ninth, and otherwise the largest smaller size that does; all are
// left out where not even the smallest legible size does. A number that this size would put
// into the label is drawn as large as it fits beside it, or left out where not even the
// smallest legible size does.
KeypadItem cell_keypad(const KeypadCell& where, int ninth, const GridStyle& style,
                       const FontSpec& font, const TextMeasure& measure);

}  // namespace tavrix::grid
