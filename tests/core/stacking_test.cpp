#include "overlay/core/stacking.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavrix {
namespace {

constexpr Box kMonitor{0, 0, 1920, 1080};

WindowAbove window(std::uint64_t id, Box frame) { return {id, false, true, true, frame}; }

TEST(Stacking, OnlyShownTopmostWindowsOfOtherProgramsOverTheMonitorCover) {
    const WindowAbove taskbar = window(1, {0, 1032, 1920, 48});
    WindowAbove other_copy = window(11, {0, 0, 1920, 1080});
    other_copy.another_copy = true;
    const struct {
        const char* what;
        WindowAbove window;
        bool covers;
    } cases[] = {
        {"a taskbar along the bottom", taskbar, true},
        {"a full-screen slide show", window(2, {0, 0, 1920, 1080}), true},
        {"one pixel over the monitor's corner", window(3, {-99, -99, 100, 100}), true},
        {"the program's own control window", {4, true, true, true, {20, 20, 600, 150}}, false},
        {"a hidden or cloaked window", {5, false, false, true, {0, 0, 1920, 1080}}, false},
        {"a window that is not topmost", {6, false, true, false, {0, 0, 1920, 1080}}, false},
        {"a taskbar on the monitor to the left", window(7, {-1280, 976, 1280, 48}), false},
        // Maximised there, its drawn frame ends at the edge; its rectangle would reach 8
        // pixels into this monitor.
        {"a window maximised on the monitor to the left", window(12, {-1280, 0, 1280, 1032}),
         false},
        {"touching the monitor's right edge only", window(8, {1920, 0, 100, 100}), false},
        {"touching its bottom edge only", window(9, {0, 1080, 1920, 40}), false},
        {"an empty window", window(10, {100, 100, 0, 0}), false},
        {"another copy's overlay or control window", other_copy, false},
    };
    for (const auto& c : cases) {
        const std::vector<WindowAbove> covering = covering_windows({c.window}, kMonitor);
        EXPECT_EQ(covering.size(), c.covers ? 1u : 0u) << c.what;
    }
    const WindowAbove own{4, true, true, true, {20, 20, 600, 150}};
    const WindowAbove slide_show = window(2, {0, 0, 1920, 1080});
    EXPECT_EQ(covering_windows({own, taskbar, other_copy, slide_show}, kMonitor),
              (std::vector<WindowAbove>{taskbar, slide_show}));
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

// One window covering the overlay now and then, against the program's looks at it: a moment
// after each change of the foreground window, and once a second anyway.
struct Timeline {
    std::int64_t length_ms = 120000;
    // The user brings a program forward this often (from 130 ms on); the window covers the
    // overlay `cover_after_ms` later (a taskbar coming up as the switch completes).
    std::int64_t foreground_every_ms = 0;
    std::int64_t cover_after_ms = 0;
    // The window goes back above the overlay by itself this often.
    std::int64_t raises_itself_every_ms = 0;
};

struct Outcome {
    std::vector<std::int64_t> actions;         // when the overlay was put on top
    std::vector<std::int64_t> covered_for_ms;  // each cover, until the overlay was back on top
    int foreground_changes = 0;
};

Outcome replay(const Timeline& timeline) {
    constexpr std::int64_t kStepMs = 10;
    constexpr std::int64_t kFirstChangeMs = 130;
    const WindowAbove taskbar = window(1, {0, 1032, 1920, 48});
    CoverWatch watch;
    Outcome outcome;
    std::optional<std::int64_t> covered_since;
    std::optional<std::int64_t> cover_at;
    std::optional<std::int64_t> soon_look_at;
    const auto cover = [&](std::int64_t now) {
        if (!covered_since) covered_since = now;
    };
    // Nothing happens in the last few seconds but the looks, which answer what came before.
    const std::int64_t events_end = timeline.length_ms - 2 * kStackingCheckMs;
    for (std::int64_t now = 0; now < timeline.length_ms; now += kStepMs) {
        const std::int64_t every = timeline.foreground_every_ms;
        if (every > 0 && now >= kFirstChangeMs && now < events_end &&
            (now - kFirstChangeMs) % every == 0) {
            watch.foreground_changed(now);
            ++outcome.foreground_changes;
            cover_at = now + timeline.cover_after_ms;
            soon_look_at = now + kStackingSoonMs;
        }
        if (cover_at == now) cover(now);
        const std::int64_t raises = timeline.raises_itself_every_ms;
        if (raises > 0 && now > 0 && now < events_end && now % raises == 0) cover(now);
        if (soon_look_at == now || now % kStackingCheckMs == 0) {
            std::vector<WindowAbove> covering;
            if (covered_since) covering.push_back(taskbar);
            if (watch.act(covering, now)) {
                outcome.actions.push_back(now);
                if (covered_since) outcome.covered_for_ms.push_back(now - *covered_since);
                covered_since.reset();
            }
        }
    }
    return outcome;
}

TEST(Stacking, AWindowTheUserBroughtForwardIsAnsweredEveryTime) {
    const struct {
        std::int64_t every_ms;
        std::int64_t cover_after_ms;
        std::int64_t answered_within_ms;
    } cases[] = {
        // Covered as the switch happens: answered by the look a moment after it.
        {1000, 0, kStackingSoonMs},
        {2000, 0, kStackingSoonMs},
        {3000, 0, kStackingSoonMs},
        {5000, 0, kStackingSoonMs},
        // Covered only after that look: answered by the next look of every second.
        {1000, 400, kStackingCheckMs},
        {3000, 400, kStackingCheckMs},
        {5000, 900, kStackingCheckMs},
    };
    for (const auto& c : cases) {
        const Outcome outcome =
            replay({.foreground_every_ms = c.every_ms, .cover_after_ms = c.cover_after_ms});
        const std::string what = "every " + std::to_string(c.every_ms) + " ms, covered " +
                                 std::to_string(c.cover_after_ms) + " ms after";
        EXPECT_EQ(outcome.covered_for_ms.size(),
                  static_cast<std::size_t>(outcome.foreground_changes))
            << what;
        for (const std::int64_t covered : outcome.covered_for_ms) {
            EXPECT_LE(covered, c.answered_within_ms) << what;
        }
    }
}

TEST(Stacking, AWindowThatRaisesItselfStillBacksOffToAMinute) {
    for (const std::int64_t every_ms : {100, 3000}) {
        const Outcome outcome =
            replay({.length_ms = 6 * 60000, .raises_itself_every_ms = every_ms});
        const std::vector<std::int64_t>& actions = outcome.actions;
        ASSERT_GE(actions.size(), 8u) << "every " << every_ms << " ms";
        // 2, 4, 8, 16, 32 s, then a minute between actions (each seen at the next look).
        for (std::size_t i = 1; i < actions.size(); ++i) {
            const std::int64_t wait =
                std::min<std::int64_t>(Backoff::kFirstWaitMs << (i - 1), Backoff::kLongestWaitMs);
            EXPECT_GE(actions[i] - actions[i - 1], wait) << "every " << every_ms << " ms";
            // Covered again at most this long after acting is allowed, and seen at the next look.
            const std::int64_t seen_within = std::max<std::int64_t>(every_ms, kStackingCheckMs);
            EXPECT_LE(actions[i] - actions[i - 1], wait + seen_within)
                << "every " << every_ms << " ms";
        }
    }
}

TEST(Stacking, BringingProgramsForwardLeavesTheBackOffOfAWindowThatRaisesItself) {
    // The user switches programs every 3 s while the window puts itself on top every 100 ms:
    // each switch is answered, but the window's own raises are still answered ever more seldom.
    const Outcome outcome = replay({.foreground_every_ms = 3000, .raises_itself_every_ms = 100});
    EXPECT_GE(outcome.actions.size(), static_cast<std::size_t>(outcome.foreground_changes));
    EXPECT_LE(outcome.actions.size(), static_cast<std::size_t>(outcome.foreground_changes) + 7);
}

// Puts the overlay on top against `window` twice, as the back-off allows, and finds the window
// still above it right after each time.
void find_out_of_reach(CoverWatch& watch, const WindowAbove& window) {
    ASSERT_TRUE(watch.act({window}, 0));
    watch.still_above({window});
    ASSERT_TRUE(watch.act({window}, Backoff::kFirstWaitMs)) << "once is not enough";
    watch.still_above({window});
}

TEST(Stacking, AWindowStillAboveTwiceRightAfterwardsIsLeftAloneUntilItChanges) {
    const WindowAbove start_menu = window(1, {0, 400, 700, 632});
    WindowAbove moved = start_menu;
    moved.frame.left = 10;
    const WindowAbove made_anew = window(2, start_menu.frame);
    const WindowAbove taskbar = window(3, {0, 1032, 1920, 48});
    CoverWatch watch;
    find_out_of_reach(watch, start_menu);
    // Not a minute later either.
    EXPECT_FALSE(watch.act({start_menu}, 10000));
    EXPECT_FALSE(watch.act({start_menu}, 70000));
    // Another window above the overlay is still answered.
    EXPECT_TRUE(watch.act({start_menu, taskbar}, 72000));
    const struct {
        const char* what;
        std::vector<std::vector<WindowAbove>> looks;  // the last one is answered
    } changes[] = {
        {"moved", {{moved}}},
        {"hidden, then shown again", {{}, {start_menu}}},
        {"made anew", {{made_anew}}},
    };
    for (const auto& c : changes) {
        CoverWatch fresh;
        find_out_of_reach(fresh, start_menu);
        std::int64_t now = 100000;
        for (std::size_t i = 0; i + 1 < c.looks.size(); ++i) {
            EXPECT_FALSE(fresh.act(c.looks[i], now += 1000)) << c.what;
        }
        EXPECT_TRUE(fresh.act(c.looks.back(), now + 1000)) << c.what;
    }
}

// Windows refuses a background program's move to the top for a while after another program
// took the foreground: a taskbar found out of reach then is tried again at the next switch.
TEST(Stacking, AForegroundChangeAfterOutOfReachActsAgain) {
    const WindowAbove taskbar = window(1, {0, 1032, 1920, 48});
    constexpr std::int64_t kLater = 100000;  // long past every wait of the back-off
    const struct {
        const char* what;
        std::int64_t switch_at_ms;  // when the foreground window changes; -1: it does not
        std::int64_t look_at_ms;
        bool acts;
    } cases[] = {
        {"no switch: left alone", -1, kLater, false},
        {"a switch, looked at a moment later", kLater, kLater + kStackingSoonMs, true},
        {"a switch, looked at by the slow check", kLater, kLater + kStackingCheckMs, true},
        // Its cover no longer came with the switch, and the back-off has long forgotten it.
        {"a switch long before the look", kLater, kLater + 60000, true},
        // Within the back-off's wait after the second try: brought forward, so answered.
        {"a switch right after the second try", Backoff::kFirstWaitMs + 10,
         Backoff::kFirstWaitMs + 10 + kStackingSoonMs, true},
    };
    for (const auto& c : cases) {
        CoverWatch watch;
        find_out_of_reach(watch, taskbar);
        if (c.switch_at_ms >= 0) watch.foreground_changed(c.switch_at_ms);
        EXPECT_EQ(watch.act({taskbar}, c.look_at_ms), c.acts) << c.what;
    }
    // Tried again, it is given up only after two more tries that leave it above, and the next
    // switch brings it back once more.
    CoverWatch watch;
    find_out_of_reach(watch, taskbar);
    watch.foreground_changed(kLater);
    ASSERT_TRUE(watch.act({taskbar}, kLater + kStackingSoonMs));
    watch.still_above({taskbar});
    ASSERT_TRUE(watch.act({taskbar}, kLater + kStackingSoonMs + Backoff::kFirstWaitMs))
        << "once is not enough";
    watch.still_above({taskbar});
    EXPECT_FALSE(watch.act({taskbar}, kLater + 30000));
    watch.foreground_changed(kLater + 31000);
    EXPECT_TRUE(watch.act({taskbar}, kLater + 31000 + kStackingSoonMs));
    // A switch between the two tries: the try before it does not count.
    CoverWatch between;
    ASSERT_TRUE(between.act({taskbar}, 0));
    between.still_above({taskbar});
    between.foreground_changed(1000);
    ASSERT_TRUE(between.act({taskbar}, 1000 + kStackingSoonMs));
    between.still_above({taskbar});
    EXPECT_TRUE(between.act({taskbar}, 1000 + kStackingSoonMs + 4 * Backoff::kFirstWaitMs));
}

TEST(Stacking, AWindowTheOverlayWentAboveInBetweenIsNotLeftAlone) {
    // Still above once (it came up just after the overlay), then gone under: it starts afresh.
    const WindowAbove taskbar = window(3, {0, 1032, 1920, 48});
    CoverWatch watch;
    ASSERT_TRUE(watch.act({taskbar}, 0));
    watch.still_above({taskbar});
    ASSERT_TRUE(watch.act({taskbar}, 2000));
    watch.still_above({});
    ASSERT_TRUE(watch.act({taskbar}, 10000));
    watch.still_above({taskbar});
    EXPECT_TRUE(watch.act({taskbar}, 30000));
}

}  // namespace
}  // namespace tavrix
