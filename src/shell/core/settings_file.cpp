#include "shell/core/settings_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "shell/core/settings.hpp"

namespace tavrix {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The whole file, or nothing when it cannot be read or holds more than `limit` bytes.
std::optional<std::string> read_whole_file(const fs::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    std::array<char, 64 * 1024> chunk;
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Marked read-only (on Windows the file's read-only attribute, which the runtime reports as
// the missing write permission): the user keeps the file as it is, so it is not replaced.
bool is_read_only(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    return !error && fs::is_regular_file(status) &&
           (status.permissions() & fs::perms::owner_write) == fs::perms::none;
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

// The new text on its way to the target: removed again unless it was moved over it.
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

    SaveResult move_over(const fs::path& target, const FileReplacer& replace) {
        const SaveResult result = replace(path_, target);
        if (result) created_ = false;
        return result;
    }

private:
    fs::path path_;
    bool created_ = false;
};

}  // namespace

fs::path canonical_or_same(const fs::path& path) {
    std::error_code error;
    fs::path target = fs::canonical(path, error);
    return error ? path : target;
}

fs::path settings_identity(const fs::path& config_path, const LinkResolver& resolve) {
    const fs::path target = resolve(config_path);
    return resolve(target.parent_path()) / target.filename();
}

void remove_stale_temporary_files(const fs::path& config_path, const LinkResolver& resolve) {
    const fs::path target = resolve(config_path);
    std::error_code error;
    for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->symlink_status(error).type() == fs::file_type::regular &&
            is_temporary_name(entry->path().filename(), target)) {
            fs::remove(entry->path(), error);
        }
        error.clear();
    }
}

SaveResult rename_over(const fs::path& temporary, const fs::path& target) {
    std::error_code error;
    fs::rename(temporary, target, error);
    return SaveResult{error ? SaveResult::failed : SaveResult::saved};
}

SettingsFile::SettingsFile(fs::path path, LinkResolver resolve, FileReplacer replace)
    : path_(std::move(path)), resolve_(std::move(resolve)), replace_(std::move(replace)) {}

json::Value SettingsFile::load_config() {
    if (is_missing(path_)) {
        json::Value defaults = default_settings();
        save_config(defaults);
        return defaults;
    }
    const std::optional<std::string> text = read_whole_file(path_, kMaxSettingsFileSize);
    std::optional<json::Value> parsed;
    if (text) {
        std::string_view content = *text;
        if (content.starts_with(kUtf8ByteOrderMark))
            content.remove_prefix(kUtf8ByteOrderMark.size());
        parsed = json::parse(content);
    }
    if (!parsed || !parsed->is_object()) {
        unreadable_file_to_keep_ = true;
        return default_settings();
    }
    return merge_over_defaults(std::move(*parsed));
}

SaveResult SettingsFile::save_config(const json::Value& config) {
    constexpr SaveResult kFailed{SaveResult::failed};
    const std::string text = json::write(config, kSettingsLineEnding);
    if (text.size() > kMaxSettingsFileSize) return kFailed;
    const fs::path target = resolve_(path_);
    if (is_read_only(target)) return kFailed;
    // A number that starts at random: names left behind by an earlier run are passed over
    // at once, and no other program writing beside the same file picks the same one.
    const std::uint32_t start = std::random_device{}();
    const std::optional<fs::path> temporary_name = first_unused([&](int attempt) {
        return temporary_file_name(target, start + static_cast<std::uint32_t>(attempt));
    });
    if (!temporary_name) return kFailed;
    TemporaryFile temporary(*temporary_name);
    if (!temporary.write(text)) return kFailed;
    if (unreadable_file_to_keep_ && !keep_unreadable_file(target)) return kFailed;
    return temporary.move_over(target, replace_);
}

bool SettingsFile::keep_unreadable_file(const fs::path& file) {
    if (is_missing(file)) {
        unreadable_file_to_keep_ = false;  // gone since start: nothing left to keep
        return true;
    }
    const std::optional<fs::path> kept = first_unused([&file](int attempt) {
        return with_suffix(file,
                           attempt == 1 ? ".unreadable" : ".unreadable-" + std::to_string(attempt));
    });
    if (!kept) return false;
    std::error_code error;
    fs::rename(file, *kept, error);
    if (error) return false;
    unreadable_file_to_keep_ = false;
    return true;
}

}  // namespace tavrix
