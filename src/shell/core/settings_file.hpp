// config.json on disk: created with the defaults on the first start, read and merged over the
// defaults afterwards, rewritten whole on every change.
//
// The file is UTF-8; a byte-order mark at its start, as Windows editors write, is passed over,
// and saves write none. A file that cannot be read, is larger than `kMaxSettingsFileSize`, is
// not valid JSON (UTF-16 and other encodings are not) or holds no object leaves the program on
// its defaults; the file is kept under another name (config.json.unreadable, or with a number
// after it) before the first save replaces it. Every write goes to a temporary file of a name
// nothing has yet, beside the target, which is then put in its place, so a failed or
// interrupted save leaves the old file whole; a save that finds either file held by another
// program for a moment says so, and the caller tries again. A file marked read-only is never
// replaced: its save fails as in a folder that cannot be written. When config.json is a
// symbolic link, the target is the file it leads to, and the link stays.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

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

// Where a path leads once its symbolic links are followed; the path itself when it leads
// nowhere.
using LinkResolver = std::function<std::filesystem::path(const std::filesystem::path&)>;

// std::filesystem's view of links. The MinGW runtime sees none, so the Windows program passes
// the system's own view instead (`final_path` in app_paths.hpp).
std::filesystem::path canonical_or_same(const std::filesystem::path& path);

// What a save came to. `busy`: another program held the file or the new one for a moment, as
// virus scanners, indexers and sync clients do right after a write; the old file is unchanged
// and the same save may succeed a moment later.
struct SaveResult {
    enum Kind { saved, failed, busy } kind;

    explicit operator bool() const { return kind == saved; }
    friend bool operator==(const SaveResult&, const SaveResult&) = default;
};

// Moves the finished temporary file over the target (which may not exist yet), so that
// afterwards the target holds either its old text or the new one, whole.
using FileReplacer = std::function<SaveResult(const std::filesystem::path& temporary,
                                              const std::filesystem::path& target)>;

// std::filesystem's rename, which knows no busy files. The Windows program passes the system's
// own replace instead (`replace_file` in file_replace.hpp), which also flushes the new file to
// disk first.
SaveResult rename_over(const std::filesystem::path& temporary, const std::filesystem::path& target);

// The settings file at `config_path`, whatever path reaches it: the final path of the file that
// saves go to, in the final path of its folder, so that a file not created yet is named as it
// will be once it exists. Two paths that reach one file (a link to the folder or to the file, a
// drive letter mapped onto the folder) give one identity.
std::filesystem::path settings_identity(const std::filesystem::path& config_path,
                                        const LinkResolver& resolve);

// Removes what saves that were cut short (the program killed, the power gone) left beside the
// file that saves go to: files named as a save's temporary file, config.json.<number>.tmp; never
// a folder, a link or any other file. Called only while no program can be saving to that file.
void remove_stale_temporary_files(const std::filesystem::path& config_path,
                                  const LinkResolver& resolve);

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path, LinkResolver resolve = canonical_or_same,
                          FileReplacer replace = rename_over);

    // The settings mapping for this run. Writes the defaults when no file exists.
    json::Value load_config();

    // Writes the whole mapping. Not saved when it could not be written or its text would be
    // larger than `kMaxSettingsFileSize`; the old file is then unchanged.
    SaveResult save_config(const json::Value& config);

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    LinkResolver resolve_;
    FileReplacer replace_;
    bool unreadable_file_to_keep_ = false;

    bool keep_unreadable_file(const std::filesystem::path& file);
};

}  // namespace tavrix
