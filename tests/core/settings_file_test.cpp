#include "shell/core/settings_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "shell/core/save_retry.hpp"
#include "shell/core/settings.hpp"
#include "standard_file_calls.hpp"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using json::Value;
using testing::canonical_or_same;
using testing::read_with_streams;
using testing::rename_over;
using testing::standard_file_calls;

// std::filesystem's file calls with one of them, `Member`, in the hands of the test.
template <auto Member, typename Call>
FileCalls with(Call call) {
    FileCalls calls = standard_file_calls();
    calls.*Member = std::move(call);
    return calls;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() /
                     ("tavrix-settings-" + std::to_string(std::random_device{}()));
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    fs::path config_path() const { return directory_ / "config.json"; }

    void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path directory_;
};

TEST_F(SettingsFileTest, FirstStartWritesTheDefaults) {
    SettingsFile file(config_path(), standard_file_calls());
    EXPECT_EQ(file.load_config(), default_settings());
    EXPECT_EQ(read(config_path()), json::write(default_settings(), "\r\n"));
    EXPECT_EQ(files(), std::vector<std::string>{"config.json"});
}

TEST_F(SettingsFileTest, PartialFileIsMergedAndLeftAloneUntilTheFirstSave) {
    const std::string original = "{\"line_color\": \"#123456\", \"extra\": [1.50, \"\\u00e9\"]}";
    write(config_path(), original);
    SettingsFile file(config_path(), standard_file_calls());
    Value config = file.load_config();
    EXPECT_EQ(*config.find("line_color"), Value::from_string("#123456"));
    EXPECT_EQ(read(config_path()), original);

    config.set("monitor_index", Value::from_integer(1));
    ASSERT_TRUE(file.save_config(config));
    const std::string saved = read(config_path());
    EXPECT_NE(saved.find("  \"line_color\": \"#123456\",\r\n  \"label_color\""), std::string::npos);
    EXPECT_NE(saved.find("  \"monitor_index\": 1,\r\n  \"extra\": [\r\n    1.5,\r\n"
                         "    \"\\u00e9\"\r\n  ]\r\n}"),
              std::string::npos)
        << saved;
    EXPECT_EQ(files(), std::vector<std::string>{"config.json"});
    // What was saved reads back as the same mapping.
    EXPECT_EQ(SettingsFile(config_path(), standard_file_calls()).load_config(), config);
}

TEST_F(SettingsFileTest, UnusableFileGivesDefaultsAndIsKeptAsideBeforeTheFirstSave) {
    using namespace std::string_literals;
    const std::string cases[] = {
        "not json", "[1, 2]", "\"text\"", "{\"a\": }", "",
        // Other encodings than UTF-8, and a second byte-order mark after the first.
        "\xff\xfe{\0}\0"s, "\xfe\xff\0{\0}"s, "{\"font_family\": \"\xe9\"}",
        "\xef\xbb\xbf\xef\xbb\xbf{}", "\xef\xbb\xbf"};
    for (const std::string& original : cases) {
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        write(config_path(), original);
        SettingsFile file(config_path(), standard_file_calls());
        EXPECT_EQ(file.load_config(), default_settings()) << original;
        EXPECT_EQ(read(config_path()), original);
        EXPECT_EQ(files(), std::vector<std::string>{"config.json"});

        ASSERT_TRUE(file.save_config(default_settings()));
        EXPECT_EQ(read(directory_ / "config.json.unreadable"), original);
        EXPECT_EQ(read(config_path()), json::write(default_settings(), "\r\n"));
        // Later saves replace the new file only.
        ASSERT_TRUE(file.save_config(default_settings()));
        EXPECT_EQ(files(), (std::vector<std::string>{"config.json", "config.json.unreadable"}));
    }
}

