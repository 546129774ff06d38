#include "shell/core/settings_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "shell/core/save_retry.hpp"
#include "shell/core/settings.hpp"

namespace tavrix {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The settings a file's bytes hold, laid over the defaults; nothing when they are not UTF-8
// JSON holding an object.
std::optional<json::Value> settings_in(std::string_view bytes) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    std::optional<json::Value> parsed = json::parse(bytes);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return merge_over_defaults(std::move(*parsed));
}

// Nothing at `path`, not even a link leading nowhere. A file that opens is there, whatever its
// status said: in Windows builds whose C runtime is msvcrt, std::filesystem cannot tell the
// status of a path in the \\?\ form, which long paths keep.
bool is_missing(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::not_found &&
           !std::ifstream(path, std::ios::binary).is_open();
}

fs::path with_suffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// A save's temporary file beside `target`: its name, a dot, a number and ".tmp".
fs::path temporary_file_name(const fs::path& target, std::uint32_t number) {
    std::string suffix = ".";
    suffix += std::to_string(number);
    suffix += ".tmp";
    return with_suffix(target, suffix);
}

// Whether `name` is that of one of `target`'s temporary files, whatever its number. Compared
// in the system's own characters: names of other files need not convert to anything.
bool is_temporary_name(const fs::path& name, const fs::path& target) {
    using View = std::basic_string_view<fs::path::value_type>;
    const fs::path target_name = target.filename();
    const View text = name.native();
    const View prefix = target_name.native();
    constexpr std::string_view kEnd = ".tmp";
    if (text.size() <= prefix.size() + 1 + kEnd.size() || !text.starts_with(prefix) ||
        text[prefix.size()] != '.') {
        return false;
    }
    const View end = text.substr(text.size() - kEnd.size());
    if (!std::equal(end.begin(), end.end(), kEnd.begin())) return false;
    std::string digits;
    for (const auto c :
         text.substr(prefix.size() + 1, text.size() - prefix.size() - 1 - kEnd.size())) {
        if (c < '0' || c > '9') return false;
        digits.push_back(static_cast<char>(c));
    }
    std::uint32_t value = 0;
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && last == digits.data() + digits.size() &&
           std::to_string(value) == digits;
}

// The first of `name(1)`, `name(2)`... up to `name(1000)` that no file, folder or link has.
template <typename Name>
std::optional<fs::path> first_unused(const Name& name) {
    std::error_code error;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        fs::path candidate = name(attempt);
        if (fs::symlink_status(candidate, error).type() == fs::file_type::not_found) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The new text on its way to the target: removed again unless it was moved over it or has to
// stay.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        std::error_code error;
        if (created_) fs::remove(path_, error);
    }

    bool write(std::string_view text) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        created_ = out.is_open();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        return created_ && out;
    }

    const fs::path& path() const { return path_; }
    // Moved over the target, or kept: not removed.
    void release() { created_ = false; }

private:
    fs::path path_;
    bool created_ = false;
};

}  // namespace

void sleep_for_ms(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

fs::path canonical_or_same(const fs::path& path) {
    std::error_code error;
    fs::path target = fs::canonical(path, error);
    return error ? path : target;
}

FileRead read_with_streams(const fs::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code error;
        const bool missing = fs::symlink_status(path, error).type() == fs::file_type::not_found;
        return FileRead{missing ? FileRead::missing : FileRead::failed, {}};
    }
    std::string bytes;
    std::array<char, 64 * 1024> chunk;
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) return FileRead{FileRead::too_large, {}};
    }
    if (in.bad()) return FileRead{FileRead::failed, {}};
    return FileRead{FileRead::read, std::move(bytes)};
}

SaveResult rename_over(const Replacement& replacement) {
    std::error_code error;
    const fs::file_status target = fs::status(replacement.target, error);
    if (fs::exists(target)) {
        // On Windows the runtime reports the read-only attribute as the missing write permission.
        if (fs::is_directory(target) ||
            (target.permissions() & fs::perms::owner_write) == fs::perms::none) {
            return SaveResult{SaveResult::failed};
        }
        if (replacement.keep_old) {
            fs::rename(replacement.target, replacement.backup, error);
            if (error) return SaveResult{SaveResult::failed};
            fs::rename(replacement.temporary, replacement.target, error);
            if (!error) return SaveResult{SaveResult::saved};
            fs::rename(replacement.backup, replacement.target, error);  // the old file back
            return SaveResult{error ? SaveResult::busy : SaveResult::failed};
        }
    }
    fs::rename(replacement.temporary, replacement.target, error);
    return SaveResult{error ? SaveResult::failed : SaveResult::saved};
}

