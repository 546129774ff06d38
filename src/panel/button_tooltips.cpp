#include "panel/button_tooltips.hpp"

// after windows.h, which it needs
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "shell/system_library.hpp"
#include "shell/wide_text.hpp"

namespace tavrix {

void ButtonTooltips::create(HWND owner) {
    if (!library_) library_ = load_system_library(L"comctl32.dll");
    const auto init =
        find_function<decltype(&InitCommonControlsEx)>(library_.get(), "InitCommonControlsEx");
    if (init == nullptr) return;
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TAB_CLASSES};
    init(&classes);
    owner_ = owner;
    window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // A width no line reaches: a tip breaks into lines only where its text does.
    constexpr LPARAM kWidestTip = 32767;
    if (window_ != nullptr) SendMessageW(window_, TTM_SETMAXTIPWIDTH, 0, kWidestTip);
}

void ButtonTooltips::set(HWND button, std::string_view text) {
    if (window_ == nullptr) return;
    std::wstring tip = wide(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // uId is the button's handle, not a number, and the control subclasses the button to see its
    // mouse messages, so none need relaying.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner_;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = tip.data();
    if (std::find(tools_.begin(), tools_.end(), button) == tools_.end()) {
        SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        tools_.push_back(button);
    } else {
        SendMessageW(window_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// With the list emptied, set adds the buttons anew after another create; the library stays loaded.
void ButtonTooltips::forget() {
    owner_ = window_ = nullptr;
    tools_.clear();
}

}  // namespace tavrix
