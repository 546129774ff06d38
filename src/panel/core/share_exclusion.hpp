// Leaving the Tavrix window and the About window out of screen captures (`hide_from_share`),
// so that someone watching a shared screen sees the whole grid. The grid is never left out.
#pragma once

#include <cstdint>

namespace tavrix {

// The display affinities the program asks for: WDA_NONE, and WDA_EXCLUDEFROMCAPTURE. A system
// older than Windows 10 version 2004 takes the latter as WDA_MONITOR, which shows a black box in
// the window's place: there nothing is asked for at all.
inline constexpr std::uint32_t kShownInCaptures = 0x00;
inline constexpr std::uint32_t kExcludedFromCaptures = 0x11;

// Whether Windows of this version (as RtlGetVersion reports it) leaves a window out of captures.
constexpr bool excludes_from_captures(std::uint32_t major, std::uint32_t minor,
                                      std::uint32_t build) {
    constexpr std::uint32_t kVersion2004Build = 19041;
    if (major != 10) return major > 10;
    return minor > 0 || build >= kVersion2004Build;
}

constexpr std::uint32_t share_affinity(bool hide_from_share) {
    return hide_from_share ? kExcludedFromCaptures : kShownInCaptures;
}

}  // namespace tavrix
