#pragma once

#include <array>
#include <ostream>
#include <random>
#include <string>

#include "rules/board.h"

// Everything a take-back must restore.
struct Position {
    std::array<int, SQUARE_COUNT> pieces;
    int brown_taken;
    int white_taken;
    int brown_to_move;
    int game_result;
    std::string result_line;

    bool operator==(const Position &other) const;
};

std::ostream &operator<<(std::ostream &out, const Position &position);

Position current_position();

// One random legal move made as the game makes it: committed, then noted. False when the side to
// move has none or the game is over.
bool play_random_move(std::mt19937 &random);
