#include "shell/settings_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "shell/settings.hpp"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using json::Value;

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
    SettingsFile file(config_path());
    EXPECT_EQ(file.load_config(), default_settings());
    EXPECT_EQ(read(config_path()), json::write(default_settings(), "\r\n"));
    EXPECT_EQ(files(), std::vector<std::string>{"config.json"});
}

TEST_F(SettingsFileTest, PartialFileIsMergedAndLeftAloneUntilTheFirstSave) {
    const std::string original = "{\"line_color\": \"#123456\", \"extra\": [1.50, \"\\u00e9\"]}";
    write(config_path(), original);
    SettingsFile file(config_path());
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
    EXPECT_EQ(SettingsFile(config_path()).load_config(), config);
}

TEST_F(SettingsFileTest, UnusableFileGivesDefaultsAndIsKeptAsideBeforeTheFirstSave) {
    const char* cases[] = {"not json", "\xef\xbb\xbf{}", "[1, 2]", "\"text\"", "{\"a\": }", ""};
    for (const char* original : cases) {
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        write(config_path(), original);
        SettingsFile file(config_path());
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

TEST_F(SettingsFileTest, AFileLargerThanTheBoundCountsAsUnreadable) {
    const std::string object = R"({"line_width": 5})";
    for (const std::size_t size : {kMaxSettingsFileSize, kMaxSettingsFileSize + 1}) {
        SCOPED_TRACE(size);
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        const std::string original = object + std::string(size - object.size(), ' ');
        write(config_path(), original);
        SettingsFile file(config_path());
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

TEST_F(SettingsFileTest, KeptFileNeverOverwritesAnEarlierOne) {
    write(directory_ / "config.json.unreadable", "older");
    write(config_path(), "broken");
    SettingsFile file(config_path());
    file.load_config();
    ASSERT_TRUE(file.save_config(default_settings()));
    EXPECT_EQ(read(directory_ / "config.json.unreadable"), "older");
    EXPECT_EQ(read(directory_ / "config.json.unreadable-2"), "broken");
}

TEST_F(SettingsFileTest, FailedSaveLeavesTheOldFileAndReportsFailure) {
    write(config_path(), "{\"font_size\": 30}");
    SettingsFile file(config_path());
    Value config = file.load_config();
    fs::create_directories(directory_ / "config.json.tmp");  // the temporary cannot be written
    config.set("monitor_index", Value::from_integer(3));
    EXPECT_FALSE(file.save_config(config));
    EXPECT_EQ(read(config_path()), "{\"font_size\": 30}");
}

TEST_F(SettingsFileTest, FirstStartInAMissingDirectoryRunsOnDefaults) {
    SettingsFile file(directory_ / "absent" / "config.json");
    EXPECT_EQ(file.load_config(), default_settings());
    EXPECT_FALSE(fs::exists(directory_ / "absent"));
}

}  // namespace
}  // namespace tavrix