// As Notepad and other Windows editors save UTF-8.
TEST_F(SettingsFileTest, AByteOrderMarkIsPassedOverAndNotWrittenBack) {
    const std::string original =
        "\xef\xbb\xbf{\"line_color\": \"#123456\", \"font_family\": \"\xc3\xa9\"}";
    write(config_path(), original);
    SettingsFile file(config_path(), standard_file_calls());
    Value config = file.load_config();
    EXPECT_EQ(*config.find("line_color"), Value::from_string("#123456"));
    EXPECT_EQ(*config.find("font_family"), Value::from_string("\xc3\xa9"));
    config.set("monitor_index", Value::from_integer(1));
    ASSERT_TRUE(file.save_config(config));
    EXPECT_EQ(read(config_path()), json::write(config, kSettingsLineEnding));
    EXPECT_EQ(files(), std::vector<std::string>{"config.json"});
}

TEST_F(SettingsFileTest, AFileLargerThanTheBoundCountsAsUnreadable) {
    const std::string object = R"({"line_width": 5})";
    for (const std::size_t size : {kMaxSettingsFileSize, kMaxSettingsFileSize + 1}) {
        SCOPED_TRACE(size);
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        const std::string original = object + std::string(size - object.size(), ' ');
        write(config_path(), original);
        SettingsFile file(config_path(), standard_file_calls());
        const Value config = file.load_config();
        if (size <= kMaxSettingsFileSize) {
            EXPECT_EQ(*config.find("line_width"), Value::from_integer(5));
        } else {
            EXPECT_EQ(config, default_settings());
            ASSERT_TRUE(file.save_config(config));
            EXPECT_EQ(read(directory_ / "config.json.unreadable"), original);
        }
    }
}

// A file just within the bound grows when it is written in full (the missing keys, the
// indentation): such a save would write a file the next start refuses.
TEST_F(SettingsFileTest, ASaveLargerThanTheBoundIsNotWritten) {
    const std::string head = R"({"pad":")";
    const std::string original =
        head + std::string(kMaxSettingsFileSize - head.size() - 2, 'x') + "\"}";
    ASSERT_EQ(original.size(), kMaxSettingsFileSize);
    write(config_path(), original);
    SettingsFile file(config_path(), standard_file_calls());
    Value config = file.load_config();
    ASSERT_NE(config.find("pad"), nullptr);
    config.set("monitor_index", Value::from_integer(1));
    EXPECT_FALSE(file.save_config(config));
    EXPECT_EQ(read(config_path()), original);
    EXPECT_EQ(files(), std::vector<std::string>{"config.json"});

    // Once the text fits again, it is saved.
    config.set("pad", Value::from_string("short"));
    ASSERT_TRUE(file.save_config(config));
    EXPECT_EQ(SettingsFile(config_path(), standard_file_calls()).load_config(), config);
}

TEST_F(SettingsFileTest, KeptFileNeverOverwritesAnEarlierOne) {
    write(directory_ / "config.json.unreadable", "older");
    write(config_path(), "broken");
    SettingsFile file(config_path(), standard_file_calls());
    file.load_config();
    ASSERT_TRUE(file.save_config(default_settings()));
    EXPECT_EQ(read(directory_ / "config.json.unreadable"), "older");
    EXPECT_EQ(read(directory_ / "config.json.unreadable-2"), "broken");
}

TEST_F(SettingsFileTest, FailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
    write(config_path(), "{\"font_size\": 30}");
    SettingsFile file(config_path(), standard_file_calls());
    Value config = file.load_config();
    // Since the start, config.json has become a folder that nothing can be moved over.
    fs::remove(config_path());
    fs::create_directories(config_path());
    write(config_path() / "inside", "kept");
    config.set("monitor_index", Value::from_integer(3));
    EXPECT_FALSE(file.save_config(config));
    EXPECT_EQ(read(config_path() / "inside"), "kept");
    EXPECT_EQ(files(), std::vector<std::string>{"config.json"});
}

// Marked read-only by the user to keep it as it is (under Windows the read-only attribute).
TEST_F(SettingsFileTest, AReadOnlyFileIsNeitherReplacedNorPutAside) {
    constexpr auto kWritable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const char* original : {"{\"font_size\": 30}", "not json"}) {
        SCOPED_TRACE(original);
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        write(config_path(), original);
        fs::permissions(config_path(), kWritable, fs::perm_options::remove);
        SettingsFile file(config_path(), standard_file_calls());
        Value config = file.load_config();
        config.set("monitor_index", Value::from_integer(1));
        EXPECT_FALSE(file.save_config(config));
        EXPECT_EQ(read(config_path()), original);
        EXPECT_EQ(fs::status(config_path()).permissions() & fs::perms::owner_write,
                  fs::perms::none);
        EXPECT_EQ(files(), std::vector<std::string>{"config.json"});

        // Writable again, it is saved.
        fs::permissions(config_path(), fs::perms::owner_write, fs::perm_options::add);
        ASSERT_TRUE(file.save_config(config));
        EXPECT_EQ(SettingsFile(config_path(), standard_file_calls()).load_config(), config);
    }
}

