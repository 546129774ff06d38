// Messages that only the system sends, which any program on the desktop can send or post to the
// program's windows all the same. Where they come from tells the system's from another
// program's: the system never posts them, and it sends a window's WM_DESTROY and WM_NCDESTROY
// only from the window's own thread (DestroyWindow works on no other thread's windows).
// WM_DPICHANGED and WM_GETDPISCALEDSIZE come from the thread that moves the window (from within
// its SetWindowPos), so from another thread when another program moves it: their parameters
// are then that thread's, and a pointer in them leads into the sender's memory.
#pragma once

#include <windows.h>

#include <optional>

#include "shell/win32_handles.hpp"

namespace tavrix {

inline bool only_the_system_sends(UINT message) {
    switch (message) {
        case WM_DESTROY:
        case WM_NCDESTROY:
        case WM_DPICHANGED:
        case WM_GETDPISCALEDSIZE: return true;
        default: return false;
    }
}

// Whether the message being handled was sent from another thread, of this process or another.
inline bool sent_from_another_thread() { return InSendMessageEx(nullptr) != ISMEX_NOSEND; }

// While it lives, a posted message that only the system sends is dropped before any message
// loop of this thread (a dialog's, the system's while a window moves) can hand it to a window.
// Under Wine every message taken while the hook is set costs three calls to its server, so it
// is set only while such a loop runs, not around the program's own.
class PostedSystemMessageFilter {
public:
    PostedSystemMessageFilter()
        : hook_(SetWindowsHookExW(WH_GETMESSAGE, &drop, nullptr, GetCurrentThreadId())) {}

private:
    WindowsHook hook_;

    static LRESULT CALLBACK drop(int code, WPARAM removal, LPARAM message) {
        if (code == HC_ACTION) {
            MSG& posted = *reinterpret_cast<MSG*>(message);
            if (only_the_system_sends(posted.message)) posted.message = WM_NULL;
        }
        return CallNextHookEx(nullptr, code, removal, message);
    }
};

// The filter above, set while the system's loop for moving or sizing a window, or for its
// menu, runs: told of every message of a window that has a caption, it is set when the
// system says such a loop begins and taken away when it ends. Another program's word for it
// is not taken (the system sends these from the window's own thread, from within its loop).
class ModalLoopFilter {
public:
    void note(UINT message) {
        const bool enters = message == WM_ENTERSIZEMOVE || message == WM_ENTERMENULOOP;
        const bool leaves = message == WM_EXITSIZEMOVE || message == WM_EXITMENULOOP;
        if ((!enters && !leaves) || sent_from_another_thread()) return;
        if (enters) {
            filter_.emplace();
        } else {
            filter_.reset();
        }
    }

private:
    std::optional<PostedSystemMessageFilter> filter_;
};

}  // namespace tavrix
