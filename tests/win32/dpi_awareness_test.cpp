#include "shell/dpi_awareness.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "panel/core/panel_layout.hpp"
#include "test_support.hpp"

namespace tavrix {
namespace {

TEST(DpiAwareness, AsksShcoreForPerMonitorAwareness) {
    EXPECT_EQ(enable_dpi_awareness_from(L"shcore.dll", L"user32.dll"),
              DpiAwarenessCall::per_monitor);
    // Already set (by the manifest, or by the call above): the call's error code is no reason to
    // try the fallback.
    EXPECT_EQ(enable_dpi_awareness_from(L"shcore.dll", L"user32.dll"),
              DpiAwarenessCall::per_monitor);
}

TEST(DpiAwareness, FallsBackToSetProcessDpiAwareWithoutShcore) {
    EXPECT_EQ(enable_dpi_awareness_from(L"no-such-shcore.dll", L"user32.dll"),
              DpiAwarenessCall::system_wide);
}

TEST(DpiAwareness, GoesOnWithoutEitherFunction) {
    EXPECT_EQ(enable_dpi_awareness_from(L"no-such-shcore.dll", L"no-such-user32.dll"),
              DpiAwarenessCall::none);
}

// Fonts are sized from this: a window the system cannot tell the DPI of (one already gone)
// takes the screen's, never 0.
TEST(DpiAwareness, AWindowWithoutADpiTakesTheScreens) {
    const HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    DestroyWindow(gone);
    const WindowDc screen(nullptr);
    EXPECT_EQ(window_dpi(gone), static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSY)));
}

constexpr DWORD kCaptionedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

constexpr SIZE kClient{300, 100};

// The client area of a real window of `style` and `ex_style` whose outer size is `outer`, as
// the system lays its frame out at the window's DPI.
SIZE client_of_real_window(SIZE outer, DWORD style, DWORD ex_style) {
    const HWND window = CreateWindowExW(ex_style, L"STATIC", L"", style, 0, 0, outer.cx, outer.cy,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    RECT client{};
    GetClientRect(window, &client);
    DestroyWindow(window);
    return SIZE{client.right, client.bottom};
}

UINT dpi_of_new_windows() {
    const HWND window = CreateWindowExW(0, L"STATIC", L"", kCaptionedStyle, 0, 0, 10, 10, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    const UINT dpi = window_dpi(window);
    DestroyWindow(window);
    return dpi;
}

// At the DPI the windows have, the outer size around a client area is that of a real window
// with that client area; at the other DPIs the frame and the caption grow with the DPI (Wine
// gives every window the one DPI, so no real window has them here). Icons come at the DPI asked
// for: 32 and 16 pixels at 96 DPI, scaled as the program's own lengths are.
TEST(DpiAwareness, FramesAndIconsAtTheDpiAskedFor) {
    const UINT real_dpi = dpi_of_new_windows();
    SIZE previous{0, 0};
    for (const UINT dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        const SIZE size = window_size_for_client(kClient, kCaptionedStyle, WS_EX_TOPMOST, dpi);
        if (dpi == real_dpi) {
            const SIZE client = client_of_real_window(size, kCaptionedStyle, WS_EX_TOPMOST);
            EXPECT_EQ(client.cx, kClient.cx);
            EXPECT_EQ(client.cy, kClient.cy);
        }
        EXPECT_GE(size.cx, previous.cx);
        EXPECT_GT(size.cy, previous.cy);  // the caption grows with the DPI
        previous = size;
        EXPECT_EQ(system_metric_for_dpi(SM_CXICON, dpi), scale_to_dpi(32, dpi));
        EXPECT_EQ(system_metric_for_dpi(SM_CXSMICON, dpi), scale_to_dpi(16, dpi));
    }
}

// Without the DPI-aware forms, whatever DPI is asked for: the frame of a real window, at the
// system's DPI, and the icon of that DPI.
TEST(DpiAwareness, WithoutTheDpiAwareFormsFramesAndIconsAreTheSystemDpis) {
    const DpiAwareMetrics none;
    const WindowDc screen(nullptr);
    const auto system_dpi = static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSY));
    for (const UINT dpi : {96u, 192u}) {
        SCOPED_TRACE(dpi);
        const SIZE size = window_size_for_client(kClient, kCaptionedStyle, 0, dpi, none);
        const SIZE client = client_of_real_window(size, kCaptionedStyle, 0);
        EXPECT_EQ(client.cx, kClient.cx);
        EXPECT_EQ(client.cy, kClient.cy);
        EXPECT_EQ(system_metric_for_dpi(SM_CXICON, dpi, none), scale_to_dpi(32, system_dpi));
    }
}

