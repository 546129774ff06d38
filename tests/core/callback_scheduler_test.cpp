/*
 * Checks the order in which scheduled callbacks run, and what happens when one changes the
 * schedule during a round. Time is a plain number passed to `schedule` and `run_due`, so no test
 * waits. The callbacks record their runs in captured locals, which are compared after each round.
 */
#include "shell/core/callback_scheduler.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavrix {
namespace {

TEST(CallbackScheduler, RunsByDueTimeThenBySchedulingOrder) {
    CallbackScheduler scheduler;
    std::string order;
    scheduler.schedule(0, 100, [&] { order += "draw "; });
    scheduler.schedule(0, 100, [&] { order += "clickthrough "; });
    scheduler.schedule(0, 50, [&] { order += "track "; });
    EXPECT_EQ(scheduler.next_due(), 50);
    // One millisecond before the earliest due time, 0 + 50, nothing may run.
    scheduler.run_due(49);
    EXPECT_EQ(order, "");
    scheduler.run_due(120);
    EXPECT_EQ(order, "track draw clickthrough ");
    EXPECT_FALSE(scheduler.next_due().has_value());
}

TEST(CallbackScheduler, CallbackThatReschedulesItselfWaitsForTheNextRound) {
    CallbackScheduler scheduler;
    int samples = 0;
    std::function<void()> sample = [&] {
        ++samples;
        scheduler.schedule(1000, 0, sample);  // already due, but not in this round
    };
    scheduler.schedule(0, 50, sample);
    scheduler.run_due(1000);
    EXPECT_EQ(samples, 1);
    // The callback added in the first round is due at 1000 + 0, so a second round at the same time
    // runs it.
    scheduler.run_due(1000);
    EXPECT_EQ(samples, 2);
    EXPECT_EQ(scheduler.pending(), 1u);
}

TEST(CallbackScheduler, ClearDropsWhatHasNotRun) {
    CallbackScheduler scheduler;
    bool second_ran = false;
    scheduler.schedule(0, 10, [&] { scheduler.clear(); });
    scheduler.schedule(0, 20, [&] { second_ran = true; });
    // Both are due by 30, so only the first one's `clear` keeps the second from running.
    scheduler.run_due(30);
    EXPECT_FALSE(second_ran);
    EXPECT_EQ(scheduler.pending(), 0u);
}

}  // namespace
}  // namespace tavrix
