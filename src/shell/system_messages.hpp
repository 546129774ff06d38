// Messages that only the system sends, which any program on the desktop can send or post to the
// program's windows all the same. Where they come from tells the system's from another
// program's: the system never posts them, and it sends some only from the window's own thread:
// WM_DESTROY and WM_NCDESTROY (DestroyWindow works on no other thread's windows), and those that
// begin and end its loops for moving or sizing a window and for its menus (run by the thread
// whose window it is). WM_DPICHANGED and WM_GETDPISCALEDSIZE come from the thread that moves
// the window (from within its SetWindowPos), so from another thread when another program moves
// it: their parameters are then that thread's, and a pointer in them leads into the sender's
// memory.
#pragma once

#include <windows.h>

#include <optional>

#include "shell/win32_handles.hpp"

namespace tavrix {

inline bool sent_only_from_the_windows_thread(UINT message) {
    switch (message) {
        case WM_DESTROY:
        case WM_NCDESTROY:
        case WM_ENTERSIZEMOVE:
        case WM_EXITSIZEMOVE:
        case WM_ENTERMENULOOP:
        case WM_EXITMENULOOP: return true;
        default: return false;
    }
}

inline bool only_the_system_sends(UINT message) {
    return sent_only_from_the_windows_thread(message) || message == WM_DPICHANGED ||
           message == WM_GETDPISCALEDSIZE;
}

// Whether the message being handled was sent from another thread, of this process or another.
inline bool sent_from_another_thread() { return InSendMessageEx(nullptr) != ISMEX_NOSEND; }

// Whether `message`, being handled now, is another program's forgery of one the system sends
// only from the window's own thread: the window procedure drops it.
inline bool forged_by_another_thread(UINT message) {
    return sent_only_from_the_windows_thread(message) && sent_from_another_thread();
}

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
// never reaches it: the window procedure drops it (forged_by_another_thread), and the
// program's loop and the filter drop it posted.
class ModalLoopFilter {
public:
    void note(UINT message) {
        const bool enters = message == WM_ENTERSIZEMOVE || message == WM_ENTERMENULOOP;
        const bool leaves = message == WM_EXITSIZEMOVE || message == WM_EXITMENULOOP;
        if (!enters && !leaves) return;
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
