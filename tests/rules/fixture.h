#pragma once

#include <array>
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

// Number of particle bursts the action sets off, told by the draws it takes from rand.
int count_bursts(void (*action)());

// Whether the piece is the side to move's, by the selection rules.
bool belongs_to_mover(int piece);

// Squares the piece on `from` may move to, as validate_move judges them.
std::vector<int> legal_targets(int from);

// Plays one move in the order of the commit: place, judge, capture if the game goes on, pass.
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
