// The settings file: what it accepts, what counts as damaged, and that it is written whole or not
// at all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "read_log.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

struct Text {
    const char *name;
    std::string text;
    bool good;
};

TEST(ParseSettings, KeepsKeyValueLinesAndRefusesAnythingElseWhole) {
    const Text texts[] = {
        {"empty", "", true},
        {"one", "screen=window\n", true},
        {"no last newline", "screen=window", true},
        {"comments and blank lines", "# made by hand\n\nscreen=full\n\n", true},
        {"two keys", "screen=full\nside=brown\n", true},
        {"no equals sign", "screen window\n", false},
        {"empty key", "=window\n", false},
        {"empty value", "screen=\n", false},
        {"space around", "screen = full\n", false},
        {"key twice", "screen=full\nscreen=window\n", false},
        {"control character", "screen=fu\x01ll\n", false},
        {"carriage return", "screen=full\r\n", false},
        {"good lines then a bad one", "screen=full\nnonsense\n", false},
    };
    for (const Text &t : texts) {
        set_setting("left", "over");
        EXPECT_EQ(parse_settings(t.text), t.good) << t.name;
        EXPECT_EQ(setting("left"), "") << t.name << ": nothing from before stays";
        if (!t.good) {
            EXPECT_EQ(settings_text(), "") << t.name << ": a damaged text gives no settings";
        }
    }
    ASSERT_TRUE(parse_settings("# made by hand\nside=brown\nscreen=window"));
    EXPECT_EQ(setting("screen"), "window");
    EXPECT_EQ(setting("side"), "brown");
    EXPECT_EQ(setting("strength"), "");
}

class SettingsFile : public testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        char pattern[] = "/tmp/settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        fs::current_path(directory_);
        path_ = (directory_ / "config" / "stenvarda" / "settings").string();
    }

    void TearDown() override {
        fs::current_path(home_);
        fs::remove_all(directory_);
    }

    void write(const std::string &text) {
        fs::create_directories(fs::path(path_).parent_path());
        std::ofstream(path_, std::ios::binary) << text;
    }

    fs::path home_;
    fs::path directory_;
    std::string path_;
};

TEST_F(SettingsFile, SavedAndLoadedAgainMakingItsDirectories) {
    parse_settings("");
    set_setting("screen", "window");
    set_setting("side", "brown");
    ASSERT_TRUE(save_settings(path_));
    std::ifstream file(path_);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "screen=window\nside=brown\n");

    parse_settings("");
    load_settings(path_);
    EXPECT_EQ(setting("screen"), "window");
    EXPECT_EQ(setting("side"), "brown");
    EXPECT_EQ(read_log(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(path_ + ".part"));
}

TEST_F(SettingsFile, MissingGivesDefaultsQuietly) {
    set_setting("screen", "window");
    load_settings(path_);
    EXPECT_EQ(setting("screen"), "");
    EXPECT_EQ(read_log(), std::vector<std::string>{});
}

TEST_F(SettingsFile, DamagedOrUnreadableGivesDefaultsAndOneLogLine) {
    struct Fault {
        const char *name;
        std::string text;
        bool directory;
    };
    const Fault faults[] = {
        {"a line without =", "screen=window\nwindow\n", false},
        {"a zero byte", std::string("screen=window\n\0\n", 16), false},
        {"too large", "screen=window\n# " + std::string(SETTINGS_MAX_BYTES, 'x') + "\n", false},
        {"a directory in its place", "", true},
    };
    for (const Fault &fault : faults) {
        fs::remove_all(directory_ / "config");
        fs::remove(LOG_FILE_NAME);
        if (fault.directory) {
            fs::create_directories(path_);
        } else {
            write(fault.text);
        }
        set_setting("screen", "full");
        load_settings(path_);
        EXPECT_EQ(setting("screen"), "") << fault.name;
        const std::vector<std::string> log = read_log();
        ASSERT_EQ(log.size(), 1u) << fault.name;
        EXPECT_NE(log[0].find(path_), std::string::npos) << fault.name << ": " << log[0];
    }
}

TEST_F(SettingsFile, NotWrittenAtAllWhereItCannotBeWrittenWhole) {
    write("screen=full\n");
    // A directory where the part file would go stops the write before the file is touched.
    fs::create_directory(path_ + ".part");
    set_setting("screen", "window");
    EXPECT_FALSE(save_settings(path_));
    EXPECT_EQ(read_log().size(), 1u);
    parse_settings("");
    load_settings(path_);
    EXPECT_EQ(setting("screen"), "full");

    // Below a file there is no directory to make.
    fs::remove_all(directory_ / "config");
    std::ofstream(directory_ / "config") << "a file\n";
    EXPECT_FALSE(save_settings(path_));
    EXPECT_EQ(read_log().size(), 2u);
}

} // namespace
