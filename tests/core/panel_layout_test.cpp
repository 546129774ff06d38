#include "panel/panel_layout.hpp"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

TEST(PanelLayout, LogoAtTheLeftInsideBorderAndPadding) {
    const PanelLayout layout = layout_control_panel(Size{100, 100}, Size{0, 0});
    EXPECT_EQ(layout.logo, (Box{11, 11, 100, 100}));
    EXPECT_EQ(layout.button_row, (Box{123, 61, 0, 0}));
    EXPECT_EQ(layout.client, (Size{134, 122}));
}

TEST(PanelLayout, WithoutALogoItsColumnTakesNoWidth) {
    const PanelLayout layout = layout_control_panel(std::nullopt, Size{300, 36});
    EXPECT_FALSE(layout.logo);
    EXPECT_EQ(layout.button_row, (Box{11, 11, 300, 36}));
    EXPECT_EQ(layout.client, (Size{322, 58}));
}

TEST(PanelLayout, TheShorterItemIsCentredInTheRow) {
    const PanelLayout layout = layout_control_panel(Size{100, 100}, Size{400, 36});
    EXPECT_EQ(layout.logo->top, 11);
    EXPECT_EQ(layout.button_row, (Box{123, 11 + 32, 400, 36}));
    EXPECT_EQ(layout.client, (Size{534, 122}));
}

}  // namespace
}  // namespace tavrix
