#include "shell/dpi_awareness.hpp"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

int process_dpi_awareness() {
    using GetAwareness = HRESULT(WINAPI*)(HANDLE, int*);
    const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto get = reinterpret_cast<GetAwareness>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetProcessDpiAwareness")));
    int awareness = -1;
    if (get) get(nullptr, &awareness);
    FreeLibrary(shcore);
    return awareness;
}

TEST(DpiAwareness, AsksShcoreForPerMonitorAwareness) {
    EXPECT_EQ(enable_dpi_awareness_from(L"shcore.dll", L"user32.dll"),
              DpiAwarenessCall::per_monitor);
    EXPECT_EQ(process_dpi_awareness(), 2);
    // Already set: the call's error code is no reason to try the fallback.
    EXPECT_EQ(enable_dpi_awareness_from(L"shcore.dll", L"user32.dll"),
              DpiAwarenessCall::per_monitor);
}

TEST(DpiAwareness, FallsBackToSetProcessDpiAwareWithoutShcore) {
    EXPECT_EQ(enable_dpi_awareness_from(L"no-such-shcore.dll", L"user32.dll"),
              DpiAwarenessCall::system_wide);
    EXPECT_TRUE(IsProcessDPIAware());
}

TEST(DpiAwareness, GoesOnWithoutEitherFunction) {
    EXPECT_EQ(enable_dpi_awareness_from(L"no-such-shcore.dll", L"no-such-user32.dll"),
              DpiAwarenessCall::none);
}

TEST(DpiAwareness, WindowDpiIsKnown) {
    enable_dpi_awareness();
    EXPECT_GE(window_dpi(GetDesktopWindow()), 96u);
}

}  // namespace
}  // namespace tavrix
