#pragma once

#include <allegro.h>

#include "play_state.h"

extern BITMAP *back_buffer;
extern BITMAP *background;

// Runs one game of these players, from the start screen until ESC. When their kind of game was
// left unfinished, the start screen offers to continue it. Every move is written to the record.
void play_game(const Players &players);

// The poll timer's callback; it touches only poll_due.
void poll_tick();
