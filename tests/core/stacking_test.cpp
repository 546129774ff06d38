#include "overlay/core/stacking.hpp"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

constexpr Box kMonitor{0, 0, 1920, 1080};

TEST(Stacking, OnlyShownTopmostWindowsOfOtherProgramsOverTheMonitorCover) {
    const WindowAbove taskbar{1, false, true, true, {0, 1032, 1920, 48}};
    const struct {
        const char* what;
        WindowAbove window;
        bool covers;
    } cases[] = {
        {"a taskbar along the bottom", taskbar, true},
        {"a full-screen slide show", {2, false, true, true, {0, 0, 1920, 1080}}, true},
        {"one pixel over the monitor's corner", {3, false, true, true, {-99, -99, 100, 100}}, true},
        {"the program's own control window", {4, true, true, true, {20, 20, 600, 150}}, false},
        {"a hidden or cloaked window", {5, false, false, true, {0, 0, 1920, 1080}}, false},
        {"a window that is not topmost", {6, false, true, false, {0, 0, 1920, 1080}}, false},
        {"a taskbar on the monitor to the left",
         {7, false, true, true, {-1280, 976, 1280, 48}},
         false},
        {"touching the monitor's right edge only",
         {8, false, true, true, {1920, 0, 100, 100}},
         false},
        {"touching its bottom edge only", {9, false, true, true, {0, 1080, 1920, 40}}, false},
        {"an empty window", {10, false, true, true, {100, 100, 0, 0}}, false},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint64_t> covering = covering_windows({c.window}, kMonitor);
        EXPECT_EQ(covering.size(), c.covers ? 1u : 0u) << c.what;
    }
    const WindowAbove own{4, true, true, true, {20, 20, 600, 150}};
    const WindowAbove slide_show{2, false, true, true, {0, 0, 1920, 1080}};
    EXPECT_EQ(covering_windows({own, taskbar, slide_show}, kMonitor),
              (std::vector<std::uint64_t>{1, 2}));
    EXPECT_TRUE(covering_windows({}, kMonitor).empty());
}

// Each row: when something is undone and acted against again (ms), whether acting is allowed
// then, and the wait that follows.
struct Step {
    std::int64_t at_ms;
    bool allowed;
    std::int64_t then_allowed_from_ms;
};

void replay(Backoff& backoff, std::uint64_t key, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        ASSERT_EQ(backoff.may_act(key, step.at_ms), step.allowed) << "at " << step.at_ms;
        // Every action but a first one (wait 2 s after it) counts as insisting.
        const bool insisting = backoff.insisting(key, step.at_ms);
        if (step.allowed) backoff.acted(key, step.at_ms);
        EXPECT_EQ(backoff.allowed_from(key, step.at_ms), step.then_allowed_from_ms)
            << "at " << step.at_ms;
        if (step.allowed) {
            EXPECT_EQ(insisting, step.then_allowed_from_ms - step.at_ms > Backoff::kFirstWaitMs)
                << "at " << step.at_ms;
        }
    }
}

TEST(Stacking, AgainstAWindowThatInsistsTheWaitDoublesUpToAMinute) {
    Backoff backoff;
    // Covered again every 100 ms, each time seen at once.
    replay(backoff, 1,
           {
               {1000, true, 3000},     // the first time at once, then 2 s
               {1100, false, 3000},    // still waiting
               {3000, true, 7000},     // back at once: 4 s
               {7000, true, 15000},    // 8 s
               {15000, true, 31000},   // 16 s
               {31000, true, 63000},   // 32 s
               {63000, true, 123000},  // 60 s, the longest
               {123000, true, 183000},
           });
}

TEST(Stacking, AWindowThatStopsInsistingIsTreatedAsNewAgain) {
    Backoff backoff;
    replay(backoff, 1, {{0, true, 2000}, {2100, true, 6100}});
    // Left alone for longer than it takes to insist, after the wait ran out: new again.
    replay(backoff, 1, {{9101, true, 11101}});
    // Seen again just within that time after the wait: it still insists.
    Backoff insisting;
    replay(insisting, 1, {{0, true, 2000}, {5000, true, 9000}});
}

TEST(Stacking, EachWindowHasAWaitOfItsOwnAndForgottenOnesArePruned) {
    Backoff backoff;
    replay(backoff, 1, {{0, true, 2000}, {2000, true, 6000}});
    // Another window is acted against at once, whatever the first one did.
    replay(backoff, 2, {{2100, true, 4100}});
    EXPECT_FALSE(backoff.may_act(1, 2100));
    EXPECT_EQ(backoff.remembered(), 2u);
    // Long after, acting against a third window forgets the two that are no longer insisting.
    replay(backoff, 3, {{60000, true, 62000}});
    EXPECT_EQ(backoff.remembered(), 1u);
}

}  // namespace
}  // namespace tavrix
