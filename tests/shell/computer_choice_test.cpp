#include "shell/computer_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "rules/fixture.h"
#include "shell/settings.h"

namespace {

// Each test with a settings file of its own in a scratch directory.
class RememberedChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        const char *old = std::getenv("XDG_CONFIG_HOME");
        old_config_ = old != nullptr ? old : "";
        setenv("XDG_CONFIG_HOME", std::filesystem::current_path().c_str(), 1);
        parse_settings("");
    }
    void TearDown() override {
        if (old_config_.empty()) {
            unsetenv("XDG_CONFIG_HOME");
        } else {
            setenv("XDG_CONFIG_HOME", old_config_.c_str(), 1);
        }
    }
    TempWorkDir work_dir;
    std::string old_config_;
};

void expect_choice(const ComputerChoice &choice, int player_brown, int level) {
    EXPECT_EQ(choice.player_brown, player_brown);
    EXPECT_EQ(choice.level, level);
}

TEST_F(RememberedChoice, NothingRememberedGivesWhiteAtNormal) {
    expect_choice(load_computer_choice(), 0, LEVEL_NORMAL);
}

TEST_F(RememberedChoice, ReadsWhatAPlayerCouldHaveWritten) {
    const struct {
        const char *text;
        int player_brown;
        int level;
    } cases[] = {
        {"player_side=brown\ncomputer_strength=hard\n", 1, LEVEL_HARD},
        {"player_side=white\ncomputer_strength=easy\n", 0, LEVEL_EASY},
        // Half a choice or a wrong word is no choice at all.
        {"player_side=brown\n", 0, LEVEL_NORMAL},
        {"player_side=green\ncomputer_strength=hard\n", 0, LEVEL_NORMAL},
        {"player_side=brown\ncomputer_strength=Hard\n", 0, LEVEL_NORMAL},
        {"player_side=brown\ncomputer_strength=3\n", 0, LEVEL_NORMAL},
        // The name earlier versions wrote, which also held the player's side.
        {"computer_side=brown\ncomputer_strength=hard\n", 1, LEVEL_HARD},
        {"computer_side=brown\n", 0, LEVEL_NORMAL},
        {"computer_side=green\ncomputer_strength=easy\n", 0, LEVEL_NORMAL},
        // A file with both: the present name counts.
        {"computer_side=white\nplayer_side=brown\ncomputer_strength=easy\n", 1, LEVEL_EASY},
        {"computer_side=brown\nplayer_side=white\ncomputer_strength=easy\n", 0, LEVEL_EASY},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(parse_settings(c.text));
        expect_choice(load_computer_choice(), c.player_brown, c.level);
    }
}

TEST_F(RememberedChoice, EveryChoiceComesBackFromTheFile) {
    for (int player_brown : {0, 1}) {
        for (int level : {LEVEL_EASY, LEVEL_NORMAL, LEVEL_HARD}) {
            save_computer_choice({player_brown, level});
            parse_settings("");
            load_settings(settings_path());
            expect_choice(load_computer_choice(), player_brown, level);
        }
    }
}

// An old file is read once by its old name; whichever save comes next, the choice's own or the
// screen's, writes the present name alone and leaves the other settings as they were.
TEST_F(RememberedChoice, AnOldSideIsWrittenBackUnderItsPresentName) {
    const struct {
        const char *before;
        const char *after;
    } cases[] = {
        {"computer_side=brown\ncomputer_strength=hard\nscreen=window\n",
         "computer_strength=hard\nplayer_side=brown\nscreen=window\n"},
        {"computer_side=white\nplayer_side=brown\ncomputer_strength=hard\n",
         "computer_strength=hard\nplayer_side=brown\n"},
        // Only the whole key is the old one.
        {"xcomputer_side=brown\ncomputer_side=white\ncomputer_strength=easy\n",
         "computer_strength=easy\nplayer_side=white\nxcomputer_side=brown\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        std::filesystem::create_directories("stenvarda");
        {
            std::ofstream file(settings_path(), std::ios::binary | std::ios::trunc);
            file << c.before;
        }
        load_settings(settings_path());
        const ComputerChoice read = load_computer_choice();
        ASSERT_TRUE(save_settings(settings_path()));
        std::ifstream file(settings_path(), std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
        EXPECT_EQ(written, c.after);
        // Read back under the new name, the choice is the one the old file held.
        load_settings(settings_path());
        const ComputerChoice again = load_computer_choice();
        expect_choice(again, read.player_brown, read.level);
    }
}

} // namespace
