// config.json on disk: created with the defaults on the first start, read and merged over the
// defaults afterwards, rewritten whole on every change.
//
// The file is UTF-8; a byte-order mark at its start, as Windows editors write, is passed over,
// and saves write none. A file that was read and is larger than `kMaxSettingsFileSize`, not
// valid JSON (UTF-16 and other encodings are not) or no object leaves the program on its
// defaults, and is kept under another name (config.json.unreadable, or with a number after it)
// when the first save replaces it. A file that could not be read at all (another program holds
// it, or it may not be read) leaves the program on its defaults too, but is never written over:
// each save reads it again first, and once that works writes the file's own settings with this
// run's changes laid over them. Every write goes to a temporary file of a name nothing has yet,
// beside the target, which then takes its place in one step, so a failed or interrupted save
// leaves the old file whole; a save that finds either file held by another program for a moment
// says so, and the caller tries again. When config.json is a symbolic link, the target is the
// file it leads to, and the link stays; a link that leads nowhere yet counts as a file that
// cannot be read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/json.hpp"

namespace tavrix {

// A larger file is not read: it counts as unreadable, and a save whose text would be larger is
// not written, so the program never writes a file it would refuse. It writes well under 1 KB, and
// keys added by hand stay far below this bound. Up to it, reading, parsing and merging take
// well under a second (0.6 s for 16 MiB of nothing but short keys), and the parsed form stays
// within a few hundred MB even for the most crowded content (one-digit numbers take eight
// times their file's size), so that a start stays quick and light on any machine.
inline constexpr std::size_t kMaxSettingsFileSize = 16 * 1024 * 1024;

// Lines of config.json end as text files do on Windows.
inline constexpr std::string_view kSettingsLineEnding = "\r\n";

// Waits `milliseconds` before a file that was busy is tried again.
using Pause = std::function<void(int milliseconds)>;
void sleep_for_ms(int milliseconds);

// Where a path leads once its symbolic links are followed; the path itself when it leads
// nowhere. The Windows program's is `final_path` (app_paths.hpp).
using LinkResolver = std::function<std::filesystem::path(const std::filesystem::path&)>;

// What reading a whole file came to. `busy`: another program holds it for a moment, or it is
// being removed; `failed`: it is there but could not be read (no permission, a folder, a link
// that leads nowhere, a read error). `missing`: nothing is there, not even a link.
struct FileRead {
    enum Kind { read, too_large, missing, busy, failed } kind;
    std::string bytes;  // all of them, when read
};

// Reads the file at a path, up to a number of bytes. The Windows program's is `read_file`
// (settings_file_calls.hpp).
using FileReader = std::function<FileRead(const std::filesystem::path&, std::size_t limit)>;

// What a save came to. `busy`: another program held the file or the new one for a moment, as
// virus scanners, indexers and sync clients do right after a write, or the file could not be
// read yet; the old file is unchanged and the same save may succeed a moment later.
struct SaveResult {
    enum Kind { saved, failed, busy } kind;

    explicit operator bool() const { return kind == saved; }
    friend bool operator==(const SaveResult&, const SaveResult&) = default;
};

// The last step of a save: the finished temporary file, to be put in the target's place.
struct Replacement {
    std::filesystem::path temporary;
    std::filesystem::path target;  // may not exist yet
    // Where the old file is kept as well (a file the program could not use, kept for its
    // owner): a name beside them that nothing has. Nothing: the old file goes.
    std::optional<std::filesystem::path> keep_old_as;
};

// Puts the new file in place of the target in one step, keeping the target's attributes and
// permissions: at every moment, a kill or a power cut included, the target holds its old text
// or the new one. An old file to be kept is copied to its name first, and that copy is removed
// again when the step fails. A target marked read-only (the user keeps the file as it is; on
// Windows the read-only attribute) or a folder is not replaced, and that fails at once: it is
// not worth waiting for. Busy while another program holds either file. The temporary file is
// the caller's to remove. The Windows program's is `replace_file` (file_replace.hpp).
using FileReplacer = std::function<SaveResult(const Replacement&)>;

// Removes the entry at a path only when it is a plain file itself: never a folder, and never
// a link or what it leads to. The Windows program's is `remove_plain_file`
// (settings_file_calls.hpp).
using PlainFileRemover = std::function<void(const std::filesystem::path&)>;

// The file operations of the settings file.
struct FileCalls {
    LinkResolver resolve;
    FileReader read;
    FileReplacer replace;
    PlainFileRemover remove_plain_file;
};

// The settings file at `config_path`, whatever path reaches it: the final path of the file that
// saves go to, in the final path of its folder, so that a file not created yet is named as it
// will be once it exists. Two paths that reach one file (a link to the folder or to the file, a
// drive letter mapped onto the folder) give one identity.
std::filesystem::path settings_identity(const std::filesystem::path& config_path,
                                        const LinkResolver& resolve);

// Puts right what saves that were cut short (the program killed, the power gone) left beside the
// file that saves go to, its temporary files config.json.<number>.tmp. When nothing is at
// `config_path`, not even a link, the newest of them that holds a whole settings object (a JSON
// object: a copy cut short is none) becomes the settings file. Then, once the settings file is
// there, the plain files among them are removed; never a folder, a link or any other file.
// Called only while no program can be saving to that file.
void recover_interrupted_saves(const std::filesystem::path& config_path, const FileCalls& calls);

class SettingsFile {
public:
    SettingsFile(std::filesystem::path path, FileCalls calls);

    // The settings mapping for this run. Writes the defaults when no file exists. A file that
    // another program holds is read again after each of the pauses of save_retry.hpp, through
    // `pause`.
    json::Value load_config(const Pause& pause = sleep_for_ms);

    // `key` has been changed in this run: when the file could not be read at start, saves lay
    // this run's changes over the file's own settings.
    void note_change(std::string_view key);

    // Writes the whole mapping. Not saved when it could not be written or its text would be
    // larger than `kMaxSettingsFileSize`; the old file is then unchanged. While the file has not
    // been read, it is read first; busy when another program still holds it, failed when it
    // still cannot be read.
    SaveResult save_config(const json::Value& config);

    const std::filesystem::path& path() const { return path_; }

private:
    enum class FileState {
        usable,            // read, created, or never there: `config` is what to write
        to_keep_aside,     // read but unusable: kept under another name by the first save
        unread,            // there, but could not be read: never written over
        read_after_start,  // read only by a save: its settings with this run's changes laid over
    };

    std::filesystem::path path_;
    FileCalls calls_;
    FileState state_ = FileState::usable;
    json::Value file_settings_;         // the file's own, once read after the start
    std::vector<std::string> changes_;  // the keys changed in this run, while they matter

    SaveResult write(const json::Value& settings);
};

}  // namespace tavrix
