// The settings file's last step with the system's own calls: the new file put in place of
// config.json, or the save reported busy while another program holds either file; and through a
// stand-in for the system's replace, every way it is documented to fail.
#include "shell/file_replace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;

// Another program's handle on a file, opened without sharing it, as a virus scanner may.
HANDLE open_unshared(const std::filesystem::path& file) {
    return CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}
// The handle closes when the returned object goes out of scope, so a block around it sets how long
// the other program holds the file.
FileHandle hold(const std::filesystem::path& file) { return FileHandle(open_unshared(file)); }
using Holders = std::deque<FileHandle>;

// As the tests below use them: busy leaves both files as they were, so the same save can be tried
// again, while failed stands for a state that waiting does not change, such as a folder in the
// target's place.
constexpr SaveResult kSaved{SaveResult::saved};
constexpr SaveResult kBusy{SaveResult::busy};
constexpr SaveResult kFailed{SaveResult::failed};

// config.json holding "old" and a save's new file holding "new" in a fresh folder.
struct SaveInProgress {
    SaveInProgress() {
        folder.write("config.json", "old");
        folder.write("config.json.1.tmp", "new");
    }
    // The backup name tells the two uses apart. By default it is config.json.2.tmp, a working name
    // that a plain save leaves nothing under; with keep_old it is config.json.unreadable, which
    // stays with the old text in it.
    Replacement replacement(bool keep_old = false) const {
        return {folder.path() / "config.json.1.tmp", folder.path() / "config.json",
                folder.path() / (keep_old ? "config.json.unreadable" : "config.json.2.tmp"),
                keep_old};
    }
    bool exists(const char* name) const { return std::filesystem::exists(folder.path() / name); }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted, and the expected lists in the
        // tests must be written in sorted order too.
        std::sort(names.begin(), names.end());
        return names;
    }

    AppFolder folder;
};

TEST(FileReplace, PutsTheNewFileInPlaceWhetherOrNotTheTargetExists) {
    for (const bool target_exists : {false, true}) {
        SCOPED_TRACE(target_exists);
        SaveInProgress save;
        if (!target_exists) std::filesystem::remove(save.folder.path() / "config.json");
        EXPECT_EQ(replace_file(save.replacement()), kSaved);
        EXPECT_EQ(save.folder.read("config.json"), "new");
        // The whole listing is compared, so a leftover temporary or backup file fails the test as
        // well.
        EXPECT_EQ(save.files(), std::vector<std::string>{"config.json"});
    }
}

TEST(FileReplace, KeepsTheOldFileUnderTheBackupNameWhenAsked) {
    SaveInProgress save;
    EXPECT_EQ(replace_file(save.replacement(true)), kSaved);
    EXPECT_EQ(save.folder.read("config.json"), "new");
    EXPECT_EQ(save.folder.read("config.json.unreadable"), "old");
    EXPECT_EQ(save.files(), (std::vector<std::string>{"config.json", "config.json.unreadable"}));
}

TEST(FileReplace, IsBusyWhileAnotherProgramHoldsEitherFile) {
    for (const char* held : {"config.json", "config.json.1.tmp"}) {
        SCOPED_TRACE(held);
        SaveInProgress save;
        {
            // The inner block closes this handle before the contents are read below; while it is
            // open without sharing, reading the held file would fail too.
            const FileHandle holder = hold(save.folder.path() / held);
            ASSERT_TRUE(holder.valid());
            EXPECT_EQ(replace_file(save.replacement()), kBusy);
        }
        EXPECT_EQ(save.folder.read("config.json"), "old");
        EXPECT_EQ(save.folder.read("config.json.1.tmp"), "new");
        // Two files mean that the attempt left nothing under the backup name.
        EXPECT_EQ(save.files().size(), 2u);
        // Let go of, the same files are put in place.
        EXPECT_EQ(replace_file(save.replacement()), kSaved);
        EXPECT_EQ(save.folder.read("config.json"), "new");
    }
}

