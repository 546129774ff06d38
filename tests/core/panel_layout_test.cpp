#include "panel/core/panel_layout.hpp"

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

namespace tavrix {
namespace {

TEST(ButtonRow, EachButtonIsItsTextPaddedAndEightPixelsFromTheNext) {
    const ButtonRowLayout row =
        layout_button_row({Size{60, 15}, Size{120, 15}, Size{55, 17}, Size{38, 15}, Size{25, 15}});
    EXPECT_EQ(row.buttons, (std::vector<Box>{Box{0, 0, 84, 31}, Box{92, 0, 144, 31},
                                             Box{244, 0, 79, 33}, Box{331, 0, 62, 31},
                                             Box{401, 0, 49, 31}}));
    EXPECT_EQ(row.size, (Size{450, 33}));  // no gap after the last one
}

TEST(ButtonRow, ALongerTextWidensItsButtonAndShiftsTheOthers) {
    const ButtonRowLayout hide = layout_button_row({Size{60, 15}, Size{70, 15}});
    const ButtonRowLayout show = layout_button_row({Size{66, 15}, Size{70, 15}});
    EXPECT_EQ(show.buttons[1].left - hide.buttons[1].left, 6);
    EXPECT_EQ(show.size.width - hide.size.width, 6);
}

TEST(ButtonRow, BesideTheLogoAndWithoutIt) {
    const ButtonRowLayout row = layout_button_row({Size{60, 15}, Size{25, 15}});
    EXPECT_EQ(row.size, (Size{84 + 8 + 49, 31}));
    EXPECT_EQ(layout_control_panel(Size{100, 100}, row.size).client, (Size{22 + 112 + 141, 122}));
    EXPECT_EQ(layout_control_panel(std::nullopt, row.size).client, (Size{22 + 141, 22 + 31}));
}

TEST(AboutLayout, TextsAtTheFramesPaddingAndCloseAlignedRight) {
    const AboutLayout layout = layout_about_window(Size{295, 60}, Size{250, 30}, Size{36, 15});
    EXPECT_EQ(layout.description, (Box{15, 15, 295, 60}));
    EXPECT_EQ(layout.credit, (Box{15, 85, 250, 30}));       // 10 pixels above it
    EXPECT_EQ(layout.close_button, (Box{250, 129, 60, 27}));  // 10 below it, then 4
    EXPECT_EQ(layout.client, (Size{325, 171}));
}

TEST(AboutLayout, AWideCloseButtonWidensTheWindow) {
    const AboutLayout layout = layout_about_window(Size{20, 15}, Size{10, 15}, Size{80, 15});
    EXPECT_EQ(layout.close_button.left, 15);
    EXPECT_EQ(layout.client.width, 30 + 104);
}

TEST(AboutLayout, OpensTwentyRightAndSixtyBelowTheControlWindowsClientCorner) {
    EXPECT_EQ(about_window_position(Point{23, 42}), (Point{43, 102}));
    EXPECT_EQ(about_window_position(Point{-1900, -70}), (Point{-1880, -10}));
}

}  // namespace
}  // namespace tavrix
