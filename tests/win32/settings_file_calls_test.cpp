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
