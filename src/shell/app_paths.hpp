// Where the program's files are: the settings file beside the executable, the icon and the
// logo in the resource directory (the executable's directory: the program is not unpacked
// from a single-file package).
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tavrix {

struct AppPaths {
    std::filesystem::path app_dir;
    std::filesystem::path resource_dir;
    std::filesystem::path config_path;
    std::filesystem::path icon_path;
    std::filesystem::path mag_glass_path;        // the logo at its own size, 100 pixels
    std::filesystem::path large_mag_glass_path;  // the same logo drawn larger, read first

    // The paths for an executable in `app_dir`, with its resources in the same directory.
    static AppPaths for_directory(const std::filesystem::path& app_dir);
};

// The paths of the running executable, symbolic links resolved.
AppPaths running_app_paths();

// The path with every symbolic link and junction followed, as the system sees them (under Wine
// a Unix symbolic link too), or `path` itself when the system cannot tell (it leads nowhere).
// A path too long for MAX_PATH keeps the \\?\ form, unless the system takes long plain paths.
std::filesystem::path final_path(const std::filesystem::path& path);

// Whether the system takes plain paths longer than MAX_PATH from this process: long paths
// enabled on the machine, and declared in the manifest. Without that, only the \\?\ form
// reaches that far (Wine has no such switch).
bool plain_long_paths_work();

// The system's final path of an open file or folder, in the \\?\ form; nothing when the system
// cannot tell it (Wine, past MAX_PATH).
std::optional<std::wstring> final_path_of(HANDLE file);

}  // namespace tavrix
