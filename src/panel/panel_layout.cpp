/*
 * Works out the control window's boxes by arithmetic alone, so it needs no window to exist.
 */
#include "panel/panel_layout.hpp"

#include <algorithm>

namespace tavrix {

PanelLayout layout_control_panel(std::optional<Size> logo, Size button_row) {
    const int inset = kPanelBorder + kPanelPadding;
    // A 40-high logo beside 30-high buttons gives a row of 40: the logo's top is 11, the buttons'
    // 11 + 5 = 16.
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

}  // namespace tavrix
