/*
 * Replays notices about the session and the display into a SessionState and checks whether the
 * session then counts as seen. Lock, disconnection and display off act independently: each is
 * ended only by its own opposite, and seen() is true when none of them holds. Notices travel as
 * plain numbers, so a case can also carry codes that the enums do not name.
 */
#include "shell/core/session_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrix {
namespace {

using Change = SessionChange;

// One thing the system tells: a change of the session, or the display's new state.
struct Told {
    // Chooses the handler that gets the code. The same number means different things to the two,
    // so a code says nothing without this flag.
    bool display = false;
    unsigned code = 0;
};
Told session(Change change) { return {false, static_cast<unsigned>(change)}; }
Told display(DisplayState state) { return {true, static_cast<unsigned>(state)}; }

TEST(SessionState, SeenUnlessLockedDisconnectedOrTheDisplayIsOff) {
    struct Case {
        std::string name;
        std::vector<Told> told;
        bool seen;
    };
    // A connect of either kind ends a disconnect of the other. Unlocking does not: after
    // console_disconnect, lock, unlock the lock is gone but the disconnection remains, so the
    // result is false. The cases with unknown codes first lock or switch the display off, to show
    // that such a code does not undo it.
    const std::vector<Case> cases{
        {"nothing told yet", {}, true},
        {"locked", {session(Change::lock)}, false},
        {"unlocked again", {session(Change::lock), session(Change::unlock)}, true},
        {"taken by another user at the console", {session(Change::console_disconnect)}, false},
        {"back at the console",
         {session(Change::console_disconnect), session(Change::console_connect)},
         true},
        {"remote desktop closed", {session(Change::remote_disconnect)}, false},
        {"from a remote desktop to the console",
         {session(Change::remote_disconnect), session(Change::console_connect)},
         true},
        {"from the console to a remote desktop",
         {session(Change::console_disconnect), session(Change::remote_connect)},
         true},
        {"connected again but still locked",
         {session(Change::lock), session(Change::remote_disconnect),
          session(Change::remote_connect)},
         false},
        {"unlocked while still disconnected",
         {session(Change::console_disconnect), session(Change::lock), session(Change::unlock)},
         false},
        {"display off", {display(DisplayState::off)}, false},
        {"display dimmed", {display(DisplayState::dimmed)}, true},
        {"display on again", {display(DisplayState::off), display(DisplayState::on)}, true},
        {"unlocked with the display still off",
         {display(DisplayState::off), session(Change::lock), session(Change::unlock)},
         false},
        {"display on while still locked",
         {session(Change::lock), display(DisplayState::off), display(DisplayState::on)},
         false},
        {"logon, logoff and remote control change nothing",
         {session(Change::logon), session(Change::logoff), session(Change::remote_control)},
         true},
        {"codes the system does not use change nothing",
         {session(Change::lock), {false, 0}, {false, 10}, {true, 3}, {true, 0xFFFFFFFF}},
         false},
        {"unknown display states leave it off", {display(DisplayState::off), {true, 3}}, false},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, or a lock left by one row would carry into the next.
        SessionState state;
        // Order matters: off then on ends seen, on then off would not.
        for (const Told& told : c.told) {
            if (told.display) {
                state.display_changed(told.code);
            } else {
                state.session_changed(told.code);
            }
        }
        // Checked once, after the last notice; the name tells which row failed, as the loop goes
        // on to the others.
        EXPECT_EQ(state.seen(), c.seen) << c.name;
    }
}

}  // namespace
}  // namespace tavrix
