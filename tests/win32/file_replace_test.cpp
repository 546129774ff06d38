// The settings file's last step with the system's own calls: the new file put in place of
// config.json, or the save reported busy while another program holds either file.
#include "shell/file_replace.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace tavrix {
namespace {

using testing::AppFolder;

// Another program's handle on a file, opened without sharing it, as a virus scanner may.
FileHandle hold(const std::filesystem::path& file) {
    return FileHandle(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

constexpr SaveResult kSaved{SaveResult::saved};
constexpr SaveResult kBusy{SaveResult::busy};

TEST(FileReplace, PutsTheNewFileInPlaceWhetherOrNotTheTargetExists) {
    AppFolder folder;
    folder.write("new.tmp", "new");
    EXPECT_EQ(replace_file(folder.path() / "new.tmp", folder.path() / "config.json"), kSaved);
    EXPECT_EQ(folder.read("config.json"), "new");

    folder.write("newer.tmp", "newer");
    EXPECT_EQ(replace_file(folder.path() / "newer.tmp", folder.path() / "config.json"), kSaved);
    EXPECT_EQ(folder.read("config.json"), "newer");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "new.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "newer.tmp"));
}

TEST(FileReplace, IsBusyWhileAnotherProgramHoldsEitherFile) {
    for (const char* held : {"config.json", "new.tmp"}) {
        SCOPED_TRACE(held);
        AppFolder folder;
        folder.write("config.json", "old");
        folder.write("new.tmp", "new");
        {
            const FileHandle holder = hold(folder.path() / held);
            ASSERT_TRUE(holder.valid());
            EXPECT_EQ(replace_file(folder.path() / "new.tmp", folder.path() / "config.json"),
                      kBusy);
        }
        EXPECT_EQ(folder.read("config.json"), "old");
        EXPECT_EQ(folder.read("new.tmp"), "new");
        // Let go of, the same files are put in place.
        EXPECT_EQ(replace_file(folder.path() / "new.tmp", folder.path() / "config.json"), kSaved);
        EXPECT_EQ(folder.read("config.json"), "new");
    }
}

TEST(FileReplace, OtherErrorsFailAtOnce) {
    AppFolder folder;
    std::filesystem::create_directories(folder.path() / "config.json" / "inside");
    folder.write("new.tmp", "new");
    EXPECT_EQ(replace_file(folder.path() / "new.tmp", folder.path() / "config.json"),
              SaveResult{SaveResult::failed});
    EXPECT_EQ(replace_file(folder.path() / "missing.tmp", folder.path() / "other.json"),
              SaveResult{SaveResult::failed});

    // A read-only file is not replaced, nor waited for: it keeps its bytes and its attribute.
    folder.write("kept.json", "old");
    const std::wstring kept = (folder.path() / "kept.json").wstring();
    ASSERT_TRUE(SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(replace_file(folder.path() / "new.tmp", kept), SaveResult{SaveResult::failed});
    EXPECT_EQ(folder.read("kept.json"), "old");
    EXPECT_NE(GetFileAttributesW(kept.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
}

}  // namespace
}  // namespace tavrix
