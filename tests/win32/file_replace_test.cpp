// The settings file's last step with the system's own calls: the new file put in place of
// config.json with its attributes and permissions, never leaving a moment without it, or the
// save reported busy while another program holds either file.
#include "shell/file_replace.hpp"

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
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
FileHandle hold(const std::filesystem::path& file) { return FileHandle(open_unshared(file)); }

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
    Replacement replacement(bool keep_old = false) const {
        return {folder.path() / "config.json.1.tmp", folder.path() / "config.json",
                keep_old ? std::optional(folder.path() / "config.json.unreadable") : std::nullopt};
    }
    bool exists(const char* name) const { return std::filesystem::exists(folder.path() / name); }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename().string());
        }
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

TEST(FileReplace, KeepsACopyOfTheOldFileWhenAsked) {
    SaveInProgress save;
    EXPECT_EQ(replace_file(save.replacement(true)), kSaved);
    EXPECT_EQ(save.folder.read("config.json"), "new");
    EXPECT_EQ(save.folder.read("config.json.unreadable"), "old");
    EXPECT_EQ(save.files(), (std::vector<std::string>{"config.json", "config.json.unreadable"}));
}

TEST(FileReplace, IsBusyWhileAnotherProgramHoldsEitherFile) {
    for (const char* held : {"config.json", "config.json.1.tmp"}) {
        for (const bool keep_old : {false, true}) {
            SCOPED_TRACE(::testing::Message() << held << (keep_old ? ", old file kept" : ""));
            SaveInProgress save;
            {
                const FileHandle holder = hold(save.folder.path() / held);
                ASSERT_TRUE(holder.valid());
                EXPECT_EQ(replace_file(save.replacement(keep_old)), kBusy);
            }
            EXPECT_EQ(save.folder.read("config.json"), "old");
            EXPECT_EQ(save.folder.read("config.json.1.tmp"), "new");
            EXPECT_EQ(save.files().size(), 2u);  // no copy of the old file stays
            // Let go of, the same files are put in place.
            EXPECT_EQ(replace_file(save.replacement(keep_old)), kSaved);
            EXPECT_EQ(save.folder.read("config.json"), "new");
        }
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

// The file's access control list as text (SDDL); nothing where the system keeps none.
std::optional<std::wstring> permissions(const std::filesystem::path& file) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    wchar_t* text = nullptr;
    std::optional<std::wstring> result;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
        result = text;
        LocalFree(text);
    }
    LocalFree(descriptor);
    return result;
}

// A user may hide config.json, or give it permissions of its own: a save keeps both.
TEST(FileReplace, KeepsTheTargetsAttributesAndPermissions) {
    SaveInProgress save;
    const std::filesystem::path config = save.folder.path() / "config.json";
    ASSERT_TRUE(SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_HIDDEN));
    // Its own list, not the folder's: everyone may read it, administrators and the system may
    // do everything.
    const std::wstring own = L"D:P(A;;FR;;;WD)(A;;FA;;;BA)(A;;FA;;;SY)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(own.c_str(), SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
    std::wstring name = config.native();
    const bool set =
        SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, list, nullptr) == ERROR_SUCCESS;
    LocalFree(descriptor);
    const std::optional<std::wstring> before = permissions(config);
    const std::optional<std::wstring> of_a_new_file =
        permissions(save.folder.path() / "config.json.1.tmp");

    ASSERT_EQ(replace_file(save.replacement()), kSaved);
    EXPECT_EQ(save.folder.read("config.json"), "new");
    EXPECT_NE(GetFileAttributesW(config.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    if (!set || !before || before == of_a_new_file) {
        GTEST_SKIP() << "the system keeps no permissions of a file's own here";
    }
    EXPECT_EQ(permissions(config), before);
}

// Whatever moment a kill or a power cut comes at, config.json is there, with the old text or the
// new one: another thread looks for it throughout a run of saves.
TEST(FileReplace, ThereIsNeverAMomentWithoutTheFile) {
    SaveInProgress save;
    const std::filesystem::path config = save.folder.path() / "config.json";
    std::atomic<bool> saving = true;
    std::atomic<int> missing = 0;
    std::thread watcher([&] {
        while (saving) {
            if (GetFileAttributesW(config.c_str()) == INVALID_FILE_ATTRIBUTES) ++missing;
        }
    });
    for (int round = 0; round < 200; ++round) {
        save.folder.write("config.json.1.tmp", "new " + std::to_string(round));
        ASSERT_EQ(replace_file(save.replacement(round % 2 == 1)), kSaved);
        std::filesystem::remove(save.folder.path() / "config.json.unreadable");
    }
    saving = false;
    watcher.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(save.folder.read("config.json"), "new 199");
}

}  // namespace
}  // namespace tavrix