// The program's lengths at a DPI are rounded as the system's MulDiv rounds them.
TEST(DpiAwareness, LengthsScaleAsTheSystemScalesThem) {
    for (const UINT dpi : {72u, 96u, 120u, 144u, 168u, 192u, 240u, 288u}) {
        for (int length = -400; length <= 400; ++length) {
            ASSERT_EQ(scale_to_dpi(length, dpi), MulDiv(length, static_cast<int>(dpi), 96))
                << length << " at " << dpi;
        }
    }
}

// Stand-ins for user32's calls: the thread's awareness, and the windows whose frame was asked to
// be scaled.
DPI_AWARENESS_CONTEXT thread_awareness = nullptr;
std::vector<HWND> frames_scaled;
DPI_AWARENESS_CONTEXT WINAPI stand_in_thread_context() { return thread_awareness; }
BOOL WINAPI stand_in_contexts_equal(DPI_AWARENESS_CONTEXT a, DPI_AWARENESS_CONTEXT b) {
    return a == b;
}
BOOL WINAPI stand_in_enable(HWND window) {
    frames_scaled.push_back(window);
    return TRUE;
}

// Only under the first version of per-monitor awareness (Windows 10 1607) does the frame need
// the call; the second scales it by itself, the others do not scale it at all.
TEST(DpiAwareness, AsksForTheFrameToBeScaledOnlyUnderTheFirstPerMonitorAwareness) {
    const NonClientDpiScaling calls{stand_in_thread_context, stand_in_contexts_equal,
                                    stand_in_enable};
    const HWND window = reinterpret_cast<HWND>(0x1234);
    const struct {
        const char* what;
        DPI_AWARENESS_CONTEXT awareness;
        bool asks;
    } cases[] = {
        {"per monitor, first version", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, true},
        {"per monitor, second version", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, false},
        {"system-wide", DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, false},
        {"unaware", DPI_AWARENESS_CONTEXT_UNAWARE, false},
    };
    for (const auto& c : cases) {
        thread_awareness = c.awareness;
        frames_scaled.clear();
        EXPECT_EQ(scale_frame_with_dpi(window, calls), c.asks) << c.what;
        EXPECT_EQ(frames_scaled, c.asks ? std::vector<HWND>{window} : std::vector<HWND>{})
            << c.what;
    }
    // Before Windows 10 1607 none of the calls exists; without any one of them nothing is asked.
    thread_awareness = DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE;
    frames_scaled.clear();
    for (const NonClientDpiScaling& missing :
         {NonClientDpiScaling{},
          NonClientDpiScaling{nullptr, stand_in_contexts_equal, stand_in_enable},
          NonClientDpiScaling{stand_in_thread_context, nullptr, stand_in_enable},
          NonClientDpiScaling{stand_in_thread_context, stand_in_contexts_equal, nullptr}}) {
        EXPECT_FALSE(scale_frame_with_dpi(window, missing));
    }
    EXPECT_TRUE(frames_scaled.empty());
}

TEST(DpiAwareness, PrimaryMonitorDpiIsKnown) {
    enable_dpi_awareness();
    EXPECT_GE(primary_monitor_dpi(), 96u);
}

}  // namespace
}  // namespace tavrix
