#pragma once

#include "notation.h"

// The moves of the game on the board, and beyond them those taken back that can be put back.
// Every position is rebuilt by replaying from the start, so nothing but the moves is kept.

// Far beyond any game played; a record that would go past it is not kept.
constexpr int HISTORY_PLIES_MAX = 2000;

extern Move history_moves[HISTORY_PLIES_MAX];
extern int history_length; // moves on the board
extern int history_end;    // history_length plus the moves that can be put back

// A fresh game: the starting position and no moves.
void new_history();

// Notes the move commit_move has just made; the moves that could have been put back are dropped.
// False when the history is full and the move is not kept.
bool note_move();

// Each rebuilds everything the move changed (board, trays, turn, result) and says so on the
// event line; false, with nothing changed, when there is no move to take back or put back.
bool take_back();
bool put_back();

// Back to before the player's own last move, taking back the opponent's reply with it.
bool take_back_own(bool player_is_brown);

// From the starting position plays the move texts, each checked by the rules, and makes them the
// history; stops at the first that is malformed or illegal and returns how many were played.
int replay_moves(const char *const *texts, int count);
