#pragma once

#include <array>
#include <random>
#include <string>
#include <vector>

#include "rules/board.h"

// A board drawn row by row, top row first: c brown, + white, B king, . empty; spaces ignored.
using Picture = std::array<const char *, BOARD_SIDE>;

extern const Picture START_POSITION;

// Fills every piece of the board from the picture; slide and home fields are left alone.
void load_picture(const Picture &picture);

// The piece codes of the whole board, for comparing positions.
std::array<int, SQUARE_COUNT> board_pieces();

int count_pieces(int piece);

bool belongs_to_mover(int piece);

// The squares the piece on `from` may move to, as validate_move judges them.
std::vector<int> legal_targets(int from);

// A random legal move of the side to move, when it has one.
bool random_move(std::mt19937 &random, int &from, int &to);

// Number of particle bursts the action sets off, told by the draws it takes from rand.
int count_bursts(void (*action)());

// Plays one move through the game's own commit.
void commit(int from, int to);

// Runs a test inside a fresh temporary working directory, removed afterwards.
class TempWorkDir {
  public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir &) = delete;
    TempWorkDir &operator=(const TempWorkDir &) = delete;

  private:
    std::string old_dir_;
    std::string dir_;
};
