#include "panel/color_dialog.hpp"

#include "shell/plausible_address.hpp"
#include "shell/system_library.hpp"

namespace tavrix {

namespace {

// ChooseColorW has no title of its own to give; its hook sets it as the dialog opens.
UINT_PTR CALLBACK set_title_on_open(HWND dialog, UINT message, WPARAM, LPARAM lparam) {
    const auto* options = plausible_pointer<CHOOSECOLORW>(lparam);
    if (message == WM_INITDIALOG && options != nullptr) {
        SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(options->lCustData));
    }
    return 0;  // the dialog's own handling goes on
}

}  // namespace

std::optional<Rgb> ColorDialog::choose(HWND owner, Rgb initial) {
    if (choose_color_ == nullptr) {
        library_ = load_system_library(L"comdlg32.dll");
        choose_color_ = find_function<decltype(&ChooseColorW)>(library_.get(), "ChooseColorW");
        if (choose_color_ == nullptr) return std::nullopt;
    }
    CHOOSECOLORW options{};
    options.lStructSize = sizeof(options);
    options.hwndOwner = owner;
    options.rgbResult = to_colorref(initial);
    options.lpCustColors = custom_colors_.data();
    options.Flags = CC_FULLOPEN | CC_RGBINIT | CC_ANYCOLOR | CC_ENABLEHOOK;
    options.lCustData = reinterpret_cast<LPARAM>(title_.c_str());
    options.lpfnHook = set_title_on_open;
    if (!choose_color_(&options)) return std::nullopt;
    return from_colorref(options.rgbResult);
}

}  // namespace tavrix
