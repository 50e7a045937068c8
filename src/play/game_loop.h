#pragma once

#include <allegro.h>

extern BITMAP *back_buffer;
extern BITMAP *background;

// Runs one game, from the start screen until ESC.
void play_game();

// The poll timer's callback; it touches only poll_due.
void poll_tick();
