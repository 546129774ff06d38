// Where things go in the control window: a panel with a 1-pixel border and 10 pixels of
// padding, holding the logo (if there is one) at the left, 12 pixels of gap after it, and the
// button row. Both sit in one row, centred vertically; the window takes the panel's size.
#pragma once

#include <optional>

namespace tavrix {

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Box&, const Box&) = default;
};

inline constexpr int kPanelBorder = 1;
inline constexpr int kPanelPadding = 10;
inline constexpr int kLogoGap = 12;

struct PanelLayout {
    Size client;              // the control window's client area
    std::optional<Box> logo;  // none without a logo: its column then takes no width
    Box button_row;
};

PanelLayout layout_control_panel(std::optional<Size> logo, Size button_row);

}  // namespace tavrix
