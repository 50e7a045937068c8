#pragma once

// The computer's side of a game against it: each of its moves is searched on a worker thread
// from a copy of the position, then played with the clicks a player would give.

// What computer_side holds in a two-player game.
constexpr int COMPUTER_NONE = -1;
// How long the computer's choice of piece shows before it glides.
constexpr long long COMPUTER_SELECTION_MICROSECONDS = 300000;

// The side the computer plays, as brown_to_move counts it, or COMPUTER_NONE; and its strength,
// LEVEL_EASY, LEVEL_NORMAL or LEVEL_HARD. Both are set before the game's first move.
extern int computer_side;
extern int computer_level;

// Makes the next game one against the computer; the search's memory is made once, on first use.
void start_computer_game(int side, int level);

// Once a pass, after the poll: shows a hint found; notices the move just played, starts the
// computer's search when it is its turn, and plays the move found. A side left without a move says
// so on the event line.
void run_computer_turn();

// F1: searches a move for the side to move at normal strength, on the worker, and shows it as a
// hint once found. Against the computer only on the player's turn; one hint at a time.
void request_hint();

// 0 while the computer is to move or the side to move has no move: the player's clicks on the
// board are dropped then. Always 1 in a two-player game.
int board_open_to_player();

// After the board jumped (a take-back, a put-back): stops a search still running and looks at the
// turn afresh at the next pass.
void restart_computer_turn();

// Stops a search still running, waits for its thread and makes the next game a two-player one.
void end_computer_game();
