#pragma once

#include "engine/search.h"

// The side and strength last chosen for a game against the computer, kept in the settings file.

struct ComputerChoice {
    int player_brown; // 1 when the player takes brown and the computer white
    int level;        // LEVEL_EASY, LEVEL_NORMAL or LEVEL_HARD
};

// Each strength's name, by level, as the settings and the game record write it.
extern const char *const LEVEL_NAMES[LEVEL_HARD + 1];

// White at normal strength, until the player chooses otherwise.
constexpr ComputerChoice COMPUTER_CHOICE_DEFAULT = {0, LEVEL_NORMAL};

// The remembered choice; the default when there is none or it is not one of the choices.
ComputerChoice load_computer_choice();
// Remembers the choice and writes the settings file; a failure costs only a log line.
void save_computer_choice(const ComputerChoice &choice);
