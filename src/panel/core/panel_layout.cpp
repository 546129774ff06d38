/*
 * Turns measured sizes into boxes by plain arithmetic, with no window or drawing calls. The button
 * texts go through layout_button_row first, and the size it gives is then passed to
 * layout_control_panel. Sizes that come in measured are already in target pixels, while the
 * constants and the logo's size are scaled here, so scaling a measured size again would enlarge it
 * twice.
 */
#include "panel/core/panel_layout.hpp"

#include <algorithm>

namespace tavrix {

Size scale_to_dpi(Size size, unsigned dpi) {
    return Size{scale_to_dpi(size.width, dpi), scale_to_dpi(size.height, dpi)};
}

PanelLayout layout_control_panel(std::optional<Size> logo, Size button_row, unsigned dpi) {
    const int border = scale_to_dpi(kPanelBorder, dpi);
    const int inset = border + scale_to_dpi(kPanelPadding, dpi);
    const std::optional<Size> logo_size =
        logo ? std::optional(scale_to_dpi(*logo, dpi)) : std::nullopt;
    // The taller of the two sets the row's height and the other is centred in it. At 96 DPI a
    // 48x40 logo beside a 300x30 button row gives inset 11, logo column 60, the buttons at (71,
    // 16) and a client area of 382x62.
    const int row_height = std::max(logo_size ? logo_size->height : 0, button_row.height);
    const int logo_column = logo_size ? logo_size->width + scale_to_dpi(kLogoGap, dpi) : 0;

    PanelLayout layout;
    layout.border = border;
    if (logo_size) {
        layout.logo = Box{inset, inset + (row_height - logo_size->height) / 2, logo_size->width,
                          logo_size->height};
    }
    layout.button_row = Box{inset + logo_column, inset + (row_height - button_row.height) / 2,
                            button_row.width, button_row.height};
    layout.client = Size{2 * inset + logo_column + button_row.width, 2 * inset + row_height};
    return layout;
}

Size padded(Size text, Size padding) {
    return Size{text.width + 2 * padding.width, text.height + 2 * padding.height};
}

ButtonRowLayout layout_button_row(const std::vector<Size>& text_sizes, unsigned dpi) {
    const Size padding = scale_to_dpi(kButtonPadding, dpi);
    const int gap = scale_to_dpi(kButtonGap, dpi);
    ButtonRowLayout row;
    int left = 0;
    for (const Size& text : text_sizes) {
        // The gap goes before each button but the first, so the row's width ends at the last
        // button's edge.
        if (!row.buttons.empty()) left += gap;
        const Size button = padded(text, padding);
        row.buttons.push_back(Box{left, 0, button.width, button.height});
        left += button.width;
        row.size.height = std::max(row.size.height, button.height);
    }
    row.size.width = left;
    return row;
}

// Greedy: a word joins the line while the whole line still fits. The lines are views into `text`,
// so its characters must outlive them.
std::vector<std::string_view> wrap_words(std::string_view text, int width,
                                         const std::function<int(std::string_view)>& measure) {
    std::vector<std::string_view> lines;
    std::size_t line_start = std::string_view::npos;
    std::size_t line_end = 0;  // after the last word on the line so far
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t word_start = text.find_first_not_of(' ', position);
        if (word_start == std::string_view::npos) break;
        // After the last word `find` gives npos, which the minimum turns into the end of the text.
        const std::size_t word_end = std::min(text.find(' ', word_start), text.size());
        // Measures from the line's start through the new word, spaces between included. A line's
        // first word is not measured, so one that is too wide still gets placed. With one unit per
        // character and width 5, "aa bb cc" breaks into "aa bb" and "cc".
        if (line_start != std::string_view::npos &&
            measure(text.substr(line_start, word_end - line_start)) > width) {
            lines.push_back(text.substr(line_start, line_end - line_start));
            line_start = std::string_view::npos;
        }
        if (line_start == std::string_view::npos) line_start = word_start;
        line_end = word_end;
        position = word_end;
    }
    // The loop stores a line only when a further word overflows it, so the last one is stored
    // here. Empty or all-space text gives no lines.
    if (line_start != std::string_view::npos) {
        lines.push_back(text.substr(line_start, line_end - line_start));
    }
    return lines;
}

AboutLayout layout_about_window(Size description, Size credit, Size close_text, unsigned dpi) {
    const int border = scale_to_dpi(kAboutBorder, dpi);
    const int inset = border + scale_to_dpi(kAboutPadding, dpi);
    const int credit_padding = scale_to_dpi(kCreditPadding, dpi);
    const Size close = padded(close_text, scale_to_dpi(kCloseButtonPadding, dpi));
    const int content_width = std::max({description.width, credit.width, close.width});

    AboutLayout layout;
    layout.border = border;
    layout.description = Box{inset, inset, description.width, description.height};
    const int credit_top = inset + description.height + credit_padding;
    layout.credit = Box{inset, credit_top, credit.width, credit.height};
    // The height runs down from here: at 96 DPI, with a 300x60 description, a 280x15 credit and a
    // 36x15 close text, the credit starts at 85, the 60x27 button at (255, 114), and the client
    // area is 330x156.
    const int close_top =
        credit_top + credit.height + credit_padding + scale_to_dpi(kCloseGap, dpi);
    layout.close_button =
        Box{inset + content_width - close.width, close_top, close.width, close.height};
    layout.client = Size{2 * inset + content_width, close_top + close.height + inset};
    return layout;
}

Point about_window_position(Point control_client_origin, unsigned dpi) {
    return Point{control_client_origin.x + scale_to_dpi(kAboutOffset.x, dpi),
                 control_client_origin.y + scale_to_dpi(kAboutOffset.y, dpi)};
}

}  // namespace tavrix
