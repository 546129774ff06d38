// Shared helpers of the Win32 tests: a fresh folder for the program's files, and a way to let
// the event loop run for a while.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "shell/app_paths.hpp"
#include "shell/dpi_awareness.hpp"
#include "shell/screen_grid_overlay.hpp"

namespace tavrix::testing {

// A temporary application folder, removed at the end of the test.
class AppFolder {
public:
    AppFolder() {
        static int made = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("tavrix-win32-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(GetTickCount64()) + "-" + std::to_string(++made));
        std::filesystem::create_directories(path_);
    }
    ~AppFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    AppFolder(const AppFolder&) = delete;
    AppFolder& operator=(const AppFolder&) = delete;

    AppPaths paths() const { return AppPaths::for_directory(path_); }
    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Copies the program's real resource files (placed beside the test program by the build).
    void add_resource(const std::string& name) const {
        wchar_t module[MAX_PATH];
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        std::filesystem::copy_file(
            std::filesystem::path(module).parent_path() / "test-resources" / name, path_ / name);
    }

private:
    std::filesystem::path path_;
};

// Lets the program's event loop run for `milliseconds`, or until it has ended.
inline void pump_for(ScreenGridOverlay& app, int milliseconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    while (GetTickCount64() < end && !app.closed()) {
        app.process_pending_events();
        Sleep(5);
    }
}

// Lets the event loop run until `done()` holds (true) or `timeout_ms` has passed (false).
template <typename Condition>
bool pump_until(ScreenGridOverlay& app, Condition done, int timeout_ms = 3000) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
    while (!done()) {
        if (GetTickCount64() >= end || app.closed()) return false;
        app.process_pending_events();
        Sleep(5);
    }
    return true;
}

// Counts the pointer sampler's timer messages that this thread takes for `overlay` while it
// lives, as the program's loop takes them.
class SamplerTicks {
public:
    explicit SamplerTicks(HWND overlay)
        : hook_(SetWindowsHookExW(WH_GETMESSAGE, &count, nullptr, GetCurrentThreadId())) {
        overlay_ = overlay;
        ticks_ = 0;
    }
    SamplerTicks(const SamplerTicks&) = delete;
    SamplerTicks& operator=(const SamplerTicks&) = delete;

    static int ticks() { return ticks_; }

private:
    static LRESULT CALLBACK count(int code, WPARAM removed, LPARAM message) {
        const auto& taken = *reinterpret_cast<const MSG*>(message);
        if (code == HC_ACTION && removed == PM_REMOVE && taken.message == WM_TIMER &&
            taken.hwnd == overlay_ && taken.wParam == kPointerSampleTimer) {
            ++ticks_;
        }
        return CallNextHookEx(nullptr, code, removed, message);
    }

    static inline HWND overlay_ = nullptr;
    static inline int ticks_ = 0;
    WindowsHook hook_;
};

// Lets the event loop run until the pointer sampler's timer has fired `samples` more times and
// each of them has been handled (false if that takes longer than a few seconds).
inline bool pump_samples(ScreenGridOverlay& app, int samples) {
    const SamplerTicks ticks(app.root.get());
    return pump_until(app, [samples] { return SamplerTicks::ticks() >= samples; });
}

// What the system sends a window registered for the session's changes as the session changes
// (`change`: WTS_SESSION_LOCK, WTS_REMOTE_DISCONNECT...).
inline void tell_session_change(HWND window, WPARAM change) {
    SendMessageW(window, WM_WTSSESSION_CHANGE, change, 1);
}

// What the system sends a window registered for power setting `setting` as its value becomes
// `value` (for GUID_CONSOLE_DISPLAY_STATE: 0 off, 1 on, 2 dimmed).
inline void tell_power_setting(HWND window, const GUID& setting, DWORD value) {
    alignas(
        POWERBROADCAST_SETTING) unsigned char told[sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD)];
    auto* header = reinterpret_cast<POWERBROADCAST_SETTING*>(told);
    header->PowerSetting = setting;
    header->DataLength = sizeof(value);
    CopyMemory(header->Data, &value, sizeof(value));
    SendMessageW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(told));
}

