#include "shell/dpi_awareness.hpp"

#include <gtest/gtest.h>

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

TEST(DpiAwareness, PrimaryMonitorDpiIsKnown) {
    enable_dpi_awareness();
    EXPECT_GE(primary_monitor_dpi(), 96u);
}

}  // namespace
}  // namespace tavrix
