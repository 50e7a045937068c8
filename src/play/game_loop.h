#pragma once

#include <allegro.h>

extern BITMAP *back_buffer;
extern BITMAP *background;

// Runs one game, from the start screen until ESC.
void play_game();
// Runs one game against the computer, from its start screen until ESC; ESC on the start screen
// goes back at once.
void play_computer_game();

// The poll timer's callback; it touches only poll_due.
void poll_tick();
