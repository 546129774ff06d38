/*
 * Turns the numeric codes of session and display notices into three independent flags, which
 * `seen` combines, so unlocking a session that is still disconnected does not make it seen.
 */
#include "shell/core/session_state.hpp"

namespace tavrix {

void SessionState::session_changed(unsigned code) {
    switch (static_cast<SessionChange>(code)) {
        case SessionChange::console_connect:
        case SessionChange::remote_connect: connected_ = true; break;
        case SessionChange::console_disconnect:
        case SessionChange::remote_disconnect: connected_ = false; break;
        case SessionChange::lock: locked_ = true; break;
        // Logon, logoff and remote control reach `default` below and leave both flags alone.
        case SessionChange::unlock: locked_ = false; break;
        default: break;
    }
}

void SessionState::display_changed(unsigned state) {
    switch (static_cast<DisplayState>(state)) {
        case DisplayState::off: display_on_ = false; break;
        case DisplayState::on:
        case DisplayState::dimmed: display_on_ = true; break;
        default: break;
    }
}

}  // namespace tavrix
