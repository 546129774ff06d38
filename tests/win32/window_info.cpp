// Tells the end-to-end tests where another program's windows and controls are, as a screen
// reader or a UI test tool would find them: by their window texts.
//   window_info.exe TITLE
// For every visible top-level window titled TITLE, one line
//   window CLASS client LEFT TOP WIDTH HEIGHT frame LEFT TOP WIDTH HEIGHT enabled=0|1 topmost=0|1
//          foreground=0|1 z=N handle=HWND
// followed by one line per child control, in their order,
//   child CLASS LEFT TOP WIDTH HEIGHT TEXT
// All positions are in Windows screen coordinates; N counts the top-level windows above it in
// the stacking order (0: the topmost of all), HWND is the window's handle in hexadecimal, as
// test_message_sender.exe takes it. Exits 1 when no such window exists.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring title;
bool found = false;
int stacking_rank = 0;  // of the window being looked at, counting from the top

std::wstring text_of(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring class_of(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

BOOL CALLBACK print_child(HWND child, LPARAM parent) {
    if (GetParent(child) != reinterpret_cast<HWND>(parent)) return TRUE;
    RECT box{};
    GetWindowRect(child, &box);
    std::wprintf(L"child %ls %ld %ld %ld %ld %ls\n", class_of(child).c_str(), box.left, box.top,
                 box.right - box.left, box.bottom - box.top, text_of(child).c_str());
    return TRUE;
}

BOOL CALLBACK print_window(HWND window, LPARAM) {
    const int rank = stacking_rank++;
    if (!IsWindowVisible(window) || text_of(window) != title) return TRUE;
    found = true;
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT frame{};
    GetWindowRect(window, &frame);
    const bool topmost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::wprintf(
        L"window %ls client %ld %ld %ld %ld frame %ld %ld %ld %ld enabled=%d topmost=%d "
        L"foreground=%d z=%d handle=%llx\n",
        class_of(window).c_str(), origin.x, origin.y, client.right, client.bottom, frame.left,
        frame.top, frame.right - frame.left, frame.bottom - frame.top,
        IsWindowEnabled(window) ? 1 : 0, topmost ? 1 : 0, GetForegroundWindow() == window ? 1 : 0,
        rank, static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    EnumChildWindows(window, print_child, reinterpret_cast<LPARAM>(window));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: window_info.exe TITLE\n");
        return 2;
    }
    title = argv[1];
    EnumWindows(print_window, 0);
    std::fflush(stdout);
    return found ? 0 : 1;
}
