/*
 * Covers the panel's button captions, the conversion between a colorref and hex text, and the
 * queue that keeps commands from running inside one another. A command given to an idle queue runs
 * at once; one given while another runs waits its turn and is run before the outermost call
 * returns. The closures capture locals by reference, which relies on nothing being left waiting
 * after that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/core/command_queue.hpp"
#include "panel/core/panel_texts.hpp"
#include "shell/core/hex_color.hpp"

namespace tavrix {
namespace {

TEST(PanelTexts, ScreenButtonCountsFromOne) {
    EXPECT_EQ(monitor_button_text(0), "Screen: 1");
    EXPECT_EQ(monitor_button_text(2), "Screen: 3");
    EXPECT_EQ(monitor_button_text(9), "Screen: 10");
}

TEST(PanelTexts, ToggleButtonOffersWhatAPressWouldDo) {
    EXPECT_EQ(toggle_button_text(true), "Hide Grid");
    EXPECT_EQ(toggle_button_text(false), "Show Grid");
}

TEST(PanelCommands, ChosenColourIsStoredAsUpperCaseHex) {
    // A colorref has red in its lowest byte, so 0x12 comes out first.
    EXPECT_EQ(format_hex_color(from_colorref(0x00563412)), "#123456");
    EXPECT_EQ(format_hex_color(from_colorref(0x00CCBBAA)), "#AABBCC");
    EXPECT_EQ(from_colorref(to_colorref(Rgb{1, 2, 3})), (Rgb{1, 2, 3}));
}

TEST(CommandQueue, ACommandStartedInsideAnotherRunsAfterIt) {
    CommandQueue queue;
    std::vector<std::string> order;
    queue.run_or_defer([&] {
        order.push_back("show begins");
        queue.run_or_defer([&] {
            order.push_back("screen");
            // This is queued only when "screen" runs, by which time "exit" already waits, so
            // "colour" comes last.
            queue.run_or_defer([&] { order.push_back("colour"); });
        });
        queue.run_or_defer([&] { order.push_back("exit"); });
        order.push_back("show ends");
    });
    EXPECT_EQ(order,
              (std::vector<std::string>{"show begins", "show ends", "screen", "exit", "colour"}));
    EXPECT_FALSE(queue.running());
    queue.run_or_defer([&] { order.push_back("later"); });
    EXPECT_EQ(order.back(), "later");
}

TEST(CommandQueue, AtMostOneWaitingCommandOfAKind) {
    constexpr int kScreen = 1;
    constexpr int kToggle = 2;
    CommandQueue queue;
    std::vector<std::string> order;
    queue.run_or_defer([&] {
        order.push_back("dialog begins");
        for (int i = 0; i < 100; ++i) {
            queue.run_or_defer_once(kScreen, [&] {
                order.push_back("screen");
                // No screen command waits now: this one does, once.
                queue.run_or_defer_once(kScreen, [&] { order.push_back("screen again"); });
                // This one is dropped and does not replace "screen again", which already waits. A
                // kind stops counting as waiting once its command starts, so the line above could
                // queue.
                queue.run_or_defer_once(kScreen, [&] { order.push_back("screen thrice"); });
            });
            queue.run_or_defer_once(kToggle, [&] { order.push_back("toggle"); });
        }
        queue.run_or_defer([&] { order.push_back("button"); });  // a button's press is no kind
        queue.run_or_defer([&] { order.push_back("button"); });
        order.push_back("dialog ends");
    });
    // A hundred tries leave one screen and one toggle, while both plain presses remain.
    EXPECT_EQ(order, (std::vector<std::string>{"dialog begins", "dialog ends", "screen", "toggle",
                                               "button", "button", "screen again"}));
    EXPECT_FALSE(queue.running());
    // Nothing is running: each runs at once.
    queue.run_or_defer_once(kScreen, [&] { order.push_back("later"); });
    queue.run_or_defer_once(kScreen, [&] { order.push_back("later still"); });
    EXPECT_EQ(order.back(), "later still");
}

}  // namespace
}  // namespace tavrix
