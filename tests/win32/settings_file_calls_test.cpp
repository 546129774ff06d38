// Reading the settings file while other programs may hold it, and removing leftovers only when
// they are plain files, with the system's own calls.
#include "shell/settings_file_calls.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;

TEST(SettingsFileCalls, ReadingTellsAHeldFileFromOneThatCannotBeRead) {
    enum Holder { none, unshared, sharing_reads };
    const struct {
        const char* name;
        const char* file;  // nullptr: nothing there; "/": a folder
        Holder holder;
        FileRead::Kind kind;
    } cases[] = {
        {"a file", "{}", none, FileRead::read},
        {"nothing there", nullptr, none, FileRead::missing},
        {"a folder", "/", none, FileRead::failed},
        {"held without sharing", "{}", unshared, FileRead::busy},
        {"open to be read by others too", "{}", sharing_reads, FileRead::read},
        {"larger than asked for", "{\"a\": 1}", none, FileRead::too_large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder folder;
        const std::filesystem::path path = folder.path() / "config.json";
        if (c.file && std::string(c.file) == "/") {
            std::filesystem::create_directories(path);
        } else if (c.file) {
            folder.write("config.json", c.file);
        }
        const DWORD sharing = c.holder == unshared ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
        const FileHandle holder(c.holder == none ? INVALID_HANDLE_VALUE
                                                 : CreateFileW(path.c_str(), GENERIC_READ, sharing,
                                                               nullptr, OPEN_EXISTING, 0, nullptr));
        const FileRead read = read_file(path, 4);
        EXPECT_EQ(read.kind, c.kind);
        if (c.kind == FileRead::read) {
            EXPECT_EQ(read.bytes, c.file);
        }
    }
}

// Where Wine cannot show them (it opens a file being removed, has no permissions of its own and
// hides a Unix link that leads nowhere): what each failure is taken for.
TEST(SettingsFileCalls, AFailedReadIsTakenForWhatItsErrorSays) {
    constexpr LONG kStatusAccessDenied = static_cast<LONG>(0xC0000022);
    constexpr DWORD kNoEntry = INVALID_FILE_ATTRIBUTES;
    constexpr DWORD kLink = FILE_ATTRIBUTE_REPARSE_POINT;
    const struct {
        const char* name;
        DWORD error;
        LONG status;
        DWORD attributes;
        FileRead::Kind kind;
    } cases[] = {
        {"nothing there", ERROR_FILE_NOT_FOUND, 0, kNoEntry, FileRead::missing},
        {"no folder either", ERROR_PATH_NOT_FOUND, 0, kNoEntry, FileRead::missing},
        {"a link that leads nowhere yet", ERROR_FILE_NOT_FOUND, 0, kLink, FileRead::failed},
        {"a link into a folder not there yet", ERROR_PATH_NOT_FOUND, 0, kLink, FileRead::failed},
        {"held without sharing", ERROR_SHARING_VIOLATION, 0, FILE_ATTRIBUTE_NORMAL, FileRead::busy},
        {"a part locked", ERROR_LOCK_VIOLATION, 0, FILE_ATTRIBUTE_NORMAL, FileRead::busy},
        {"being removed", ERROR_ACCESS_DENIED, kStatusDeletePending, kNoEntry, FileRead::busy},
        {"not to be read by this user", ERROR_ACCESS_DENIED, kStatusAccessDenied,
         FILE_ATTRIBUTE_NORMAL, FileRead::failed},
        {"a folder", ERROR_ACCESS_DENIED, kStatusAccessDenied, FILE_ATTRIBUTE_DIRECTORY,
         FileRead::failed},
        {"a read error", ERROR_CRC, 0, FILE_ATTRIBUTE_NORMAL, FileRead::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_failure(c.error, c.status, c.attributes), c.kind);
    }
}

// Where Wine cannot show them (it has no reparse points of its own): which entries cleaning up
// takes for plain files. A cloud file, OneDrive's placeholder among them, is one; a link is not.
TEST(SettingsFileCalls, OnlyLinksAmongReparsePointsAreKeptFromCleaningUp) {
    constexpr DWORD kCloudFile = 0x9000001A;  // IO_REPARSE_TAG_CLOUD
    constexpr DWORD kCloudFileOfAProvider = 0x9000601A;
    constexpr DWORD kPinned = 0x00080000;  // FILE_ATTRIBUTE_PINNED: kept on this computer
    const struct {
        const char* name;
        DWORD attributes;
        DWORD tag;
        bool plain;
    } cases[] = {
        {"a file", FILE_ATTRIBUTE_ARCHIVE, 0, true},
        {"a folder", FILE_ATTRIBUTE_DIRECTORY, 0, false},
        {"a symbolic link", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, false},
        {"a junction", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY,
         IO_REPARSE_TAG_MOUNT_POINT, false},
        {"a cloud file", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_ARCHIVE, kCloudFile, true},
        {"a cloud file of a sync client", FILE_ATTRIBUTE_REPARSE_POINT | kPinned,
         kCloudFileOfAProvider, true},
        {"a deduplicated file", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_DEDUP, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_plain_file(FILE_ATTRIBUTE_TAG_INFO{c.attributes, c.tag}), c.plain);
    }
}

TEST(SettingsFileCalls, OnlyAPlainFileIsRemoved) {
    AppFolder folder;
    folder.write("config.json.1.tmp", "stale");
    std::filesystem::create_directories(folder.path() / "config.json.2.tmp" / "inside");
    remove_plain_file(folder.path() / "config.json.1.tmp");
    remove_plain_file(folder.path() / "config.json.2.tmp");
    remove_plain_file(folder.path() / "config.json.3.tmp");  // nothing there: nothing happens
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "config.json.1.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "config.json.2.tmp" / "inside"));
}

// Where the system makes symbolic links: Wine makes none (the end-to-end test of the stale
// files plants a Unix link, which Wine follows).
TEST(SettingsFileCalls, NeitherALinkNorWhatItLeadsToIsRemoved) {
    AppFolder folder;
    folder.write("mine", "kept");
    const std::filesystem::path link = folder.path() / "config.json.4.tmp";
    if (!CreateSymbolicLinkW(link.c_str(), (folder.path() / "mine").c_str(), 0) ||
        GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "the system made no symbolic link";
    }
    remove_plain_file(link);
    EXPECT_NE(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(folder.read("mine"), "kept");
}

}  // namespace
}  // namespace tavrix