TEST_F(SettingsFileTest, LeftoverTemporaryFilesAndFoldersAreNeitherInTheWayNorRead) {
    for (const bool leftover_is_folder : {false, true}) {
        SCOPED_TRACE(leftover_is_folder ? "folder" : "file");
        for (const bool first_start : {true, false}) {
            fs::remove_all(directory_);
            fs::create_directories(directory_);
            const fs::path leftover = directory_ / "config.json.tmp";
            if (leftover_is_folder) {
                fs::create_directories(leftover);
            } else {
                write(leftover, "{\"monitor_index\": 9}");
            }
            if (!first_start) write(config_path(), "{\"font_size\": 30}");
            SettingsFile file(config_path(), standard_file_calls());
            Value config = file.load_config();
            EXPECT_EQ(*config.find("monitor_index"), Value::from_integer(0));
            config.set("line_width", Value::from_integer(4));
            ASSERT_TRUE(file.save_config(config));
            EXPECT_EQ(SettingsFile(config_path(), standard_file_calls()).load_config(), config);
            EXPECT_EQ(files(), (std::vector<std::string>{"config.json", "config.json.tmp"}));
        }
    }
}

// The Windows program follows links with the system's own function; whatever the resolver
// answers is where a save goes.
TEST_F(SettingsFileTest, SavesGoWhereTheResolverSaysTheLinkLeads) {
    fs::create_directories(directory_ / "elsewhere");
    const fs::path target = directory_ / "elsewhere" / "settings.json";
    write(target, "{\"font_size\": 30}");
    write(config_path(), "{\"font_size\": 30}");  // what the program reads through the link
    SettingsFile file(config_path(),
                      with<&FileCalls::resolve>([&target](const fs::path&) { return target; }));
    Value config = file.load_config();
    config.set("monitor_index", Value::from_integer(1));
    ASSERT_TRUE(file.save_config(config));
    EXPECT_EQ(read(target), json::write(config, kSettingsLineEnding));
    EXPECT_EQ(read(config_path()), "{\"font_size\": 30}");
    EXPECT_EQ(files(), (std::vector<std::string>{"config.json", "elsewhere"}));
}

// The last step, putting the new file in place, is the system's (on Windows a replace that can
// find the file held by another program); what it reports is what the save reports.
TEST_F(SettingsFileTest, TheReplaceStepsAnswerIsTheSaves) {
    for (const SaveResult::Kind refused : {SaveResult::busy, SaveResult::failed}) {
        SCOPED_TRACE(refused);
        write(config_path(), "{\"font_size\": 30}");
        std::vector<fs::path> temporaries;
        std::string text;  // what the new file must hold
        bool refuse = true;
        SettingsFile file(config_path(),
                          with<&FileCalls::replace>([&](const Replacement& replacement) {
                              EXPECT_EQ(replacement.target, config_path());
                              EXPECT_EQ(replacement.temporary.parent_path(), directory_);
                              EXPECT_EQ(read(replacement.temporary), text);
                              EXPECT_FALSE(replacement.keep_old_as);
                              temporaries.push_back(replacement.temporary);
                              return refuse ? SaveResult{refused} : rename_over(replacement);
                          }));
        Value config = file.load_config();
        config.set("monitor_index", Value::from_integer(1));
        text = json::write(config, kSettingsLineEnding);
        EXPECT_EQ(file.save_config(config), SaveResult{refused});
        EXPECT_EQ(read(config_path()), "{\"font_size\": 30}");
        EXPECT_EQ(files(), std::vector<std::string>{"config.json"});  // the new file is gone

        refuse = false;
        EXPECT_EQ(file.save_config(config), SaveResult{SaveResult::saved});
        EXPECT_EQ(read(config_path()), text);
        EXPECT_EQ(files(), std::vector<std::string>{"config.json"});
        EXPECT_EQ(temporaries.size(), 2u);
    }
}

