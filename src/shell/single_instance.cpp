#include "shell/single_instance.hpp"

#include <cstdint>
#include <cwchar>

#include "panel/core/control_window_place.hpp"

namespace tavrix {

namespace {

// Names of kernel objects may not hold backslashes, so the settings file's path is named by
// its hash (FNV-1a over the path in lower case, as Windows compares paths).
std::wstring name_for(const std::filesystem::path& settings_identity) {
    std::wstring path = std::filesystem::absolute(settings_identity).wstring();
    CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
    std::uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : path) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t digits[17] = {};
    std::swprintf(digits, 17, L"%016llx", static_cast<unsigned long long>(hash));
    return std::wstring(L"Tavrix-") + digits;
}

// A window that lies entirely off every monitor (moved there, or its monitor gone) goes to the
// corner of the nearest monitor's work area.
void bring_onto_a_monitor(HWND window) {
    if (MonitorFromWindow(window, MONITOR_DEFAULTTONULL) != nullptr) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    SetWindowPos(window, nullptr, monitor.rcWork.left + kControlWindowInset,
                 monitor.rcWork.top + kControlWindowInset, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::wstring SingleInstance::mutex_name(const std::filesystem::path& settings_identity) {
    return L"Local\\" + name_for(settings_identity);
}

SingleInstance::SingleInstance(const std::filesystem::path& settings_identity) {
    const std::wstring name = mutex_name(settings_identity);
    mutex_.reset(CreateMutexW(nullptr, TRUE, name.c_str()));
    const DWORD error = GetLastError();
    // A copy run as administrator makes a mutex that a copy started normally may not open: that
    // copy is running. Without the mutex for any other reason nothing can be told, and the
    // program runs.
    first_ = mutex_ ? error != ERROR_ALREADY_EXISTS : error != ERROR_ACCESS_DENIED;
    const std::wstring window_name = name + L"-window";
    published_window_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                               sizeof(std::uint64_t), window_name.c_str()));
    // The running copy's window may still be there to read where it cannot be written.
    if (!published_window_ && !first_) {
        published_window_.reset(OpenFileMappingW(FILE_MAP_READ, FALSE, window_name.c_str()));
    }
}

SingleInstance::~SingleInstance() {
    if (holds_lock()) ReleaseMutex(mutex_.get());
}

bool SingleInstance::take_over_from_ending_copy(DWORD wait_ms) {
    if (first_ || !mutex_) return first_;
    constexpr DWORD kLookEveryMs = 50;
    const ULONGLONG end = GetTickCount64() + wait_ms;
    while (published_window() == nullptr) {
        const DWORD waited = WaitForSingleObject(mutex_.get(), kLookEveryMs);
        // Abandoned: the other program ended without letting go, as a process does.
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            first_ = true;
            return true;
        }
        if (GetTickCount64() >= end) return false;
    }
    return false;
}

HWND SingleInstance::published_window() const {
    if (!published_window_) return nullptr;
    const MappedView view(MapViewOfFile(published_window_.get(), FILE_MAP_READ, 0, 0, 0));
    if (!view) return nullptr;
    const auto window = reinterpret_cast<HWND>(
        static_cast<std::uintptr_t>(*static_cast<const std::uint64_t*>(view.get())));
    return window != nullptr && IsWindow(window) ? window : nullptr;
}

void SingleInstance::publish(HWND control_window) const {
    if (!published_window_) return;
    const MappedView view(MapViewOfFile(published_window_.get(), FILE_MAP_WRITE, 0, 0, 0));
    if (view)
        *static_cast<std::uint64_t*>(view.get()) = reinterpret_cast<std::uintptr_t>(control_window);
}

void SingleInstance::bring_first_to_front() const {
    const HWND window = published_window();
    // None yet while the first program is still starting: its windows appear by themselves.
    if (window == nullptr) return;
    // Hidden from the notification icon, or minimised: shown as it was.
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    } else if (!IsWindowVisible(window)) {
        ShowWindow(window, SW_SHOW);
    }
    // While the About window or the colour dialog holds the input, that is the window the user
    // can act on; so Windows does when a disabled owner is clicked.
    HWND front = window;
    if (!IsWindowEnabled(window)) {
        const HWND popup = GetLastActivePopup(window);
        if (popup != nullptr && IsWindowVisible(popup) && IsWindowEnabled(popup)) front = popup;
    }
    bring_onto_a_monitor(window);
    if (front != window) bring_onto_a_monitor(front);
    SetForegroundWindow(front);
}

}  // namespace tavrix
