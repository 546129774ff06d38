#include "shell/core/save_retry.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/core/callback_scheduler.hpp"

namespace tavrix {
namespace {

constexpr SaveResult::Kind kBusy = SaveResult::busy;
constexpr SaveResult::Kind kSaved = SaveResult::saved;
constexpr SaveResult::Kind kFailed = SaveResult::failed;

// Saves through the program's scheduler on a clock of the test's own: each try answers the next
// of `answers` (busy once they run out) and notes its time.
class Saves {
public:
    explicit Saves(std::vector<SaveResult::Kind> answers) : answers_(std::move(answers)) {}

    SaveRetry retry{[this] {
                        tries.push_back(now_);
                        const std::size_t index = tries.size() - 1;
                        return SaveResult{index < answers_.size() ? answers_[index] : kBusy};
                    },
                    [this](int delay_ms, std::function<void()> callback) {
                        scheduler.schedule(now_, delay_ms, std::move(callback));
                    }};
    CallbackScheduler scheduler;
    std::vector<std::int64_t> tries;  // when each try was made

    // Runs every callback as it falls due, up to `until`.
    void run_until(std::int64_t until) {
        while (const std::optional<std::int64_t> due = scheduler.next_due()) {
            if (*due > until) break;
            now_ = *due;
            scheduler.run_due(now_);
        }
        now_ = until;
    }

private:
    std::vector<SaveResult::Kind> answers_;
    std::int64_t now_ = 0;
};

TEST(SaveRetry, ABusyFileIsTriedAgainAfterEachPauseUntilItIsNotBusy) {
    const struct {
        const char* name;
        std::vector<SaveResult::Kind> answers;
        std::vector<std::int64_t> tries;
    } cases[] = {
        {"saved at once", {kSaved}, {0}},
        {"failed at once: not waited for", {kFailed}, {0}},
        {"busy twice, then saved", {kBusy, kBusy, kSaved}, {0, 50, 150}},
        {"busy, then failed", {kBusy, kFailed}, {0, 50}},
        {"busy throughout: about two seconds", {}, {0, 50, 150, 300, 550, 900, 1400, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Saves saves(c.answers);
        saves.retry.save();
        saves.run_until(10'000);
        EXPECT_EQ(saves.tries, c.tries);
        EXPECT_FALSE(saves.retry.waiting());
        EXPECT_EQ(saves.scheduler.pending(), 0u);
    }
}

TEST(SaveRetry, ALaterSaveTakesTheWaitingOnesPlace) {
    Saves saves({kBusy, kBusy, kBusy, kSaved});
    saves.retry.save();
    saves.run_until(60);  // tried at 0 and 50
    saves.retry.save();   // tried at 60, then after the first pause again
    EXPECT_TRUE(saves.retry.waiting());
    saves.run_until(10'000);
    EXPECT_EQ(saves.tries, (std::vector<std::int64_t>{0, 50, 60, 110}));
    EXPECT_FALSE(saves.retry.waiting());
}

TEST(SaveRetry, ASaveWaitingAtTheEndGetsItsRemainingTriesAtOnce) {
    const struct {
        const char* name;
        std::vector<SaveResult::Kind> answers;
        std::vector<int> pauses;  // made by `finish`
        std::size_t tries;
    } cases[] = {
        {"saved by the next try", {kBusy, kBusy, kSaved}, {100}, 3},
        {"busy throughout", {}, {100, 150, 250, 350, 500, 600}, 8},
        {"nothing waiting", {kSaved}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Saves saves(c.answers);
        saves.retry.save();
        saves.run_until(60);  // two tries so far, when the answers let it
        std::vector<int> pauses;
        saves.retry.finish([&](int ms) { pauses.push_back(ms); });
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(saves.tries.size(), c.tries);
        EXPECT_FALSE(saves.retry.waiting());
        // The try that was scheduled, should the loop still run it, does nothing.
        saves.run_until(10'000);
        EXPECT_EQ(saves.tries.size(), c.tries);
    }
}

}  // namespace
}  // namespace tavrix
