// The settings file: what it accepts, what counts as damaged, and that it is written whole or not
// at all.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "read_log.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that the bytes compare exactly as written. A file that can't be opened gives
// an empty string, so comparing with a text that isn't empty also proves the file exists.
std::string read_text(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// `good` is the result expected from parse_settings for `text`; `name` labels a failure.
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
        // Plants a key that none of the texts holds, so a parse that merely added to the old
        // settings would show up, even for the empty text.
        set_setting("left", "over");
        EXPECT_EQ(parse_settings(t.text), t.good) << t.name;
        EXPECT_EQ(setting("left"), "") << t.name << ": nothing from before stays";
        if (!t.good) {
            // For "screen=full\nnonsense\n" this means that the good first line is dropped along
            // with the bad one.
            EXPECT_EQ(settings_text(), "") << t.name << ": a damaged text gives no settings";
        }
    }
    ASSERT_TRUE(parse_settings("# made by hand\nside=brown\nscreen=window"));
    EXPECT_EQ(setting("screen"), "window");
    EXPECT_EQ(setting("side"), "brown");
    // A key that the text doesn't hold reads as the empty string, which can't be confused with a
    // stored value because "screen=" is refused.
    EXPECT_EQ(setting("strength"), "");
}

// Gives each test a fresh working directory with no config directory in it yet. The settings
// themselves are shared by the whole process and are not reset here, so tests that depend on a
// clean start call parse_settings("") first.
class SettingsFile : public testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        fs::current_path(directory_);
        path_ = (directory_ / "config" / "stenvarda" / "settings").string();
    }

    void TearDown() override {
        // Steps out before the directory is deleted; otherwise the process would be left in a
        // working directory that no longer exists.
        fs::current_path(home_);
        fs::remove_all(directory_);
    }

    void write(const std::string &text) {
        fs::create_directories(fs::path(path_).parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the caller loads it.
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
    EXPECT_EQ(read_text(path_), "screen=window\nside=brown\n");

    // Empties the settings in memory, so the values checked below can have come only from the
    // file.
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
        void (*make)(const std::string &path); // null: the text is written
    };
    // The zero byte text needs its explicit length of 16 (14 for the first line, then the zero and
    // the newline), since a plain literal would end at the zero and leave a good text. The
    // oversized text hides its bulk in a comment line, which is valid in itself, so size is the
    // one thing wrong with it.
    const Fault faults[] = {
        {"a line without =", "screen=window\nwindow\n", nullptr},
        {"a zero byte", std::string("screen=window\n\0\n", 16), nullptr},
        {"too large", "screen=window\n# " + std::string(SETTINGS_MAX_BYTES, 'x') + "\n", nullptr},
        {"a directory in its place", "",
         [](const std::string &path) { fs::create_directories(path); }},
        // Read as a file, it would hold the start up until something wrote to it.
        {"a pipe in its place", "",
         [](const std::string &path) {
             // mkfifo makes just the last part of the path, so the directories above must exist
             // first.
             fs::create_directories(fs::path(path).parent_path());
             ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
         }},
    };
    for (const Fault &fault : faults) {
        // The previous fault may have left a directory or a pipe at path_, and its log line would
        // be counted with this one's.
        fs::remove_all(directory_ / "config");
        fs::remove(LOG_FILE_NAME);
        if (fault.make != nullptr) {
            fault.make(path_);
        } else {
            write(fault.text);
        }
        // A load that failed but left the old settings in place would still answer "full" below.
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
    // The failed save left the earlier file complete and readable.
    EXPECT_EQ(setting("screen"), "full");

    // Below a file there is no directory to make.
    fs::remove_all(directory_ / "config");
    std::ofstream(directory_ / "config") << "a file\n";
    EXPECT_FALSE(save_settings(path_));
    // The log still holds the line from the first failed save, so two lines mean one for each
    // failure and none from the load between them.
    EXPECT_EQ(read_log().size(), 2u);
}

TEST_F(SettingsFile, APlantedLinkAtThePartFileIsNotWrittenThrough) {
    write("screen=full\n");
    std::ofstream(directory_ / "precious", std::ios::binary) << "not the game's\n";
    // Opening the part file in the ordinary way would follow this link and overwrite `precious`.
    fs::create_symlink(directory_ / "precious", path_ + ".part");
    parse_settings("");
    set_setting("screen", "window");

    ASSERT_TRUE(save_settings(path_));
    EXPECT_EQ(read_text(directory_ / "precious"), "not the game's\n");
    EXPECT_EQ(read_text(path_), "screen=window\n");
    EXPECT_FALSE(fs::is_symlink(path_ + ".part"));
}

// A settings file kept with the player's other dotfiles and linked in stays where it is kept.
TEST_F(SettingsFile, ALinkedSettingsFileStaysALinkAndItsTargetIsWritten) {
    struct Link {
        const char *name;
        std::string to; // as the link holds it
        bool target_exists;
    };
    // The relative link resolves from the directory holding it, config/stenvarda, so two steps up
    // lead to the same dotfiles/settings as the absolute one. In the second case the link dangles
    // until the save creates its target.
    const Link links[] = {
        {"to a file elsewhere", (directory_ / "dotfiles" / "settings").string(), true},
        {"relative, to a file not made yet", "../../dotfiles/settings", false},
    };
    for (const Link &link : links) {
        SCOPED_TRACE(link.name);
        fs::remove_all(directory_ / "config");
        fs::remove_all(directory_ / "dotfiles");
        fs::create_directories(directory_ / "dotfiles");
        fs::create_directories(fs::path(path_).parent_path());
        if (link.target_exists) {
            std::ofstream(directory_ / "dotfiles" / "settings") << "screen=full\n";
        }
        fs::create_symlink(link.to, path_);
        parse_settings("");
        set_setting("screen", "window");

        ASSERT_TRUE(save_settings(path_));
        EXPECT_TRUE(fs::is_symlink(path_));
        // The link must keep its own text: a relative link rewritten as an absolute one would fail
        // here.
        EXPECT_EQ(fs::read_symlink(path_), link.to);
        EXPECT_EQ(read_text(directory_ / "dotfiles" / "settings"), "screen=window\n");
        // The part file must not be left beside the link's target either.
        EXPECT_FALSE(fs::exists(directory_ / "dotfiles" / "settings.part"));
        parse_settings("");
        load_settings(path_);
        EXPECT_EQ(setting("screen"), "window");
    }
}

// Sets the variable, or unsets it for null, and puts it back as it was when the test ends.
class ScopedEnv {
  public:
    // Copies the old value, because the pointer from getenv may not survive a later setenv. The
    // name is kept as a pointer and must outlive the object, as a literal does. `had_` tells an
    // unset variable from an empty one, so each is restored as it was.
    ScopedEnv(const char *name) : name_(name), had_(std::getenv(name) != nullptr) {
        if (had_) {
            old_ = std::getenv(name);
        }
    }
    ~ScopedEnv() { set(had_ ? old_.c_str() : nullptr); }
    void set(const char *value) { value != nullptr ? setenv(name_, value, 1) : unsetenv(name_); }

  private:
    const char *name_;
    bool had_;
    std::string old_;
};

// An unset, empty or relative XDG_CONFIG_HOME falls back to .config under HOME, which is fixed
// here so that the expected paths don't depend on who runs the test.
TEST(SettingsPath, ARelativeConfigHomeIsIgnored) {
    struct Case {
        const char *config_home; // null: unset
        const char *expected;
    };
    const Case cases[] = {
        {"/cfg", "/cfg/stenvarda/settings"},
        {nullptr, "/home/ann/.config/stenvarda/settings"},
        {"", "/home/ann/.config/stenvarda/settings"},
        {"cfg", "/home/ann/.config/stenvarda/settings"},
        {"./cfg", "/home/ann/.config/stenvarda/settings"},
    };
    ScopedEnv home("HOME");
    ScopedEnv config_home("XDG_CONFIG_HOME");
    home.set("/home/ann");
    for (const Case &c : cases) {
        config_home.set(c.config_home);
        EXPECT_EQ(settings_path(), c.expected) << (c.config_home ? c.config_home : "unset");
    }
}

} // namespace
