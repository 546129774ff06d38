// Where things go in the control window and the About window, in pixels, from the measured
// texts. The control window is a bordered panel with the logo (if there is one) and the row
// of buttons side by side, centred vertically; the About window a bordered frame with the
// description, the credit line and, aligned right, the Close button, one below the other.
#pragma once

#include <optional>
#include <vector>

#include "shell/core/pixel_box.hpp"

namespace tavrix {

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// How far the control window opens in from the primary monitor's corner, and comes back in
// from a monitor's corner after it was lost off every monitor.
inline constexpr int kControlWindowInset = 20;
inline constexpr int kPanelBorder = 1;
inline constexpr int kPanelPadding = 10;
inline constexpr int kLogoGap = 12;
inline constexpr Size kButtonPadding{12, 8};  // on each side of the text
inline constexpr int kButtonGap = 8;

struct PanelLayout {
    Size client;              // the control window's client area
    std::optional<Box> logo;  // none without a logo: its column then takes no width
    Box button_row;
};

PanelLayout layout_control_panel(std::optional<Size> logo, Size button_row);

// A text with the given padding on each side.
Size padded(Size text, Size padding);

struct ButtonRowLayout {
    Size size;
    std::vector<Box> buttons;  // relative to the row's top-left corner, left to right
};

// One row of buttons, each sized from its measured text, top-aligned.
ButtonRowLayout layout_button_row(const std::vector<Size>& text_sizes);

inline constexpr int kAboutBorder = 1;
inline constexpr int kAboutPadding = 14;
inline constexpr int kAboutWrapWidth = 300;  // where the texts wrap
inline constexpr int kCreditPadding = 10;    // above and below the credit line
inline constexpr int kCloseGap = 4;          // above the Close button
inline constexpr Size kCloseButtonPadding{12, 6};
// The About window's outer corner, from the control window's client corner.
inline constexpr Point kAboutOffset{20, 60};

struct AboutLayout {
    Size client;
    Box description;
    Box credit;
    Box close_button;
};

// From the measured (already wrapped) texts.
AboutLayout layout_about_window(Size description, Size credit, Size close_text);

// Where the About window's outer top-left corner goes.
Point about_window_position(Point control_client_origin);

}  // namespace tavrix
