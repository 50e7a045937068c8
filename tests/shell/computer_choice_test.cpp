#include "shell/computer_choice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "rules/fixture.h"

namespace {

// Each test in a scratch working directory of its own.
class ChoiceFile : public ::testing::Test {
  protected:
    static void write(const std::string &text) {
        std::ofstream(COMPUTER_CHOICE_FILE_NAME, std::ios::binary) << text;
    }
    static bool exists(const char *name) { return access(name, F_OK) == 0; }
    TempWorkDir work_dir;
};

void expect_choice(const ComputerChoice &choice, int player_brown, int level) {
    EXPECT_EQ(choice.player_brown, player_brown);
    EXPECT_EQ(choice.level, level);
}

TEST_F(ChoiceFile, NoFileGivesWhiteAtNormal) {
    expect_choice(load_computer_choice(), 0, LEVEL_NORMAL);
}

TEST_F(ChoiceFile, ReadsWhatAPlayerCouldHaveWritten) {
    const struct {
        std::string text;
        int player_brown;
        int level;
    } cases[] = {
        {"brown hard\n", 1, LEVEL_HARD},
        {"white easy", 0, LEVEL_EASY},
        {"  brown\teasy \n\n", 1, LEVEL_EASY},
        // Anything else is no choice at all.
        {"", 0, LEVEL_NORMAL},
        {"brown", 0, LEVEL_NORMAL},
        {"brown hard easy", 0, LEVEL_NORMAL},
        {"green hard", 0, LEVEL_NORMAL},
        {"brown Hard", 0, LEVEL_NORMAL},
        {"brown 3", 0, LEVEL_NORMAL},
        {"brownhard", 0, LEVEL_NORMAL},
        {std::string(200, 'x'), 0, LEVEL_NORMAL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        write(c.text);
        expect_choice(load_computer_choice(), c.player_brown, c.level);
    }
}

TEST_F(ChoiceFile, EveryChoiceComesBackAndNoPartFileStays) {
    for (int player_brown : {0, 1}) {
        for (int level : {LEVEL_EASY, LEVEL_NORMAL, LEVEL_HARD}) {
            save_computer_choice({player_brown, level});
            expect_choice(load_computer_choice(), player_brown, level);
            EXPECT_FALSE(exists("computer.part.txt"));
        }
    }
}

TEST_F(ChoiceFile, AFileThatCannotBeReplacedKeepsTheDefault) {
    ASSERT_EQ(mkdir(COMPUTER_CHOICE_FILE_NAME, 0755), 0);
    save_computer_choice({1, LEVEL_HARD});
    expect_choice(load_computer_choice(), 0, LEVEL_NORMAL);
    EXPECT_FALSE(exists("computer.part.txt"));
}

} // namespace
