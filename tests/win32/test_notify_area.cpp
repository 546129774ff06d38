// A stand-in for the notification area's side of the program's icon: tells the program's
// control window what the notification area tells it when the icon is clicked, as it does
// (SendNotifyMessage; version 4: the event and the icon's id in lParam, the anchor point in
// wParam), or tells every top-level window that the taskbar was made anew, as Explorer does
// when it starts again.
//   test_notify_area.exe select X Y         a left click (NIN_SELECT)
//   test_notify_area.exe menu X Y           a right click, the menu key or Shift+F10
//   test_notify_area.exe taskbar-created
// Exits 1 when the program's control window is not there.
#include <windows.h>

#include <cwchar>
#include <string>

#include "panel/notify_icon.hpp"

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"taskbar-created") {
        return PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0) ? 0
                                                                                             : 1;
    }
    if (argc != 4) return 2;
    const std::wstring event = argv[1];
    const UINT code = event == L"select" ? NIN_SELECT : event == L"menu" ? WM_CONTEXTMENU : 0;
    if (code == 0) return 2;
    const HWND controls = FindWindowW(L"TavrixControls", nullptr);
    if (controls == nullptr) return 1;
    const auto x = static_cast<WORD>(std::wcstol(argv[2], nullptr, 10));
    const auto y = static_cast<WORD>(std::wcstol(argv[3], nullptr, 10));
    return SendNotifyMessageW(controls, tavrix::kNotifyIconMessage, MAKEWPARAM(x, y),
                              MAKELPARAM(code, tavrix::kNotifyIconId))
               ? 0
               : 1;
}