void remove_if_regular_file(const fs::path& path) {
    std::error_code error;
    if (fs::symlink_status(path, error).type() == fs::file_type::regular) fs::remove(path, error);
}

fs::path settings_identity(const fs::path& config_path, const LinkResolver& resolve) {
    const fs::path target = resolve(config_path);
    return resolve(target.parent_path()) / target.filename();
}

void remove_stale_temporary_files(const fs::path& config_path, const FileCalls& calls) {
    const fs::path target = calls.resolve(config_path);
    if (is_missing(target)) return;
    std::error_code error;
    for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (is_temporary_name(entry->path().filename(), target)) {
            calls.remove_plain_file(entry->path());
        }
    }
}

SettingsFile::SettingsFile(fs::path path, FileCalls calls)
    : path_(std::move(path)), calls_(std::move(calls)) {}

json::Value SettingsFile::load_config(const Pause& pause) {
    FileRead file = calls_.read(path_, kMaxSettingsFileSize);
    if (file.kind == FileRead::busy) {
        retry_while_busy(
            [&] {
                file = calls_.read(path_, kMaxSettingsFileSize);
                return file.kind == FileRead::busy;
            },
            0, pause);
    }
    switch (file.kind) {
        case FileRead::missing: {
            json::Value defaults = default_settings();
            write(defaults);
            return defaults;
        }
        case FileRead::busy:
        case FileRead::failed: state_ = FileState::unread; return default_settings();
        case FileRead::read:
            if (std::optional<json::Value> settings = settings_in(file.bytes)) return *settings;
            break;
        case FileRead::too_large: break;
    }
    state_ = FileState::to_keep_aside;
    return default_settings();
}

void SettingsFile::note_change(std::string_view key) {
    if (state_ != FileState::unread && state_ != FileState::read_after_start) return;
    if (std::find(changes_.begin(), changes_.end(), key) == changes_.end()) {
        changes_.emplace_back(key);
    }
}

SaveResult SettingsFile::save_config(const json::Value& config) {
    if (state_ == FileState::unread) {
        const FileRead file = calls_.read(path_, kMaxSettingsFileSize);
        switch (file.kind) {
            case FileRead::busy: return SaveResult{SaveResult::busy};
            case FileRead::failed: return SaveResult{SaveResult::failed};
            case FileRead::missing: state_ = FileState::usable; break;  // nothing to lose
            case FileRead::read:
                if (std::optional<json::Value> settings = settings_in(file.bytes)) {
                    file_settings_ = std::move(*settings);
                    state_ = FileState::read_after_start;
                    break;
                }
                [[fallthrough]];
            case FileRead::too_large: state_ = FileState::to_keep_aside; break;
        }
    }
    if (state_ != FileState::read_after_start) return write(config);
    json::Value settings = file_settings_;
    for (const std::string& key : changes_) {
        if (const json::Value* value = config.find(key)) settings.set(key, *value);
    }
    return write(settings);
}

SaveResult SettingsFile::write(const json::Value& settings) {
    constexpr SaveResult kFailed{SaveResult::failed};
    const std::string text = json::write(settings, kSettingsLineEnding);
    if (text.size() > kMaxSettingsFileSize) return kFailed;
    const fs::path target = calls_.resolve(path_);
    // A number that starts at random: names left behind by an earlier run are passed over
    // at once, and no other program writing beside the same file picks the same one.
    const std::uint32_t start = std::random_device{}();
    const auto temporary_name = [&](int attempt) {
        return temporary_file_name(target, start + static_cast<std::uint32_t>(attempt));
    };
    const std::optional<fs::path> temporary_path = first_unused(temporary_name);
    if (!temporary_path) return kFailed;
    TemporaryFile temporary(*temporary_path);
    if (!temporary.write(text)) return kFailed;
    const bool keep_old = state_ == FileState::to_keep_aside;
    const auto kept_name = [&target](int attempt) {
        return with_suffix(target,
                           attempt == 1 ? ".unreadable" : ".unreadable-" + std::to_string(attempt));
    };
    const std::optional<fs::path> backup =
        keep_old ? first_unused(kept_name) : first_unused(temporary_name);
    if (!backup) return kFailed;

    const SaveResult result =
        calls_.replace(Replacement{*temporary_path, target, *backup, keep_old});
    if (result) {
        temporary.release();
        if (keep_old) state_ = FileState::usable;
    }
    // A temporary file goes only while the target holds the old text or the new one.
    if (is_missing(target)) {
        temporary.release();
        left_beside_.push_back(*temporary_path);
        if (!keep_old) left_beside_.push_back(*backup);
    } else {
        for (const fs::path& file : left_beside_) calls_.remove_plain_file(file);
        left_beside_.clear();
    }
    return result;
}

}  // namespace tavrix
