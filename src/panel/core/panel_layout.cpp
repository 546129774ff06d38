#include "panel/core/panel_layout.hpp"

#include <algorithm>

namespace tavrix {

PanelLayout layout_control_panel(std::optional<Size> logo, Size button_row) {
    const int inset = kPanelBorder + kPanelPadding;
    const int row_height = std::max(logo ? logo->height : 0, button_row.height);
    const int logo_column = logo ? logo->width + kLogoGap : 0;

    PanelLayout layout;
    if (logo) {
        layout.logo =
            Box{inset, inset + (row_height - logo->height) / 2, logo->width, logo->height};
    }
    layout.button_row = Box{inset + logo_column, inset + (row_height - button_row.height) / 2,
                            button_row.width, button_row.height};
    layout.client = Size{2 * inset + logo_column + button_row.width, 2 * inset + row_height};
    return layout;
}

Size padded(Size text, Size padding) {
    return Size{text.width + 2 * padding.width, text.height + 2 * padding.height};
}

ButtonRowLayout layout_button_row(const std::vector<Size>& text_sizes) {
    ButtonRowLayout row;
    int left = 0;
    for (const Size& text : text_sizes) {
        if (!row.buttons.empty()) left += kButtonGap;
        const Size button = padded(text, kButtonPadding);
        row.buttons.push_back(Box{left, 0, button.width, button.height});
        left += button.width;
        row.size.height = std::max(row.size.height, button.height);
    }
    row.size.width = left;
    return row;
}

AboutLayout layout_about_window(Size description, Size credit, Size close_text) {
    const int inset = kAboutBorder + kAboutPadding;
    const Size close = padded(close_text, kCloseButtonPadding);
    const int content_width = std::max({description.width, credit.width, close.width});

    AboutLayout layout;
    layout.description = Box{inset, inset, description.width, description.height};
    const int credit_top = inset + description.height + kCreditPadding;
    layout.credit = Box{inset, credit_top, credit.width, credit.height};
    const int close_top = credit_top + credit.height + kCreditPadding + kCloseGap;
    layout.close_button =
        Box{inset + content_width - close.width, close_top, close.width, close.height};
    layout.client = Size{2 * inset + content_width, close_top + close.height + inset};
    return layout;
}

Point about_window_position(Point control_client_origin) {
    return Point{control_client_origin.x + kAboutOffset.x, control_client_origin.y + kAboutOffset.y};
}

}  // namespace tavrix
