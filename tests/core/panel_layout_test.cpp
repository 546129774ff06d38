/*
 * Checks the pixel arithmetic of the control panel, its button row, the about window and word
 * wrapping, with text sizes passed in as plain numbers so that no window or font is needed.
 * Borders, paddings and gaps are fixed lengths at 96 DPI that the layout scales, while text sizes
 * are already in pixels for the given DPI. The row size that layout_button_row computes is what
 * layout_control_panel takes as input. Panel and about-window boxes are measured from the client
 * area's corner, outside the border.
 */
#include "panel/core/panel_layout.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavrix {

// Readable failures.
void PrintTo(const Box& box, std::ostream* out) {
    *out << "Box{" << box.left << ", " << box.top << ", " << box.width << ", " << box.height << "}";
}
// Google Test finds these overloads by argument-dependent lookup, so they must sit in the
// namespace of the types, not in the unnamed one below.
void PrintTo(const Size& size, std::ostream* out) {
    *out << "Size{" << size.width << ", " << size.height << "}";
}
void PrintTo(const Point& point, std::ostream* out) {
    *out << "Point{" << point.x << ", " << point.y << "}";
}

namespace {

// The result is length * dpi / 96: 14 at 168 DPI is 24.5 and gives 25, and -1 at 144 is -1.5 and
// gives -2. The negative cases matter because dpi is unsigned, and multiplying it directly by a
// negative int would wrap to a huge number.
TEST(ScaleToDpi, RoundsToTheNearestPixelHalvesAwayFromZero) {
    struct Case {
        int length;
        unsigned dpi;
        int scaled;
    };
    for (const Case& c : {
             Case{1, 96, 1},      Case{1, 120, 1},     Case{1, 144, 2},     Case{1, 192, 2},
             Case{3, 120, 4},     Case{10, 144, 15},   Case{11, 120, 14},   Case{12, 120, 15},
             Case{14, 168, 25},   Case{300, 120, 375}, Case{100, 144, 150}, Case{100, 168, 175},
             Case{60, 240, 150},  Case{0, 192, 0},     Case{-1, 144, -2},   Case{-20, 144, -30},
             Case{-11, 120, -14}, Case{7, 72, 5},      Case{100, 0, 0},
         }) {
        EXPECT_EQ(scale_to_dpi(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
    }
    EXPECT_EQ(scale_to_dpi(Size{100, 37}, 144), (Size{150, 56}));
}

// At 96 DPI the border is 1, the padding 10 and the gap after the logo 12. A row 400 wide thus
// starts at 11 + 100 + 12 = 123, and the client width is 123 + 400 + 11 = 534. The taller item
// sets the height: 11 + 100 + 11 = 122.
TEST(PanelLayout, LogoAndButtonRowInsideTheBorderAndPaddingAtEachDpi) {
    struct Case {
        const char* what;
        std::optional<Size> logo;
        Size button_row;
        unsigned dpi;
        PanelLayout expected;
    };
    // The logo is given in 96-DPI units and scaled by the layout; the button row is taken as it
    // is. At 125 % the padding of 12.5 rounds to 13, so content starts at 14, and the row begins
    // at 14 + 80 + 15 = 109. Half of the 15 spare pixels in height is cut to 7.
    const Case cases[] = {
        {"logo only",
         Size{100, 100},
         Size{0, 0},
         96,
         {Size{134, 122}, 1, Box{11, 11, 100, 100}, Box{123, 61, 0, 0}}},
        {"without a logo its column takes no width",
         std::nullopt,
         Size{300, 36},
         96,
         {Size{322, 58}, 1, std::nullopt, Box{11, 11, 300, 36}}},
        {"the shorter item is centred in the row",
         Size{100, 100},
         Size{400, 36},
         96,
         {Size{534, 122}, 1, Box{11, 11, 100, 100}, Box{123, 11 + 32, 400, 36}}},
        // The logo at 150 %, the border 1.5 pixels rounded up, the padding 15 and the gap 18.
        {"150 %",
         Size{100, 100},
         Size{600, 54},
         144,
         {Size{802, 184}, 2, Box{17, 17, 150, 150}, Box{185, 17 + 48, 600, 54}}},
        {"200 %",
         Size{100, 100},
         Size{800, 72},
         192,
         {Size{1068, 244}, 2, Box{22, 22, 200, 200}, Box{246, 22 + 64, 800, 72}}},
        {"200 % without a logo",
         std::nullopt,
         Size{600, 72},
         192,
         {Size{644, 116}, 2, std::nullopt, Box{22, 22, 600, 72}}},
        {"125 %, a logo of another size",
         Size{64, 48},
         Size{300, 45},
         120,
         {Size{423, 88}, 1, Box{14, 14, 80, 60}, Box{109, 14 + 7, 300, 45}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PanelLayout layout = layout_control_panel(c.logo, c.button_row, c.dpi);
        EXPECT_EQ(layout.client, c.expected.client);
        EXPECT_EQ(layout.border, c.expected.border);
        EXPECT_EQ(layout.logo, c.expected.logo);
        EXPECT_EQ(layout.button_row, c.expected.button_row);
    }
}

// At 96 DPI a text gets 12 pixels at either side, 8 above and below, and 8 between buttons: 60 x
// 15 becomes 84 x 31, and the next button starts at 92. Buttons keep their own heights and share
// the top edge; the row is as high as the tallest.
TEST(ButtonRow, EachButtonIsItsTextPaddedAndAGapFromTheNext) {
    struct Case {
        unsigned dpi;
        std::vector<Size> texts;
        std::vector<Box> buttons;
        Size size;  // no gap after the last one
    };
    const Case cases[] = {
        {96,
         {Size{60, 15}, Size{120, 15}, Size{55, 17}, Size{38, 15}, Size{25, 15}},
         {Box{0, 0, 84, 31}, Box{92, 0, 144, 31}, Box{244, 0, 79, 33}, Box{331, 0, 62, 31},
          Box{401, 0, 49, 31}},
         Size{450, 33}},
        {144,
         {Size{90, 22}, Size{180, 23}},
         {Box{0, 0, 126, 46}, Box{138, 0, 216, 47}},
         Size{354, 47}},
        {192,
         {Size{120, 30}, Size{240, 30}},
         {Box{0, 0, 168, 62}, Box{184, 0, 288, 62}},
         Size{472, 62}},
        {120, {Size{50, 19}}, {Box{0, 0, 80, 39}}, Size{80, 39}},
        {192, {}, {}, Size{0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // With no texts the size must be zero; subtracting a trailing gap unconditionally would
        // make the width negative.
        const ButtonRowLayout row = layout_button_row(c.texts, c.dpi);
        EXPECT_EQ(row.buttons, c.buttons);
        EXPECT_EQ(row.size, c.size);
    }
}

TEST(ButtonRow, ALongerTextWidensItsButtonAndShiftsTheOthers) {
    const ButtonRowLayout hide = layout_button_row({Size{60, 15}, Size{70, 15}}, 96);
    const ButtonRowLayout show = layout_button_row({Size{66, 15}, Size{70, 15}}, 96);
    EXPECT_EQ(show.buttons[1].left - hide.buttons[1].left, 6);
    EXPECT_EQ(show.size.width - hide.size.width, 6);
}

// At 96 DPI the border of 1 and padding of 14 put the texts at 15. Close is its text plus 12 at
// either side and 6 above and below, so 36 x 15 becomes 60 x 27. Its top is 85 + 30 + 10 + 4 = 129
// and its left edge 325 - 15 - 60 = 250.
TEST(AboutLayout, TextsAtTheFramesPaddingAndCloseAlignedRight) {
    struct Case {
        unsigned dpi;
        Size description, credit, close_text;
        AboutLayout expected;
    };
    const Case cases[] = {
        // 10 pixels above and below the credit line, then 4 above Close.
        {96,
         Size{295, 60},
         Size{250, 30},
         Size{36, 15},
         {Size{325, 171}, 1, Box{15, 15, 295, 60}, Box{15, 85, 250, 30}, Box{250, 129, 60, 27}}},
        {144,
         Size{440, 92},
         Size{380, 46},
         Size{54, 23},
         {Size{486, 261}, 2, Box{23, 23, 440, 92}, Box{23, 130, 380, 46}, Box{373, 197, 90, 41}}},
        {192,
         Size{590, 120},
         Size{500, 60},
         Size{72, 30},
         {Size{650, 342}, 2, Box{30, 30, 590, 120}, Box{30, 170, 500, 60}, Box{500, 258, 120, 54}}},
        // A wide Close button widens the window.
        {96,
         Size{20, 15},
         Size{10, 15},
         Size{80, 15},
         {Size{134, 111}, 1, Box{15, 15, 20, 15}, Box{15, 40, 10, 15}, Box{15, 69, 104, 27}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const AboutLayout layout =
            layout_about_window(c.description, c.credit, c.close_text, c.dpi);
        // In the last case the button's 104 pixels exceed both texts, so the width is 15 + 104 +
        // 15 = 134.
        EXPECT_EQ(layout.client, c.expected.client);
        EXPECT_EQ(layout.border, c.expected.border);
        EXPECT_EQ(layout.description, c.expected.description);
        EXPECT_EQ(layout.credit, c.expected.credit);
        EXPECT_EQ(layout.close_button, c.expected.close_button);
    }
}

// The offset, 20 across and 60 down at 96 DPI, is scaled, but the corner is added as given: at 192
// DPI, -1900 + 40 is -1860 and -70 + 120 is 50.
TEST(AboutLayout, OpensBesideTheControlWindowsClientCornerAtItsDpi) {
    EXPECT_EQ(about_window_position(Point{23, 42}, 96), (Point{43, 102}));
    EXPECT_EQ(about_window_position(Point{-1900, -70}, 96), (Point{-1880, -10}));
    EXPECT_EQ(about_window_position(Point{23, 42}, 144), (Point{53, 132}));
    EXPECT_EQ(about_window_position(Point{-1900, -70}, 192), (Point{-1860, 50}));
}

// The position doubles along with the size, since offsets from the client corner grow too.
Box doubled(const Box& box) {
    return Box{2 * box.left, 2 * box.top, 2 * box.width, 2 * box.height};
}
Size doubled(Size size) { return Size{2 * size.width, 2 * size.height}; }

// At 200 %, with texts twice as large, both windows are their 96-DPI selves twice as large.
TEST(PanelLayout, At192DpiBothWindowsAreThoseOf96DpiScaledAsAWhole) {
    const std::vector<Size> texts{Size{61, 15}, Size{126, 15}, Size{60, 15}, Size{38, 15},
                                  Size{25, 15}};
    std::vector<Size> texts_doubled;
    for (Size text : texts) texts_doubled.push_back(doubled(text));
    const ButtonRowLayout row = layout_button_row(texts, 96);
    const ButtonRowLayout row_doubled = layout_button_row(texts_doubled, 192);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(row_doubled.buttons[i], doubled(row.buttons[i])) << i;
    }
    for (const std::optional<Size> logo : {std::optional(Size{100, 100}), std::optional<Size>()}) {
        const PanelLayout panel = layout_control_panel(logo, row.size, 96);
        // The logo goes in undoubled because the layout scales it; the row's size has to be
        // doubled beforehand.
        const PanelLayout panel_doubled = layout_control_panel(logo, row_doubled.size, 192);
        EXPECT_EQ(panel_doubled.client, doubled(panel.client));
        EXPECT_EQ(panel_doubled.border, 2 * panel.border);
        // Centred beside the logo: half an odd difference in height rounds down at 96 DPI.
        const Box row_box = doubled(panel.button_row);
        EXPECT_EQ(panel_doubled.button_row.left, row_box.left);
        // For a row 31 high beside the logo, 96 DPI gives 11 + 34 = 45, doubled 90, but 192 DPI
        // gives 22 + 69 = 91.
        EXPECT_NEAR(panel_doubled.button_row.top, row_box.top, 1);
        EXPECT_EQ(panel_doubled.button_row.width, row_box.width);
        EXPECT_EQ(panel_doubled.button_row.height, row_box.height);
        if (logo) {
            EXPECT_EQ(*panel_doubled.logo, doubled(*panel.logo));
        }
    }

    const AboutLayout about = layout_about_window(Size{295, 60}, Size{292, 30}, Size{36, 15}, 96);
    const AboutLayout about_doubled =
        layout_about_window(Size{590, 120}, Size{584, 60}, Size{72, 30}, 192);
    EXPECT_EQ(about_doubled.client, doubled(about.client));
    EXPECT_EQ(about_doubled.description, doubled(about.description));
    EXPECT_EQ(about_doubled.credit, doubled(about.credit));
    EXPECT_EQ(about_doubled.close_button, doubled(about.close_button));
    const Point corner = about_window_position(Point{0, 0}, 96);
    EXPECT_EQ(about_window_position(Point{0, 0}, 192), (Point{2 * corner.x, 2 * corner.y}));
}

// Spaces at a break vanish, but those within a line are kept: "one  two" stays whole at width 8
// and splits at 7. A word wider than the limit gets a line to itself instead of being cut. The
// lines are string views, so the characters they refer to must outlive them.
TEST(WrapWords, AsManyWordsALineAsFit) {
    struct Case {
        std::string_view text;
        int width;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", 10, {}},
        {"   ", 10, {}},
        {"one", 10, {"one"}},
        {"one two three", 13, {"one two three"}},
        {"one two three", 12, {"one two", "three"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 6, {"one", "two", "three"}},
        {"a verylongword b", 4, {"a", "verylongword", "b"}},
        {"verylongword", 4, {"verylongword"}},
        {"  one two  ", 20, {"one two"}},  // spaces at either end belong to no line
        {"one  two", 8, {"one  two"}},
        {"one  two", 7, {"one", "two"}},
        {"a b c d e f", 3, {"a b", "c d", "e f"}},
    };
    // One unit a character, the spaces too.
    const auto characters = [](std::string_view line) { return static_cast<int>(line.size()); };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap_words(c.text, c.width, characters), c.lines)
            << "\"" << c.text << "\" in " << c.width;
    }
}

// Each try measures the line as a whole, not the sum of its words: fonts kern and round.
TEST(WrapWords, MeasuresEachLineWhole) {
    std::vector<std::string> measured;
    const auto kerned = [&measured](std::string_view line) {
        measured.emplace_back(line);
        return static_cast<int>(line.size()) -
               (line.find("ab y") != std::string_view::npos ? 3 : 0);
    };
    // Six characters would not fit in 4, but the whole line measures 6 - 3 = 3. The first word is
    // not measured alone, because a line takes its first word whatever the width.
    EXPECT_EQ(wrap_words("x ab y", 4, kerned), (std::vector<std::string_view>{"x ab y"}));
    EXPECT_EQ(measured, (std::vector<std::string>{"x ab", "x ab y"}));
}

}  // namespace
}  // namespace tavrix
