#include "shell/computer_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
        {"computer_side=brown\ncomputer_strength=hard\n", 1, LEVEL_HARD},
        {"computer_side=white\ncomputer_strength=easy\n", 0, LEVEL_EASY},
        // Half a choice or a wrong word is no choice at all.
        {"computer_side=brown\n", 0, LEVEL_NORMAL},
        {"computer_side=green\ncomputer_strength=hard\n", 0, LEVEL_NORMAL},
        {"computer_side=brown\ncomputer_strength=Hard\n", 0, LEVEL_NORMAL},
        {"computer_side=brown\ncomputer_strength=3\n", 0, LEVEL_NORMAL},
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

} // namespace
