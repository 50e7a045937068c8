#pragma once

#include <allegro.h>

#include "play_state.h"

extern BITMAP *back_buffer;
extern BITMAP *background;

// Runs one two-player game, from the start screen until ESC; ESC on the start screen goes back at
// once, and Enter starts as a click does. When such a game was left unfinished, the start screen
// offers to continue it, and G lists the saved games to open one. Every move is written to the
// record; R shows the moves.
void play_game();
// The launcher's --open: the record at path on the board, to be looked through, until ESC. False,
// with nothing shown, when it cannot be read.
bool play_saved_game(const char *path);
// Runs one game against the computer, from its start screen until ESC; ESC on the start screen
// goes back at once. An unfinished game against the computer is offered first, on a screen that
// answers as the two-player start screen does.
void play_computer_game();

// The poll timer's callback; it touches only poll_due.
void poll_tick();
