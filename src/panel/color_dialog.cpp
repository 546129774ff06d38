#include "panel/color_dialog.hpp"

#include "shell/plausible_address.hpp"
#include "shell/system_library.hpp"
#include "shell/system_messages.hpp"

namespace tavrix {

// ChooseColorW has no title of its own to give; its hook sets it as the dialog opens.
UINT_PTR CALLBACK ColorDialog::on_dialog_message(HWND dialog, UINT message, WPARAM, LPARAM lparam) {
    const auto* options = plausible_pointer<CHOOSECOLORW>(lparam);
    if (message == WM_INITDIALOG && options != nullptr) {
        auto* self = reinterpret_cast<ColorDialog*>(options->lCustData);
        self->window_ = dialog;
        SetWindowTextW(dialog, self->title_.c_str());
    }
    return 0;  // the dialog's own handling goes on
}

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
    options.lCustData = reinterpret_cast<LPARAM>(this);
    options.lpfnHook = on_dialog_message;
    const PostedSystemMessageFilter while_open;  // the dialog runs a loop of its own
    const bool chosen = choose_color_(&options) != FALSE;
    window_ = nullptr;
    if (!chosen) return std::nullopt;
    return from_colorref(options.rgbResult);
}

}  // namespace tavrix
