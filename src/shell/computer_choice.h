#pragma once

#include "engine/search.h"

// The side and strength last chosen for a game against the computer, kept between runs.

constexpr const char *COMPUTER_CHOICE_FILE_NAME = "computer.txt";

struct ComputerChoice {
    int player_brown; // 1 when the player takes brown and the computer white
    int level;        // LEVEL_EASY, LEVEL_NORMAL or LEVEL_HARD
};

// White at normal strength, until the player chooses otherwise.
constexpr ComputerChoice COMPUTER_CHOICE_DEFAULT = {0, LEVEL_NORMAL};

// The saved choice; the default when there is none or it cannot be read.
ComputerChoice load_computer_choice();
// Rewrites the file whole; a failure keeps the old choice and costs nothing else.
void save_computer_choice(const ComputerChoice &choice);