// Kills every timer of `window` with a small id (as the program numbers its timers) and
// returns the ids of those that were set.
inline std::vector<UINT_PTR> kill_timers(HWND window) {
    std::vector<UINT_PTR> were_set;
    for (UINT_PTR id = 1; id <= 32; ++id) {
        if (KillTimer(window, id)) were_set.push_back(id);
    }
    return were_set;
}

// Lets every message that waits in the queue now be handled (and those they post): once it
// returns, whatever a message posted before would have done has been done.
inline void handle_waiting_messages(ScreenGridOverlay& app) {
    do {
        app.process_pending_events();
    } while (!app.closed() && HIWORD(GetQueueStatus(QS_POSTMESSAGE)) != 0);
}

// Lets the event loop run until the start-up callbacks have run: the first drawing of the grid
// and the click-through styles (false if that takes longer than a few seconds).
inline bool pump_past_start(ScreenGridOverlay& app) {
    return pump_until(app, [&app] {
        return app.canvas && !app.canvas->items().empty() &&
               (GetWindowLongPtrW(app.root.get(), GWL_EXSTYLE) & kClickThroughStyles) ==
                   kClickThroughStyles;
    });
}

// Another program (test-tools/test_message_sender.exe) sends `message` to `window`; the program's
// event loop runs until the sender has had its answer.
inline void send_from_another_program(ScreenGridOverlay& app, HWND window, UINT message,
                                      WPARAM wparam, LPARAM lparam) {
    wchar_t command[512];
    std::swprintf(command, 512, L"\"%ls\\test_message_sender.exe\" %llx %x %llx %llx",
                  TAVRIX_TEST_TOOLS,
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)), message,
                  static_cast<unsigned long long>(wparam), static_cast<unsigned long long>(lparam));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    CloseHandle(process.hThread);
    const KernelHandle sender(process.hProcess);
    const auto answered = [&sender] {
        return WaitForSingleObject(sender.get(), 0) == WAIT_OBJECT_0;
    };
    // The answer may end the program, whose windows then answer no more.
    pump_until(app, answered, 20000);
    ASSERT_EQ(WaitForSingleObject(sender.get(), 20000), WAIT_OBJECT_0);
    DWORD exit_code = 1;
    GetExitCodeProcess(sender.get(), &exit_code);
    EXPECT_EQ(exit_code, 0u) << "the message was not delivered";
}

// True when nobody holds the keys: the test could register them (and let them go again).
inline bool free_to_register(UINT modifiers, UINT key) {
    if (!RegisterHotKey(nullptr, 0x7000, modifiers, key)) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
        return false;
    }
    UnregisterHotKey(nullptr, 0x7000);
    return true;
}

inline LONG_PTR ex_style(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE); }

inline std::wstring window_title(HWND window) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    return title;
}

}  // namespace tavrix::testing

namespace tavrix::testing {

// What a click on a button tells its parent, sent at once or posted to the queue.
inline void press(HWND button) {
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}
inline void post_press(HWND button) {
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

inline RECT window_rect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// A window's rectangle relative to its parent's client area.
inline RECT child_rect(HWND child) {
    RECT rect = window_rect(child);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A window's children, first to last (also the order Tab follows).
inline std::vector<HWND> child_windows(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

inline Box box_of(const RECT& rect) {
    return Box{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The height of the font a control draws with (negative: the height of its characters).
inline int font_height(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    return font.lfHeight;
}

// What the system does as it moves `window` onto a monitor of `dpi`: it asks the window for its
// size there, then tells it of the new DPI with a place of that size at `corner`, which this
// returns. (Wine runs every window at one DPI: the window's own DPI stays what it was.)
inline RECT tell_of_new_dpi(HWND window, UINT dpi, POINT corner) {
    SIZE answer{1, 1};
    EXPECT_TRUE(SendMessageW(window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&answer)));
    const RECT suggested{corner.x, corner.y, corner.x + answer.cx, corner.y + answer.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return suggested;
}

inline SIZE client_size(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

}  // namespace tavrix::testing
