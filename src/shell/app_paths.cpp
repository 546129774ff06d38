#include "shell/app_paths.hpp"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "shell/system_library.hpp"
#include "shell/win32_handles.hpp"

namespace tavrix {

namespace {

constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

// Room for what the program puts after a path it was given: "\config.json", then
// ".unreadable-1000" or a temporary file's ".4294967295.tmp".
constexpr std::size_t kRoomForNamesAfter = 32;

bool fits_plain(std::size_t length) {
    return length + kRoomForNamesAfter < MAX_PATH || plain_long_paths_work();
}

// `path` in a form the system opens at any length.
std::wstring openable(const std::wstring& path) {
    if (fits_plain(path.size()) || path.starts_with(kLongPathPrefix)) return path;
    if (path.starts_with(L"\\\\")) return std::wstring(kLongUncPrefix) + path.substr(2);
    if (path.size() > 2 && path[1] == L':') return std::wstring(kLongPathPrefix) + path;
    return path;  // relative: the system resolves it, as far as it can
}

std::wstring module_file_name() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

bool plain_long_paths_work() {
    using RtlAreLongPathsEnabledFunction = BOOLEAN(WINAPI*)();
    static const bool enabled = [] {
        const auto are_long_paths_enabled = find_function<RtlAreLongPathsEnabledFunction>(
            GetModuleHandleW(L"ntdll.dll"), "RtlAreLongPathsEnabled");
        return are_long_paths_enabled != nullptr && are_long_paths_enabled() != FALSE;
    }();
    return enabled;
}

std::optional<std::wstring> final_path_of(HANDLE file) {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                             VOLUME_NAME_DOS);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                           VOLUME_NAME_DOS);
    }
    if (length == 0 || length >= buffer.size()) return std::nullopt;
    buffer.resize(length);
    return buffer;
}

std::filesystem::path final_path(const std::filesystem::path& path) {
    const FileHandle file(CreateFileW(openable(path.native()).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return path;
    const std::optional<std::wstring> system_path = final_path_of(file.get());
    // Wine cannot tell a final path longer than MAX_PATH: the path as it was opened stands in.
    if (!system_path) return openable(path.native());
    // The plain form where it serves: shorter, and the form the C runtime's file functions take.
    std::wstring_view resolved = *system_path;
    if (resolved.starts_with(kLongUncPrefix)) {
        std::wstring plain = L"\\\\" + std::wstring(resolved.substr(kLongUncPrefix.size()));
        return fits_plain(plain.size()) ? plain : *system_path;
    }
    if (resolved.starts_with(kLongPathPrefix)) {
        resolved.remove_prefix(kLongPathPrefix.size());
        if (!fits_plain(resolved.size())) return *system_path;
    }
    return std::wstring(resolved);
}

AppPaths AppPaths::for_directory(const std::filesystem::path& app_dir) {
    AppPaths paths;
    paths.app_dir = app_dir;
    paths.resource_dir = app_dir;
    paths.config_path = app_dir / "config.json";
    paths.icon_path = paths.resource_dir / "favicon.ico";
    paths.mag_glass_path = paths.resource_dir / "MagGlass100.png";
    paths.large_mag_glass_path = paths.resource_dir / "MagGlass400.png";
    return paths;
}

AppPaths running_app_paths() {
    return AppPaths::for_directory(final_path(module_file_name()).parent_path());
}

}  // namespace tavrix
