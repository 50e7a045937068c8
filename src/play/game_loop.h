#pragma once

#include <allegro.h>

extern BITMAP *back_buffer;
extern BITMAP *background;

// Runs one game, from the start screen until ESC.
void play_game();

void poll_tick();
void fps_tick();
