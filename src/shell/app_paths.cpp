#include "shell/app_paths.hpp"

#include <windows.h>

#include <string>
#include <string_view>

#include "shell/win32_handles.hpp"

namespace tavrix {

namespace {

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

std::filesystem::path final_path(const std::filesystem::path& path) {
    const FileHandle file(CreateFileW(path.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return path;
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file.get(), buffer.data(),
                                             static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(file.get(), buffer.data(),
                                           static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
    }
    if (length == 0 || length >= buffer.size()) return path;
    buffer.resize(length);
    std::wstring_view resolved = buffer;
    if (resolved.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + std::wstring(resolved.substr(8));
    if (resolved.starts_with(L"\\\\?\\")) resolved.remove_prefix(4);
    return std::wstring(resolved);
}

AppPaths AppPaths::for_directory(const std::filesystem::path& app_dir) {
    AppPaths paths;
    paths.app_dir = app_dir;
    paths.resource_dir = app_dir;
    paths.config_path = app_dir / "config.json";
    paths.icon_path = paths.resource_dir / "favicon.ico";
    paths.mag_glass_path = paths.resource_dir / "MagGlass100.png";
    return paths;
}

AppPaths running_app_paths() {
    return AppPaths::for_directory(final_path(module_file_name()).parent_path());
}

}  // namespace tavrix
