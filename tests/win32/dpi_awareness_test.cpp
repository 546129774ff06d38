#include "shell/dpi_awareness.hpp"

#include <gtest/gtest.h>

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

// Whatever DPI the system runs at, a frame and an icon come at the DPI they are asked for.
TEST(DpiAwareness, FramesAndIconsAtTheDpiAskedFor) {
    struct Case {
        UINT dpi;
        int icon;
        int small_icon;
    };
    int previous_height = 0;
    for (const Case& at :
         {Case{96, 32, 16}, Case{120, 40, 20}, Case{144, 48, 24}, Case{192, 64, 32}}) {
        const std::optional<SIZE> expected =
            testing::system_window_size(SIZE{300, 100}, kCaptionedStyle, WS_EX_TOPMOST, at.dpi);
        ASSERT_TRUE(expected);
        const SIZE size =
            window_size_for_client(SIZE{300, 100}, kCaptionedStyle, WS_EX_TOPMOST, at.dpi);
        EXPECT_EQ(size.cx, expected->cx) << at.dpi;
        EXPECT_EQ(size.cy, expected->cy) << at.dpi;
        EXPECT_GT(size.cy, previous_height) << at.dpi;  // the caption grows with the DPI
        previous_height = size.cy;
        EXPECT_EQ(system_metric_for_dpi(SM_CXICON, at.dpi), at.icon);
        EXPECT_EQ(system_metric_for_dpi(SM_CXSMICON, at.dpi), at.small_icon);
    }
}

TEST(DpiAwareness, WithoutTheDpiAwareFormsFramesAndIconsAreTheSystemDpis) {
    const DpiAwareMetrics none;
    RECT expected{0, 0, 300, 100};
    AdjustWindowRectEx(&expected, kCaptionedStyle, FALSE, 0);
    const SIZE size = window_size_for_client(SIZE{300, 100}, kCaptionedStyle, 0, 192, none);
    EXPECT_EQ(size.cx, expected.right - expected.left);
    EXPECT_EQ(size.cy, expected.bottom - expected.top);
    EXPECT_EQ(system_metric_for_dpi(SM_CXICON, 192, none), GetSystemMetrics(SM_CXICON));
}

TEST(DpiAwareness, PrimaryMonitorDpiIsKnown) {
    enable_dpi_awareness();
    EXPECT_GE(primary_monitor_dpi(), 96u);
}

}  // namespace
}  // namespace tavrix
