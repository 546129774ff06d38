// The structure a message's LPARAM points to, checked only as far as an address can be: any
// program can post or send any message to a window, with any LPARAM. The check refuses null,
// the lowest 64 KB, addresses past the highest application address and misaligned ones; it
// cannot tell who sent the message (system_messages.hpp tells the system's from others').
#pragma once

#include <windows.h>

#include <cstdint>

namespace tavrix {

// Whether `address` can be that of a T in this process: Windows never maps the lowest 64 KB of
// an address space, gives no program an address above its highest application address and
// aligns the structures it passes. (It cannot tell whether the memory there holds a T.)
template <typename T>
bool plausible_address_of(LPARAM address) {
    static const auto highest = [] {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        return reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress);
    }();
    const auto value = static_cast<std::uintptr_t>(address);
    return value >= 0x10000 && value <= highest - sizeof(T) && value % alignof(T) == 0;
}

// The T at `address`, or nullptr when there can be none.
template <typename T>
T* plausible_pointer(LPARAM address) {
    return plausible_address_of<T>(address) ? reinterpret_cast<T*>(address) : nullptr;
}

}  // namespace tavrix
