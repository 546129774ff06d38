// The program's icon, read from favicon.ico in the resource directory. A missing or unreadable
// file is skipped without a word.
#include <system_error>

#include "shell/screen_grid_overlay.hpp"

namespace tavrix {

namespace {

IconHandle load_icon(const std::filesystem::path& path, int size) {
    return IconHandle(static_cast<HICON>(
        LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
}

}  // namespace

void ScreenGridOverlay::_apply_window_icon(HWND window) {
    std::error_code error;
    if (!std::filesystem::exists(paths_.icon_path, error)) return;
    if (!default_icon_big_) {
        default_icon_big_ = load_icon(paths_.icon_path, GetSystemMetrics(SM_CXICON));
        default_icon_small_ = load_icon(paths_.icon_path, GetSystemMetrics(SM_CXSMICON));
    }
    if (!default_icon_big_ || !default_icon_small_) return;
    // The icon serves every window of the program that has none of its own.
    for (HWND target : {window, root.get(), controls.get()}) {
        if (target == nullptr || SendMessageW(target, WM_GETICON, ICON_BIG, 0) != 0) continue;
        SendMessageW(target, WM_SETICON, ICON_BIG,
                     reinterpret_cast<LPARAM>(default_icon_big_.get()));
        SendMessageW(target, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(default_icon_small_.get()));
    }
}

}  // namespace tavrix
