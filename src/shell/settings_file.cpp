/*
 * Loads the settings as JSON merged over the defaults, and saves them by writing a temporary file
 * and renaming it over the target, so a failed write leaves the old settings in place. Loading a
 * file that exists but gives no JSON object sets a flag, and a later save must first move that
 * file aside or fail. Loading therefore has to come before the first save.
 */
#include "shell/settings_file.hpp"

#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "shell/settings.hpp"

namespace tavrix {

namespace fs = std::filesystem;

namespace {

// The whole file, or nothing when it cannot be read or holds more than `limit` bytes.
std::optional<std::string> read_whole_file(const fs::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    std::array<char, 64 * 1024> chunk;
    // The last read usually falls short and fails, yet its bytes count: 70,000 bytes arrive as
    // 65,536 and then 4,464.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

fs::path with_suffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

}  // namespace

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {}

json::Value SettingsFile::load_config() {
    std::error_code error;
    // Looks at a link itself, so a dangling one counts as present and is not replaced by defaults
    // here.
    if (fs::symlink_status(path_, error).type() == fs::file_type::not_found) {
        json::Value defaults = default_settings();
        save_config(defaults);
        return defaults;
    }
    const std::optional<std::string> text = read_whole_file(path_, kMaxSettingsFileSize);
    std::optional<json::Value> parsed;
    if (text) parsed = json::parse(*text);
    if (!parsed || !parsed->is_object()) {
        unreadable_file_to_keep_ = true;
        return default_settings();
    }
    return merge_over_defaults(std::move(*parsed));
}

bool SettingsFile::save_config(const json::Value& config) {
    const fs::path temporary = with_suffix(path_, ".tmp");
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string text = json::write(config, kSettingsLineEnding);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so a late write error shows in the check below, before the
        // rename.
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    // Comes after the complete write, so a failed write leaves the unreadable file under its own
    // name.
    if (unreadable_file_to_keep_ && !keep_unreadable_file()) {
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, path_, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

bool SettingsFile::keep_unreadable_file() {
    std::error_code error;
    if (fs::symlink_status(path_, error).type() == fs::file_type::not_found) {
        unreadable_file_to_keep_ = false;  // gone since start: nothing left to keep
        return true;
    }
    // Tries ".unreadable", then ".unreadable-2" and so on, skipping names already taken; when all
    // are taken, the flag stays set and the save fails.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const fs::path kept = with_suffix(
            path_, attempt == 1 ? ".unreadable" : ".unreadable-" + std::to_string(attempt));
        if (fs::symlink_status(kept, error).type() != fs::file_type::not_found) continue;
        fs::rename(path_, kept, error);
        if (error) return false;
        unreadable_file_to_keep_ = false;
        return true;
    }
    return false;
}

}  // namespace tavrix