// config.json as a symbolic link to a file in another folder, as a user may keep it.
TEST_F(SettingsFileTest, ASymbolicLinkIsSavedThroughAndKept) {
    const struct {
        const char* original;
        bool readable;
    } cases[] = {{"{\"font_size\": 30}", true}, {"not json", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original);
        fs::remove_all(directory_);
        fs::create_directories(directory_ / "app");
        fs::create_directories(directory_ / "real");
        write(directory_ / "real" / "settings.json", c.original);
        const fs::path link = directory_ / "app" / "config.json";
        const fs::path link_text = fs::path("..") / "real" / "settings.json";
        std::error_code error;
        fs::create_symlink(link_text, link, error);
        if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();

        SettingsFile file(link, standard_file_calls());
        Value config = file.load_config();
        EXPECT_EQ(*config.find("font_size"), Value::from_integer(c.readable ? 30 : 22));
        config.set("monitor_index", Value::from_integer(1));
        ASSERT_TRUE(file.save_config(config));
        EXPECT_EQ(fs::read_symlink(link), link_text);
        EXPECT_EQ(read(directory_ / "real" / "settings.json"),
                  json::write(config, kSettingsLineEnding));
        std::vector<std::string> real_files;
        for (const auto& entry : fs::directory_iterator(directory_ / "real")) {
            real_files.push_back(entry.path().filename().string());
        }
        std::sort(real_files.begin(), real_files.end());
        if (c.readable) {
            EXPECT_EQ(real_files, std::vector<std::string>{"settings.json"});
        } else {
            EXPECT_EQ(real_files,
                      (std::vector<std::string>{"settings.json", "settings.json.unreadable"}));
            EXPECT_EQ(read(directory_ / "real" / "settings.json.unreadable"), c.original);
        }
    }
}

