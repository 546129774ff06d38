// Where things go in the control window and the About window, in pixels, from the measured
// texts. The control window is a bordered panel with the logo (if there is one) and the row
// of buttons side by side, centred vertically; the About window a bordered frame with the
// description, the credit line and, aligned right, the Close button, one below the other.
// Both are laid out at 96 DPI with the lengths below and scaled as a whole at any other DPI:
// every length is the 96-DPI one times dpi / 96.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/core/dpi_scale.hpp"
#include "shell/core/pixel_box.hpp"

namespace tavrix {

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// The lengths below are what they say at kBaseDpi; `scale_to_dpi` gives them at another DPI.
Size scale_to_dpi(Size size, unsigned dpi);

inline constexpr int kPanelBorder = 1;
inline constexpr int kPanelPadding = 10;
inline constexpr int kLogoGap = 12;
inline constexpr Size kButtonPadding{12, 8};  // on each side of the text
inline constexpr int kButtonGap = 8;
// How far inside a button's edge its keyboard focus cue is drawn.
inline constexpr int kFocusCueInset = 3;

struct PanelLayout {
    Size client;              // the control window's client area
    int border = 0;           // the width of the border round it
    std::optional<Box> logo;  // none without a logo: its column then takes no width
    Box button_row;
};

// `logo` is the logo picture's own size, which it has at 96 DPI; `button_row` is laid out at
// `dpi` already.
PanelLayout layout_control_panel(std::optional<Size> logo, Size button_row, unsigned dpi);

// A text with the given padding on each side.
Size padded(Size text, Size padding);

struct ButtonRowLayout {
    Size size;
    std::vector<Box> buttons;  // relative to the row's top-left corner, left to right
};

// One row of buttons, each sized from its text measured at `dpi`, top-aligned.
ButtonRowLayout layout_button_row(const std::vector<Size>& text_sizes, unsigned dpi);

inline constexpr int kAboutBorder = 1;
inline constexpr int kAboutPadding = 14;
// Where the About window's texts wrap, at 96 DPI; at any other DPI they keep those lines.
inline constexpr int kAboutWrapWidth = 300;
inline constexpr int kCreditPadding = 10;  // above and below the credit line
inline constexpr int kCloseGap = 4;        // above the Close button
inline constexpr Size kCloseButtonPadding{12, 6};
// The About window's outer corner, from the control window's client corner.
inline constexpr Point kAboutOffset{20, 60};

// The lines of `text` broken at its spaces, each holding as many words as fit in `width` by
// `measure` (a word wider than that alone on its line), as a left-aligned label breaks them.
std::vector<std::string_view> wrap_words(std::string_view text, int width,
                                         const std::function<int(std::string_view)>& measure);

struct AboutLayout {
    Size client;
    int border = 0;  // the width of the border round the client area
    Box description;
    Box credit;
    Box close_button;
};

// From the texts measured at `dpi` (already broken into their lines).
AboutLayout layout_about_window(Size description, Size credit, Size close_text, unsigned dpi);

// Where the About window's outer top-left corner goes, beside a control window at `dpi`.
Point about_window_position(Point control_client_origin, unsigned dpi);

}  // namespace tavrix
