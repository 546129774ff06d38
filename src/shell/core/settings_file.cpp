#include "shell/core/settings_file.hpp"

#include <algorithm>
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

// Writes `text` to a temporary file beside `target` and puts it in the target's place, keeping
// the old file under a name of its own when `keep_old`.
SaveResult write_text(const std::string& text, const fs::path& target, const FileReplacer& replace,
                      bool keep_old) {
    constexpr SaveResult kFailed{SaveResult::failed};
    if (text.size() > kMaxSettingsFileSize) return kFailed;
    // A number that starts at random: names left behind by an earlier run are passed over
    // at once, and no other program writing beside the same file picks the same one.
    const std::uint32_t start = std::random_device{}();
    const std::optional<fs::path> temporary_path = first_unused([&](int attempt) {
        return temporary_file_name(target, start + static_cast<std::uint32_t>(attempt));
    });
    if (!temporary_path) return kFailed;
    TemporaryFile temporary(*temporary_path);
    if (!temporary.write(text)) return kFailed;
    std::optional<fs::path> kept_name;
    if (keep_old) {
        kept_name = first_unused([&target](int attempt) {
            return with_suffix(
                target, attempt == 1 ? ".unreadable" : ".unreadable-" + std::to_string(attempt));
        });
        if (!kept_name) return kFailed;
    }
    const SaveResult result = replace(Replacement{*temporary_path, target, kept_name});
    if (result) temporary.release();
    return result;
}

// The bytes of the newest of `target`'s temporary files that holds a whole settings object.
std::optional<std::string> newest_complete_copy(const fs::path& target, const FileCalls& calls) {
    std::optional<std::string> newest;
    fs::file_time_type newest_time;
    std::error_code error;
    for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!is_temporary_name(entry->path().filename(), target)) continue;
        std::error_code time_error;
        const fs::file_time_type time = fs::last_write_time(entry->path(), time_error);
        if (time_error || (newest && time <= newest_time)) continue;
        FileRead copy = calls.read(entry->path(), kMaxSettingsFileSize);
        if (copy.kind != FileRead::read || !settings_in(copy.bytes)) continue;
        newest = std::move(copy.bytes);
        newest_time = time;
    }
    return newest;
}

}  // namespace

void sleep_for_ms(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

fs::path settings_identity(const fs::path& config_path, const LinkResolver& resolve) {
    const fs::path target = resolve(config_path);
    return resolve(target.parent_path()) / target.filename();
}

void recover_interrupted_saves(const fs::path& config_path, const FileCalls& calls) {
    const fs::path target = calls.resolve(config_path);
    if (calls.read(target, kMaxSettingsFileSize).kind == FileRead::missing) {
        const std::optional<std::string> copy = newest_complete_copy(target, calls);
        if (!copy || !write_text(*copy, target, calls.replace, false)) return;
    }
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
    const bool keep_old = state_ == FileState::to_keep_aside;
    const SaveResult result = write_text(json::write(settings, kSettingsLineEnding),
                                         calls_.resolve(path_), calls_.replace, keep_old);
    if (result && keep_old) state_ = FileState::usable;
    return result;
}

}  // namespace tavrix