// One program runs per identity: every path that reaches one settings file gives the same.
TEST_F(SettingsFileTest, EveryPathToOneFileGivesOneIdentity) {
    fs::create_directories(directory_ / "app");
    fs::create_directories(directory_ / "real");
    fs::create_directories(directory_ / "other");
    std::error_code error;
    fs::create_directory_symlink("app", directory_ / "app-link", error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    fs::create_directories(directory_ / "linked-file");
    fs::create_symlink(fs::path("..") / "real" / "settings.json",
                       directory_ / "linked-file" / "config.json");
    const auto identity = [](const fs::path& path) {
        return settings_identity(path, canonical_or_same);
    };

    // Before config.json exists and after, through the folder or a link to it.
    const fs::path first_start = identity(directory_ / "app-link" / "config.json");
    write(directory_ / "app" / "config.json", "{}");
    EXPECT_EQ(identity(directory_ / "app" / "config.json"), first_start);
    EXPECT_EQ(identity(directory_ / "app-link" / "config.json"), first_start);
    EXPECT_EQ(identity(directory_ / "app" / "." / "config.json"), first_start);
    EXPECT_NE(identity(directory_ / "other" / "config.json"), first_start);

    // A config.json that links to a file elsewhere is that file, created or not.
    const fs::path linked = identity(directory_ / "linked-file" / "config.json");
    write(directory_ / "real" / "settings.json", "{}");
    EXPECT_EQ(identity(directory_ / "linked-file" / "config.json"),
              identity(directory_ / "real" / "settings.json"));
    EXPECT_NE(linked, first_start);
}

// What saves that were cut short left behind goes at start; nothing else in the folder does.
TEST_F(SettingsFileTest, StaleTemporaryFilesOfTheSettingsFileAreRemoved) {
    const std::vector<std::string> stale = {"config.json.0.tmp", "config.json.12345.tmp",
                                            "config.json.4294967295.tmp"};
    const std::vector<std::string> kept = {"config.json",         "config.json.4294967296.tmp",
                                           "config.json.012.tmp", "config.json.12a.tmp",
                                           "config.json..tmp",    "config.json.tmp",
                                           "config.json.-1.tmp",  "config.json.5.tmp.bak",
                                           "other.json.5.tmp",    "config.json.unreadable"};
    for (const std::string& name : stale) write(directory_ / name, "{\"partial");
    for (const std::string& name : kept) write(directory_ / name, "{}");
    fs::create_directories(directory_ / "config.json.7.tmp");  // a folder, never removed
    write(directory_ / "config.json.7.tmp" / "inside", "kept");

    recover_interrupted_saves(config_path(), standard_file_calls());
    std::vector<std::string> expected = kept;
    expected.push_back("config.json.7.tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files(), expected);
    EXPECT_EQ(read(directory_ / "config.json.7.tmp" / "inside"), "kept");
}

// Through a link, saves go to the file it leads to, and so do their temporary files; a link
// named like a temporary file is not one of them.
TEST_F(SettingsFileTest, StaleTemporaryFilesAreLookedForWhereSavesGo) {
    fs::create_directories(directory_ / "app");
    fs::create_directories(directory_ / "real");
    write(directory_ / "real" / "settings.json", "{}");
    write(directory_ / "real" / "settings.json.99.tmp", "{\"partial");
    write(directory_ / "real" / "elsewhere", "kept");
    std::error_code error;
    fs::create_symlink(fs::path("..") / "real" / "settings.json",
                       directory_ / "app" / "config.json", error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    fs::create_symlink("elsewhere", directory_ / "real" / "settings.json.98.tmp");

    recover_interrupted_saves(directory_ / "app" / "config.json", standard_file_calls());
    EXPECT_FALSE(fs::exists(directory_ / "real" / "settings.json.99.tmp"));
    EXPECT_TRUE(fs::is_symlink(directory_ / "real" / "settings.json.98.tmp"));
    EXPECT_EQ(read(directory_ / "real" / "elsewhere"), "kept");
    EXPECT_EQ(read(directory_ / "real" / "settings.json"), "{}");
}

// What another program does to the file: for the first `held_reads` reads (each try counts),
// reading it comes to `while_held`; then it reads as std::filesystem reads it.
struct HeldFile {
    int held_reads = 0;
    FileRead::Kind while_held = FileRead::busy;
    int reads = 0;

    FileReader reader() {
        return [this](const fs::path& path, std::size_t limit) {
            return ++reads <= held_reads ? FileRead{while_held, {}}
                                         : read_with_streams(path, limit);
        };
    }
};

// A virus scanner or a sync client may hold the file when the program starts, at sign-in.
TEST_F(SettingsFileTest, AFileHeldAtStartIsReadAgainAfterEachPause) {
    const std::vector<int> all(kBusyRetryPausesMs.begin(), kBusyRetryPausesMs.end());
    const struct {
        int held_reads;
        FileRead::Kind while_held;
        std::vector<int> pauses;
        long long font_size;  // 30 from the file, 22 the default
    } cases[] = {
        {0, FileRead::busy, {}, 30},   {3, FileRead::busy, {50, 100, 150}, 30},
        {7, FileRead::busy, all, 30},   // read by the last try
        {8, FileRead::busy, all, 22},   // held for longer: the program runs on its defaults
        {1, FileRead::failed, {}, 22},  // not held, but cannot be read: not waited for
    };
    const std::string original = R"({"font_size": 30})";
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.held_reads << " reads " << c.while_held);
        write(config_path(), original);
        HeldFile held{c.held_reads, c.while_held};
        SettingsFile file(config_path(), with<&FileCalls::read>(held.reader()));
        std::vector<int> pauses;
        const Value config = file.load_config([&](int ms) { pauses.push_back(ms); });
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(setting_whole_number(config, "font_size", 1, 400), c.font_size);
        EXPECT_EQ(read(config_path()), original);
        EXPECT_EQ(files(), std::vector<std::string>{"config.json"});
    }
}

// A file the program could not read at start holds the user's settings all the same: a save
// reads it first, and writes nothing until it can.
TEST_F(SettingsFileTest, AFileNotReadAtStartIsNeverWrittenOver) {
    const std::string original = R"({"font_size": 30, "line_color": "#123456", "mine": [1]})";
    const struct {
        const char* name;
        FileRead::Kind save_finds;        // `read`: the file as it then is
        std::optional<std::string> file;  // what it holds by then; nothing: it is gone
        SaveResult::Kind result;
        std::vector<std::string> files;
        long long font_size;  // in the file afterwards
    } cases[] = {
        {"still held", FileRead::busy, original, SaveResult::busy, {"config.json"}, 30},
        {"still unreadable", FileRead::failed, original, SaveResult::failed, {"config.json"}, 30},
        {"readable", FileRead::read, original, SaveResult::saved, {"config.json"}, 30},
        {"readable, not JSON",
         FileRead::read,
         "not json",
         SaveResult::saved,
         {"config.json", "config.json.unreadable"},
         22},
        {"gone", FileRead::read, std::nullopt, SaveResult::saved, {"config.json"}, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        write(config_path(), original);
        HeldFile held{static_cast<int>(kBusyRetryPausesMs.size()) + 1};
        SettingsFile file(config_path(), with<&FileCalls::read>(held.reader()));
        Value config = file.load_config([](int) {});
        ASSERT_EQ(config, default_settings());

        if (c.file) {
            write(config_path(), *c.file);
        } else {
            fs::remove(config_path());
        }
        held.held_reads = held.reads + (c.save_finds == FileRead::read ? 0 : 1);
        held.while_held = c.save_finds;
        config.set("monitor_index", Value::from_integer(2));
        file.note_change("monitor_index");
        EXPECT_EQ(file.save_config(config), SaveResult{c.result});
        EXPECT_EQ(files(), c.files);
        if (c.result != SaveResult::saved) {
            EXPECT_EQ(read(config_path()), original);
            continue;
        }
        const Value saved = SettingsFile(config_path(), standard_file_calls()).load_config();
        EXPECT_EQ(setting_whole_number(saved, "font_size", 1, 400), c.font_size);
        EXPECT_EQ(*saved.find("monitor_index"), Value::from_integer(2));

        // Later changes are laid over the same settings, and keep the earlier ones.
        config.set("line_width", Value::from_integer(5));
        file.note_change("line_width");
        ASSERT_TRUE(file.save_config(config));
        Value expected = saved;
        expected.set("line_width", Value::from_integer(5));
        EXPECT_EQ(SettingsFile(config_path(), standard_file_calls()).load_config(), expected);
    }
}

// A save cut short between its steps (the program killed, the power gone) may have left
// config.json missing beside temporary files, of which any may have been cut short too: the
// newest whole settings object among them becomes config.json, and the rest goes with it.
TEST_F(SettingsFileTest, AStartWithoutTheSettingsFileTakesTheNewestWholeCopy) {
    const std::string older = R"({"mine": "older"})";
    const std::string newer = "{\r\n  \"mine\": \"newer\"\r\n}";
    const std::string cut_short = "{\r\n  \"mine\": \"newe";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> copies;  // oldest first
        std::optional<std::string> config;  // what config.json holds afterwards
        std::vector<std::string> files;
    } cases[] = {
        {"two whole copies",
         {{"config.json.7.tmp", older}, {"config.json.3.tmp", newer}},
         newer,
         {"config.json"}},
        {"the newest cut short",
         {{"config.json.7.tmp", older}, {"config.json.3.tmp", cut_short}},
         older,
         {"config.json"}},
        {"no object",
         {{"config.json.7.tmp", older}, {"config.json.3.tmp", "[1, 2]"}},
         older,
         {"config.json"}},
        {"only a copy cut short",
         {{"config.json.3.tmp", cut_short}},
         std::nullopt,
         {"config.json.3.tmp"}},
        {"not a copy of the program's",
         {{"config.json.tmp", older}},
         std::nullopt,
         {"config.json.tmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        const fs::file_time_type time = fs::file_time_type::clock::now();
        int age = static_cast<int>(c.copies.size());
        for (const auto& [name, text] : c.copies) {
            write(directory_ / name, text);
            fs::last_write_time(directory_ / name, time - std::chrono::minutes(age--));
        }
        recover_interrupted_saves(config_path(), standard_file_calls());
        EXPECT_EQ(files(), c.files);
        if (c.config) {
            EXPECT_EQ(read(config_path()), *c.config);
        }
    }
}

// config.json as a link to a folder that is not there yet (a sync or network folder at
// sign-in): the link stays as it is, the program runs on its defaults and writes nothing until
// the file it leads to can be read.
TEST_F(SettingsFileTest, ALinkThatLeadsNowhereYetIsLeftAsItIs) {
    const fs::path link_text = fs::path("later") / "settings.json";
    std::error_code error;
    fs::create_symlink(link_text, config_path(), error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    write(directory_ / "config.json.5.tmp", R"({"mine": "copy"})");

    recover_interrupted_saves(config_path(), standard_file_calls());
    SettingsFile file(config_path(), standard_file_calls());
    Value config = file.load_config();
    EXPECT_EQ(config, default_settings());
    config.set("monitor_index", Value::from_integer(1));
    file.note_change("monitor_index");
    EXPECT_EQ(file.save_config(config), SaveResult{SaveResult::failed});
    EXPECT_EQ(fs::read_symlink(config_path()), link_text);
    EXPECT_EQ(files(), std::vector<std::string>{"config.json"});

    // The folder is there now: the next save keeps the file's settings and this run's change.
    fs::create_directories(directory_ / "later");
    write(directory_ / "later" / "settings.json", R"({"font_size": 30})");
    ASSERT_TRUE(file.save_config(config));
    EXPECT_EQ(fs::read_symlink(config_path()), link_text);
    const Value saved = SettingsFile(config_path(), standard_file_calls()).load_config();
    EXPECT_EQ(setting_whole_number(saved, "font_size", 1, 400), 30);
    EXPECT_EQ(*saved.find("monitor_index"), Value::from_integer(1));
}

// The replacer's contract, kept by std::filesystem's rename: the target afterwards holds its old
// text or the new one; a read-only file or a folder is not replaced.
TEST_F(SettingsFileTest, RenameOverReplacesWhatItMayAndKeepsTheOldFileWhenAsked) {
    enum Target { absent, writable, read_only, folder };
    const struct {
        Target target;
        bool keep_old;
        SaveResult::Kind result;
        std::vector<std::string> files;
        const char* config;  // what config.json holds afterwards, if a file
    } cases[] = {
        {absent, false, SaveResult::saved, {"config.json"}, "new"},
        {absent, true, SaveResult::saved, {"config.json"}, "new"},
        {writable, false, SaveResult::saved, {"config.json"}, "new"},
        {writable, true, SaveResult::saved, {"backup", "config.json"}, "new"},
        {read_only, false, SaveResult::failed, {"config.json", "new.tmp"}, "old"},
        {read_only, true, SaveResult::failed, {"config.json", "new.tmp"}, "old"},
        {folder, false, SaveResult::failed, {"config.json", "new.tmp"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.target << (c.keep_old ? " kept" : ""));
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        write(directory_ / "new.tmp", "new");
        if (c.target == writable || c.target == read_only) write(config_path(), "old");
        if (c.target == read_only) {
            fs::permissions(
                config_path(),
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        }
        if (c.target == folder) fs::create_directories(config_path());
        EXPECT_EQ(rename_over({directory_ / "new.tmp", config_path(),
                               c.keep_old ? std::optional(directory_ / "backup") : std::nullopt}),
                  SaveResult{c.result});
        EXPECT_EQ(files(), c.files);
        if (c.config) {
            EXPECT_EQ(read(config_path()), c.config);
        }
        if (c.keep_old && c.target == writable) {
            EXPECT_EQ(read(directory_ / "backup"), "old");
        }
        if (c.target == read_only) {
            fs::permissions(config_path(), fs::perms::owner_write, fs::perm_options::add);
        }
    }
}

TEST_F(SettingsFileTest, FirstStartInAMissingDirectoryRunsOnDefaults) {
    SettingsFile file(directory_ / "absent" / "config.json", standard_file_calls());
    EXPECT_EQ(file.load_config(), default_settings());
    EXPECT_FALSE(fs::exists(directory_ / "absent"));
}

}  // namespace
}  // namespace tavrix