TEST(FileReplace, AFolderOrAReadOnlyFileIsNotReplacedNorWaitedFor) {
    SaveInProgress save;
    const std::filesystem::path config = save.folder.path() / "config.json";
    ASSERT_TRUE(SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(replace_file(save.replacement()), kFailed);
    // Asking to keep the old file must not open another way round the read-only attribute, so both
    // forms are tried.
    EXPECT_EQ(replace_file(save.replacement(true)), kFailed);
    EXPECT_EQ(save.folder.read("config.json"), "old");
    // The attribute must survive as well: a replace that cleared it and then gave up would have
    // changed the user's file.
    EXPECT_NE(GetFileAttributesW(config.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(save.files().size(), 2u);
    // Cleared so that the file can be deleted to make room for the folder.
    SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_NORMAL);

    std::filesystem::remove(config);
    // The folder has something in it, so the check after the call can tell that its contents were
    // left alone too.
    std::filesystem::create_directories(config / "inside");
    EXPECT_EQ(replace_file(save.replacement()), kFailed);
    EXPECT_TRUE(std::filesystem::is_directory(config / "inside"));

    std::filesystem::remove(save.folder.path() / "config.json.1.tmp");
    EXPECT_EQ(replace_file(save.replacement()), kFailed);  // no new file to flush
}

// The system's replace (ReplaceFileW) may fail in each of the ways its documentation lists,
// some with the old file gone from its place; config.json then holds the old text or the new
// one, and where neither could be put back the files that hold them stay.
TEST(FileReplace, EveryFailureOfTheSystemsReplaceLeavesTheOldTextOrTheNew) {
    using Effect = void (*)(const Replacement&, Holders& holders);
    // Each effect puts the files in the state that the failed system call is to leave behind. The
    // effects are plain function pointers, which a lambda converts to only without captures, so
    // the handles they open go into the holders passed in.
    const Effect nothing = [](const Replacement&, Holders&) {};
    // Paired with the same error code as a case where nothing moved. With the target still there
    // the result is busy and the old text stays; with it gone the new file takes its place and the
    // save counts. The error code alone therefore cannot decide the outcome.
    const Effect target_gone = [](const Replacement& r, Holders&) {
        DeleteFileW(r.target.c_str());
    };
    // The expected result is busy with config.json back in place, so the old file has to be moved
    // back from the backup name. That holds with keep_old too: a save that did not happen leaves
    // no config.json.unreadable.
    const Effect old_to_backup = [](const Replacement& r, Holders&) {
        MoveFileExW(r.target.c_str(), r.backup.c_str(), 0);
    };
    // The old text sits in config.json.2.tmp and cannot be moved back while held, so the new file
    // goes in instead: saved, "new", and config.json.2.tmp remains beside it.
    const Effect old_to_backup_held = [](const Replacement& r, Holders& holders) {
        MoveFileExW(r.target.c_str(), r.backup.c_str(), 0);
        holders.emplace_back(open_unshared(r.backup));
    };
    // Neither file can be moved into place, so config.json is missing at the end and both texts
    // survive under their temporary names. This is the one case with nullptr for config.
    const Effect old_to_backup_both_held = [](const Replacement& r, Holders& holders) {
        MoveFileExW(r.target.c_str(), r.backup.c_str(), 0);
        holders.emplace_back(open_unshared(r.backup));
        holders.emplace_back(open_unshared(r.temporary));
    };
    const struct {
        const char* name;
        DWORD error;
        Effect effect;
        bool keep_old;
        SaveResult result;
        const char* config;  // what config.json holds afterwards; nullptr: it is missing
        std::vector<std::string> files;
    } cases[] = {
        {"replaced file not removed",
         ERROR_UNABLE_TO_REMOVE_REPLACED,
         nothing,
         false,
         kBusy,
         "old",
         {"config.json", "config.json.1.tmp"}},
        {"new file not renamed, backup named",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT,
         nothing,
         false,
         kBusy,
         "old",
         {"config.json", "config.json.1.tmp"}},
        {"new file not renamed, old one dropped",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT,
         target_gone,
         false,
         kSaved,
         "new",
         {"config.json"}},
        {"new file not moved, old one under the backup name",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         old_to_backup,
         false,
         kBusy,
         "old",
         {"config.json", "config.json.1.tmp"}},
        {"the same, the old one to be kept",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         old_to_backup,
         true,
         kBusy,
         "old",
         {"config.json", "config.json.1.tmp"}},
        {"the same, and the old one held where it went",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         old_to_backup_held,
         false,
         kSaved,
         "new",
         {"config.json", "config.json.2.tmp"}},
        {"the same, and both held",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         old_to_backup_both_held,
         false,
         kBusy,
         nullptr,
         {"config.json.1.tmp", "config.json.2.tmp"}},
        {"held by another program",
         ERROR_SHARING_VIOLATION,
         nothing,
         false,
         kBusy,
         "old",
         {"config.json", "config.json.1.tmp"}},
        {"no replace on this file system",
         ERROR_INVALID_FUNCTION,
         nothing,
         false,
         kSaved,
         "new",
         {"config.json"}},
        {"the same, the old one to be kept",
         ERROR_INVALID_FUNCTION,
         nothing,
         true,
         kSaved,
         "new",
         {"config.json", "config.json.unreadable"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveInProgress save;
        // Outlives the call below, so files opened by an effect stay held through every attempt to
        // recover.
        Holders holders;
        const SaveResult result = replace_file_through(
            [&](const Replacement& replacement) {
                c.effect(replacement, holders);
                // Set last, because the file calls made by the effect overwrite the thread's error
                // code.
                SetLastError(c.error);
                return false;
            },
            save.replacement(c.keep_old));
        EXPECT_EQ(result, c.result);
        // Let go before the files are read, since a file held without sharing cannot be opened
        // again.
        holders.clear();
        EXPECT_EQ(save.files(), c.files);
        if (c.config) {
            EXPECT_EQ(save.folder.read("config.json"), c.config);
        } else {
            // With no config.json, the old text must still be found under the backup name.
            EXPECT_EQ(save.folder.read("config.json.2.tmp"), "old");
        }
        // The old text is kept only by a save that succeeded; after a busy one it is back in
        // config.json.
        if (c.keep_old && c.result == kSaved) {
            EXPECT_EQ(save.folder.read("config.json.unreadable"), "old");
        }
    }
}

}  // namespace
}  // namespace tavrix
