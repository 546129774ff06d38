// Owners for Windows handles and GDI objects: each frees its handle exactly once, when it is
// reset or goes out of scope. Move-only, like std::unique_ptr.
#pragma once

#include <windows.h>

#include <utility>

namespace tavrix {

template <typename Handle, typename Free>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Gives up ownership without freeing, for a handle the system has already freed.
    Handle release() { return std::exchange(handle_, nullptr); }

    void reset(Handle handle = nullptr) {
        if (handle_ != nullptr) Free{}(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

struct DestroyWindowFree {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct DeleteGdiObjectFree {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DeleteDcFree {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct DestroyIconFree {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct CloseHandleFree {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct UnmapViewFree {
    void operator()(void* view) const { UnmapViewOfFile(view); }
};
struct UnhookWinEventFree {
    void operator()(HWINEVENTHOOK hook) const { UnhookWinEvent(hook); }
};
struct UnhookWindowsHookFree {
    void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
struct DestroyMenuFree {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct FreeLibraryFree {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};

using WindowHandle = UniqueHandle<HWND, DestroyWindowFree>;
using MemoryDc = UniqueHandle<HDC, DeleteDcFree>;
using IconHandle = UniqueHandle<HICON, DestroyIconFree>;
using LibraryHandle = UniqueHandle<HMODULE, FreeLibraryFree>;
using MenuHandle = UniqueHandle<HMENU, DestroyMenuFree>;
using WinEventHook = UniqueHandle<HWINEVENTHOOK, UnhookWinEventFree>;
using WindowsHook = UniqueHandle<HHOOK, UnhookWindowsHookFree>;  // SetWindowsHookExW
// A kernel object whose "none" is nullptr (mutexes, events; not files).
using KernelHandle = UniqueHandle<HANDLE, CloseHandleFree>;
using MappedView = UniqueHandle<void*, UnmapViewFree>;  // MapViewOfFile
using FontHandle = UniqueHandle<HFONT, DeleteGdiObjectFree>;
using BitmapHandle = UniqueHandle<HBITMAP, DeleteGdiObjectFree>;
using BrushHandle = UniqueHandle<HBRUSH, DeleteGdiObjectFree>;
using RegionHandle = UniqueHandle<HRGN, DeleteGdiObjectFree>;

// A kernel handle whose "none" value is INVALID_HANDLE_VALUE (files).
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (valid()) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};

// A window's device context (GetDC), released when it goes out of scope.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// One WM_PAINT: BeginPaint now, EndPaint when the scope ends (which validates the update region).
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(window_, &paint_); }
    HDC dc() const { return dc_; }
    // The part of the client area to paint.
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Selects a GDI object into a device context for one scope and restores the previous one.
class SelectionScope {
public:
    SelectionScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;
    ~SelectionScope() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace tavrix
